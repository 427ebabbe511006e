#include "message_path.h"

namespace {
constexpr qsizetype HeadChars = 30;
constexpr qsizetype TailChars = 49;
} // namespace

QString messagePath(const QString &path)
{
    if (path.size() <= HeadChars + 1 + TailChars)
        return path;
    // Neither cut splits a character that takes two 16-bit units.
    qsizetype head = HeadChars;
    if (path[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = path.size() - TailChars;
    if (path[tail].isLowSurrogate())
        ++tail;
    return path.left(head) + QChar(0x2026) + path.mid(tail);
}
