#pragma once

#include <QString>

#include "reading_loop.h"

// The reading loop and the tokenizer's steps written plainly: the same
// reader, the same calls to the window, the same slots, but the counts kept
// as integers (written to the window's labels once, at the end) and a
// cleared slot that keeps its memory. False if the text did not read
// cleanly or filled the table.
bool ReferenceLoop(const QString &path, ReadingWindow &window);
