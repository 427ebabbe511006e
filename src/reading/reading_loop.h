#pragma once

#include <QString>

#include "count_label.h"
#include "parse_line.h"

class LineReader;

// What the reading loop needs of the status dialog: the tokenizer's needs
// and the lines count.
class ReadingWindow : public ParseLineWindow
{
public:
    virtual CountLabel &TotalLines() = 0;

protected:
    ~ReadingWindow() = default;
};

// How one reading phase ended.
struct ReadingOutcome
{
    bool opened = false;          // false: nothing was read, error says why
    qint64 linesRead = 0;         // lines read and counted
    bool tableFull = false;       // the token table filled at line stoppedAt
    qint64 stoppedAt = 0;         // the line, from 1, where reading stopped
    bool stoppedLineBegun = false;// that line had stored tokens of its own
    bool readFailed = false;      // reading failed after linesRead lines
    QString error;                // why opening or reading failed
};

// Opens the file at path, hands every line to ParseLine, counts it and
// repaints, until the end of the file, a full token table or a read
// failure. The reader is the caller's so that tests can shape its reads.
ReadingOutcome ReadingLoop(const QString &path, ReadingWindow &window, LineReader &file);
ReadingOutcome ReadingLoop(const QString &path, ReadingWindow &window);

// What to tell the user about a run, or empty when it went cleanly.
QString ReadingMessage(const QString &path, const ReadingOutcome &outcome);
