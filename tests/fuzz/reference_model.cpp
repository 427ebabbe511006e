#include "reference_model.h"

#include <QStringDecoder>

#include <cmath>

namespace model {

namespace {

// The text operations, as the rules define them.

// Position of sought in text, from 1, comparing character codes from the
// first character on; 0 when it is absent.
qint32 InStr(const QString &text, const QString &sought)
{
    return qint32(text.indexOf(sought, 0, Qt::CaseSensitive) + 1);
}

qint32 Len(const QString &text) { return qint32(text.size()); }

// The character at position p, from 1; empty past either end. A view into
// the text, since the model takes one for every character it reads.
QStringView Mid(const QString &text, qint32 p)
{
    return p >= 1 && p <= Len(text) ? QStringView(text).mid(p - 1, 1) : QStringView();
}

QString Left(const QString &text, qint32 n) { return text.left(n); }
QString Right(const QString &text, qint32 n) { return text.right(n); }

// A number as text, with a leading space unless it is negative.
QString Str(qint64 n) { return n >= 0 ? QStringLiteral(" ") + QString::number(n) : QString::number(n); }

QString Trim(QString text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.remove(to, text.size() - to).remove(0, from);
}

// A caption read as a number: spaces, an optional sign, digits.
qint64 Val(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qint64 n = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        n = n * 10 + (text[i].unicode() - u'0');
    return negative ? -n : n;
}

// Comparisons of texts by character code.
bool le(QStringView a, QStringView b) { return a.compare(b, Qt::CaseSensitive) <= 0; }

// A truth value as a 16- or 32-bit flag: -1 for true, 0 for false.
qint32 flag(bool b) { return b ? -1 : 0; }

constexpr qint16 TableLast = 800;

// Read the caption as a number, add 1, write it as text, remove the spaces.
void raise(QString &caption) { caption = Trim(Str(Val(caption) + 1)); }

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Not below "-" and not above "Z", not below "a" and not above "z", or
// equal to "\" or to "/".
bool isTokenCharacter(QStringView ch)
{
    const auto below = [](QStringView x, QStringView y) { return x.compare(y, Qt::CaseSensitive) < 0; };
    return (!below(ch, QStringLiteral("-")) && !below(QStringLiteral("Z"), ch))
           || (!below(ch, QStringLiteral("a")) && !below(QStringLiteral("z"), ch))
           || ch == QStringLiteral("\\") || ch == QStringLiteral("/");
}

// ParseLine. False when the line finds no slot left (the table is full).
bool ParseLine(Session &s, Reading &r, const QString &line)
{
    if (s.TokenIndex > TableLast)
        return false;
    s.TokenFresh = -1;
    for (qint32 p = 1; p <= Len(line); ++p) {
        if (s.TokenIndex > TableLast)
            return false;
        const QStringView ch = Mid(line, p);
        QString &token = s.Tokens.at(s.TokenIndex);
        const qint32 path = flag((InStr(token, QStringLiteral("/")) | InStr(token, QStringLiteral("\\"))) != 0);
        const qint32 boundary = ~path & (~flag(isTokenCharacter(ch)) & (qint32(s.TokenFresh) | Len(token)));
        if (boundary == 0) {
            s.TokenFresh = 0;
            token += ch;
            continue;
        }
        raise(r.TotalStrings);
        if ((InStr(token, QStringLiteral(".")) | InStr(token, QStringLiteral("/")) | InStr(token, QStringLiteral("\\"))) != 0) {
            s.TokenIndex = s.TokenIndex + 1;
            s.TokenFresh = -1;
            r.TotalSitez = Trim(Str(qMin(s.TokenIndex, TableLast)));
        } else {
            token = QString();
        }
    }
    if (s.TokenIndex <= TableLast)
        s.TokenIndex = s.TokenIndex + 1;
    return true;
}

void AddUrlPart(Session &s, qint16 index)
{
    QString t = s.Tokens.at(index);
    if ((InStr(t, QStringLiteral("/")) | InStr(t, QStringLiteral("\\"))) != 0) {
        if (Left(t, 1) != QStringLiteral("/") && Left(t, 1) != QStringLiteral("\\")) {
            t = (InStr(t, QStringLiteral("/")) != 0 ? QStringLiteral("/") : QStringLiteral("\\")) + t;
            s.Tokens.at(index) = t;
        }
        if (s.UrlIndex < 0)
            return;
        s.Urls.at(s.UrlIndex) = s.Urls.at(s.UrlIndex) + t;
        s.UrlIndex = s.UrlIndex + 1;
        s.PathJoined = 1;
    } else {
        if (s.PathJoined == 0)
            s.UrlIndex = s.UrlIndex + 1;
        s.Urls.at(s.UrlIndex) = t;
        s.PathJoined = 0;
    }
}

bool isDigitText(QStringView t) { return le(QStringLiteral("0"), t) && le(t, QStringLiteral("9")); }
bool isLowerText(QStringView t) { return le(QStringLiteral("a"), t) && le(t, QStringLiteral("z")); }

} // namespace

Reading read(Session &s, const QByteArray &bytes, qint64 failAt)
{
    Reading r;
    const qint64 size = bytes.size();
    // The bytes that reads reach: all of them, unless a read fails first.
    const bool fails = failAt >= 0 && failAt <= size;
    const qint64 reach = fails ? failAt : size;
    qint64 pos = 0;
    for (;;) {
        if (pos >= reach) {   // the end test: nothing is left, or its read fails
            r.readFailed = fails;
            return r;
        }
        qint64 end = pos;
        while (end < reach && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        if (end == reach && fails) {   // the line is cut short
            r.readFailed = true;
            return r;
        }
        qint64 next = end + 1;
        if (end < reach && bytes[end] == '\r' && next < reach && bytes[next] == '\n')
            ++next;
        if (!ParseLine(s, r, decode(bytes.mid(pos, end - pos)))) {
            r.tableFull = true;
            return r;
        }
        raise(r.TotalLines);
        pos = next;
    }
}

QStringList filter(Session &s, const QString &siteCountCaption)
{
    const double siteCount = double(Val(siteCountCaption));
    const qint16 bound = qint16(std::nearbyint(qBound(0.0, siteCount, double(TableLast))));
    s.UrlIndex = -1;
    s.PathJoined = 0;
    for (QString &url : s.Urls)
        url = QString();

    for (qint16 i = 0; i <= bound; ++i) {
        const QString t = s.Tokens.at(i);
        if ((InStr(t, QStringLiteral("\\")) | InStr(t, QStringLiteral("/"))) != 0) {
            AddUrlPart(s, i);
            continue;
        }
        const qint32 d = InStr(t, QStringLiteral("."));
        if (!(d > 1))
            continue;
        const QStringView before = Mid(t, d - 1);
        const QStringView after = Mid(t, d + 1);
        if (!(isDigitText(before) || isDigitText(after) || (isLowerText(before) && isLowerText(after))))
            continue;
        QString w = t;
        qint32 labels = 0;
        qint32 p = 0;
        do {
            p = InStr(w, QStringLiteral("."));
            w = Right(w, Len(w) - p);
            labels = labels + 1;
        } while (p != 0);
        if (labels >= 3 || InStr(t, QStringLiteral("com")) != 0 || InStr(t, QStringLiteral("org")) != 0
            || InStr(t, QStringLiteral("gov")) != 0 || InStr(t, QStringLiteral("net")) != 0)
            AddUrlPart(s, i);
    }

    QStringList items;
    for (qint16 i = 0; i <= s.UrlIndex; ++i) {
        if (s.Urls.at(i) != QString())
            items << s.Urls.at(i);
    }
    return items;
}

} // namespace model
