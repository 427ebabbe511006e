#pragma once

class DlgWorking;
class Quarvel;

// The windows the GUI benchmarks share, made on first use and kept for the
// whole run.

// A status dialog on screen that reads nothing: both its timers stopped.
DlgWorking *idleDialog();

// The main window, on screen, naming a file that holds the address text.
Quarvel *mainWindow();

// Destroys what the two above made, before the application goes.
void closeBenchWindows();
