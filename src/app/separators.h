#pragma once

#include <QString>

// The two path separators. A token that holds either is a path.
constexpr bool isPathSeparator(char16_t ch)
{
    return ch == u'/' || ch == u'\\';
}

inline bool holdsPathSeparator(const QString &text)
{
    return text.contains(u'/') || text.contains(u'\\');
}
