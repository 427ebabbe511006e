/*
 * Feeds a file to the tokenizer line by line, then words how that ended for the user. The outer
 * loop takes lines and the inner one the pieces of a line, passed straight from reader to parser,
 * so no line is gathered here. A line is counted and repainted only after the parser has finished
 * it. Once the file is open, a stop records itself in the outcome and leaves through the same
 * closing steps; ReadingMessage later picks one text from those fields.
 */
#include "reading_loop.h"

#include <QCoreApplication>

#include "line_reader.h"
#include "memory_room.h"
#include "shared_state.h"

ReadingOutcome ReadingLoop(const QString &path, ReadingWindow &window, LineReader &file, const MemoryRoom &room)
{
    ReadingOutcome outcome;
    if (!file.open(path)) {
        outcome.error = file.error();
        return outcome;
    }
    outcome.opened = true;

    LineParser parser(window, room);
    qint64 lineNumber = 0;
    while (!file.atEnd(window)) {
        ++lineNumber;
        // Taken before the line starts, while the index still shows what earlier lines left. If no
        // slot was free by then, a stop in this line must not claim that its first part is in the
        // results.
        const bool begun = shared().TokenIndex <= SharedState::TableLast;
        parser.begin();
        qint64 lineBytes = 0;
        LineReader::Piece piece = LineReader::Piece::Part;
        while (piece == LineReader::Piece::Part) {
            QByteArrayView bytes;
            piece = file.next(bytes, window);
            // Added before the piece is parsed, so a stop counts the whole piece it happened in:
            // two pieces of 4096 bytes, stopped in the second, report 8192.
            lineBytes += bytes.size();
            if (parser.add(bytes) == LineParsed::TokenTooLong) {
                outcome.tokenTooLong = true;
                outcome.stoppedAt = lineNumber;
                outcome.stoppedLineBegun = begun;
                outcome.stoppedLineBytes = lineBytes;
                outcome.tokenChars = parser.tooLongChars();
                break;
            }
            // Another read comes: the window gets its turn, also where the
            // tokenizer has nothing to do (a full table).
            if (piece == LineReader::Piece::Part)
                window.yield();
        }
        // The break above leaves only the piece loop. This one skips finish() and the count, and
        // without undo(), unlike after a failed read.
        if (outcome.tokenTooLong)
            break;
        // A line cut short by a failed read is neither tokenized nor counted.
        if (piece == LineReader::Piece::Failed) {
            parser.undo();
            break;
        }
        if (parser.finish() == LineParsed::TableFull) {
            outcome.tableFull = true;
            outcome.stoppedAt = lineNumber;
            outcome.stoppedLineBegun = begun;
            break;
        }
        window.TotalLines().raiseCount();
        window.repaintNow();
        outcome.linesRead = lineNumber;
    }

    outcome.readFailed = file.failed();
    if (outcome.readFailed)
        outcome.error = file.error();
    outcome.changed = file.changed();
    file.close();
    return outcome;
}

ReadingOutcome ReadingLoop(const QString &path, ReadingWindow &window, LineReader &file)
{
    return ReadingLoop(path, window, file, memoryRoom);
}

ReadingOutcome ReadingLoop(const QString &path, ReadingWindow &window)
{
    LineReader file;
    return ReadingLoop(path, window, file);
}

QString ReadingMessage(const QString &path, const ReadingOutcome &outcome)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("ReadingLoop", text); };
    // The first matching case wins, so a full table or a token too long hides a change of the file
    // noticed in the same run.
    if (!outcome.opened) {
        return path.isEmpty()
            ? tr("No input file is named. Type the path of a file into the box, or pick one with bRoWsE.")
            : tr("Can't read \"%1\": %2.").arg(path, outcome.error);
    }
    const QString firstPart = outcome.stoppedLineBegun
        ? tr(" and the first part of line %1").arg(outcome.stoppedAt)
        : QString();
    if (outcome.tableFull) {
        return tr("The token table is full: all %1 slots are taken.\n\n"
                  "Reading stopped at line %2 of \"%3\". The results cover the lines before it%4.\n\n"
                  "The table stays full for later runs, so restart Quarvel to read more.")
            .arg(SharedState::TableSize)
            .arg(outcome.stoppedAt)
            .arg(path, firstPart);
    }
    if (outcome.tokenTooLong) {
        return tr("A single token of line %1 of \"%2\" grew too long for this machine's memory: %3 characters, "
                  "%4 bytes into the line.\n\n"
                  "Reading stopped there. The results cover the lines before it%5.")
            .arg(QString::number(outcome.stoppedAt), path, QString::number(outcome.tokenChars),
                 QString::number(outcome.stoppedLineBytes), firstPart);
    }
    // One arg() for all, so that a "%2" in the path stays as it is.
    if (outcome.readFailed) {
        return tr("Reading \"%1\" failed after line %2: %3.\n\nThe results cover the lines read before it.")
            .arg(path, QString::number(outcome.linesRead), outcome.error);
    }
    if (outcome.changed) {
        return tr("The file \"%1\" changed while it was read.\n\n"
                  "The results may mix its old and new content.")
            .arg(path);
    }
    return {};
}
