#pragma once

#include <QString>

#include "count_label.h"
#include "parse_line.h"
#include "read_ahead.h"

class LineReader;

// What the reading loop needs of the status dialog: the tokenizer's needs,
// the lines count, and its events handled while a read keeps it waiting.
class ReadingWindow : public ParseLineWindow, public ReadWaiting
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
    bool tokenTooLong = false;    // a token of line stoppedAt outgrew the machine's memory
    qint64 stoppedAt = 0;         // the line, from 1, where reading stopped
    bool stoppedLineBegun = false;// that line had stored tokens of its own
    qint64 stoppedLineBytes = 0;  // of a token too long: the bytes of its line read by then
    qsizetype tokenChars = 0;     // of a token too long: its characters by then
    bool readFailed = false;      // reading failed after linesRead lines
    QString error;                // why opening or reading failed
    bool changed = false;         // the file changed while it was read to its end
};

// Opens the file at path and reads it line by line, each line handed to the
// tokenizer a piece at a time as it is read, counted and repainted, until
// the end of the file, a full token table, a token too long or a read
// failure. A line cut short by a failed read is neither tokenized nor
// counted. The window yields between reads as well. The reader is the
// caller's so that tests can shape its reads, and room says how much more
// memory the machine has (memory_room.h).
ReadingOutcome ReadingLoop(const QString &path, ReadingWindow &window, LineReader &file, const MemoryRoom &room);
ReadingOutcome ReadingLoop(const QString &path, ReadingWindow &window, LineReader &file);
ReadingOutcome ReadingLoop(const QString &path, ReadingWindow &window);

// What to tell the user about a run, or empty when it went cleanly.
QString ReadingMessage(const QString &path, const ReadingOutcome &outcome);
