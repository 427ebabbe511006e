#pragma once

#include <QString>
#include <QStringList>

// The inputs the benchmarks read, built the same way on every run.

// 800 lines, about 64 KB, each with words and one address. Every line takes
// exactly one slot of the token table and its last line stores one site
// mid-line, so the whole text fills the table to its last slot without
// overflowing it and the filter pass examines every slot.
QStringList addressText();

// 400 lines of about 2.6 KB of words, each with a host name stored just
// before its last word: 1 MB that fills the token table to its last slot
// (the host and the last word of each line), one URL a line.
QStringList megabyteText();

// 400 lines of 5 000 characters, 2 MB, like a report padded into columns:
// a few words and a host name, then spaces to the end of the line. After
// the host every space is a boundary of its own, so the strings count
// changes at almost every character; the token table fills to its last
// slot but one (the host and the padding of each line).
QStringList spacedText();

constexpr qsizetype BigLineChars = 8 * 1024 * 1024;

// One line with a path near its start: the path takes the rest of it.
QString pathLine(qsizetype chars = BigLineChars);

// One line of words without dots or separators: a boundary every few
// characters, and every token cleared rather than stored.
QString wordsLine(qsizetype chars = BigLineChars);

// One line of spaces: every character a boundary of the empty token.
QString separatorsLine(qsizetype chars);

// The lines written to a file of their own, one line break after each, for
// the reading loop to read. The file lasts as long as the process.
QString textFile(const QStringList &lines);
