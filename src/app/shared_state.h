#pragma once

#include <QString>
#include <QtGlobal>

// The one record that every window reads and writes directly. It lives for
// the whole process; nothing resets it between runs.
struct SharedState
{
    static constexpr int TableLast = 800;           // highest slot of Tokens and Urls
    static constexpr int TableSize = TableLast + 1;

    // Half the screen's size in twips. Wider than 16 bits so that a very large
    // screen still centres every window instead of wrapping round.
    qint32 ScreenHalfWidth = 0;
    qint32 ScreenHalfHeight = 0;

    QString Tokens[TableSize];
    qint16 TokenIndex = 0;
    qint16 TokenFresh = 0;   // -1 (true) or 0

    QString Urls[TableSize];
    qint16 UrlIndex = 0;
    qint16 PathJoined = 0;   // 1 or 0

    // Meter ticks over the whole process. Wider than 16 bits so that a very
    // long session never wraps round to a negative time.
    qint32 SecondsElapsed = 0;
};

// The process's record. Tests may assign SharedState{} to start afresh.
SharedState &shared();
