#pragma once

#include <QString>

// How a message shows a text it did not write itself: a path, a listed
// entry, a reason that quotes one. Whatever would not show as itself, or
// would break the message's lines (line feeds, the line and paragraph
// separators, other control and format characters, a lone half of a
// surrogate pair), is written out as \uXXXX; and a long text keeps its
// start and its end around an ellipsis, since a message box wraps a long
// text anywhere and would push its OK button off the screen.

// The text with what would not show written out; nothing is cut.
QString visibleText(const QString &text);

// The same, kept to head characters at its start and tail at its end as
// shown, escapes included. Neither cut splits an escape or a character.
QString messageText(const QString &text, qsizetype head, qsizetype tail);

// A path as a message names it: its first 30 and last 49 characters, the
// file's name at the end.
QString messagePath(const QString &path);

// A listed entry as a message names it: its first and last 60 characters.
QString messageEntry(const QString &entry);
