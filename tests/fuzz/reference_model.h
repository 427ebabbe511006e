#pragma once

// A second, plain account of what one session does with its files, written
// from the rules step by step as they read, with none of the program's
// shortcuts: positions count from 1 and 0 means absent, "holds either" is
// the bitwise Or of two positions, flags are -1 and 0 combined by bitwise
// operations, counts live as captions. The fuzz target runs it beside the
// program and compares everything.
//
// Where the rules leave a choice to the implementer, the model takes the
// program's: a line that would need a slot past 800 stops the reading (it is
// not counted), TotalSitez never names a slot past 800, every filter pass
// starts from an empty URL table, a line is read as UTF-8 when it is valid
// UTF-8 and one character per byte otherwise, and a line that a failed read
// cuts short is neither tokenized nor counted.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace model {

struct Session
{
    std::array<QString, 801> Tokens;
    qint16 TokenIndex = 0;
    qint16 TokenFresh = 0;
    std::array<QString, 801> Urls;
    qint16 UrlIndex = 0;
    qint16 PathJoined = 0;
};

// What one run shows: the status dialog's counts and how reading ended.
struct Reading
{
    QString TotalLines = QStringLiteral("0");
    QString TotalStrings = QStringLiteral("0");
    QString TotalSitez = QStringLiteral("0");
    bool tableFull = false;
    bool readFailed = false;
};

// The reading phase over a file's bytes; failAt is the offset from which
// reads fail, or -1.
Reading read(Session &s, const QByteArray &bytes, qint64 failAt);

// The filter pass: the items it adds to the list, in the order it adds them.
QStringList filter(Session &s, const QString &siteCountCaption);

} // namespace model
