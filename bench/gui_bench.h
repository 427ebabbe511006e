#pragma once

#include <QString>

class DlgWorking;
class Quarvel;

// The windows the GUI benchmarks share, made on first use and kept
// for the whole run.

// A status dialog on screen that reads nothing: both its timers stopped.
DlgWorking *idleDialog();

// The main window, on screen, naming a file that holds the address text.
Quarvel *mainWindow();

// Destroys what the above made, before the application goes.
void closeBenchWindows();

// Benchmarks that only some platforms can run (the X input event: xcb).
void registerPlatformBenchmarks(const QString &platform);
