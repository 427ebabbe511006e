/*
 * Builds benchmark texts of words and dotted host names in memory, and writes them out for the
 * reading loop. Each builder that draws words starts its own generator from the same fixed state,
 * so its text doesn't depend on which builders ran before. Only hosts, paths and file names hold
 * dots, which decides what the tokenizer stores and what it clears. Changing the order or number
 * of draws changes all the text after them.
 */
#include "texts.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// A small fixed generator, so every run reads the same text.
struct Lcg
{
    std::uint32_t state = 12345;
    std::uint32_t next(std::uint32_t bound)
    {
        state = state * 1664525u + 1013904223u;
        // The lowest bit of the state merely alternates, so the low eight bits are dropped before
        // the remainder is taken. The bound must not be zero.
        return (state >> 8) % bound;
    }
};

const char *const Words[] = {"see", "the", "mirror", "at", "or", "visit", "docs", "for", "more",
                             "download", "from", "page", "and", "latest", "release", "notes", "on"};
const char *const Hosts[] = {"www", "ftp", "mail", "news", "cdn", "api"};
const char *const Domains[] = {"com", "org", "net", "gov", "edu", "de"};

QString word(Lcg &rng)
{
    return QString::fromLatin1(Words[rng.next(std::size(Words))]);
}

QString host(Lcg &rng, int n)
{
    return QStringLiteral("%1.site%2.%3")
        .arg(QLatin1String(Hosts[rng.next(std::size(Hosts))]))
        .arg(n)
        .arg(QLatin1String(Domains[rng.next(std::size(Domains))]));
}

QString words(Lcg &rng, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << word(rng);
    return out.join(u' ');
}

} // namespace

QStringList addressText()
{
    Lcg rng;
    QStringList lines;
    auto pad = [&rng](QString &line, int length) {
        // Whole words are added, so a line can pass the length by up to 8 characters.
        while (line.size() < length)
            line += u' ' + word(rng);
    };
    for (int i = 0; i < 799; ++i) {
        QString line = words(rng, 3 + rng.next(4));
        const int length = 76 + int(rng.next(8));
        switch (i % 3) {
        case 0:   // a URL with a path, which takes the rest of the line
            line += QStringLiteral(" http://%1/docs/page%2.html?id=%3").arg(host(rng, i)).arg(i).arg(rng.next(1000));
            pad(line, length);
            break;
        case 1:   // a path with backslashes
            line += QStringLiteral(" %1\\share\\files\\build-%2.zip").arg(host(rng, i)).arg(i);
            pad(line, length);
            break;
        default: {  // a host as the line's last token
            const QString last = host(rng, i);
            // Leaves room for the space and the host: with length 80 and a 13-character host, the
            // words fill at least 66.
            pad(line, length - last.size() - 1);
            line += u' ' + last;
        }
        }
        lines << line;
    }
    // Takes two slots, the host and the word at the line's end, so the text takes 799 + 2 = 801.
    lines << words(rng, 4) + QStringLiteral(" www.last-site.com and ") + words(rng, 8);
    return lines;
}

QStringList megabyteText()
{
    Lcg rng;
    QStringList lines;
    for (int i = 0; i < 400; ++i) {
        const QString site = host(rng, i);
        QString line;
        while (line.size() < 2620 - site.size() - 8)
            line += word(rng) + u' ';
        lines << line + site + u' ' + word(rng);
    }
    return lines;
}

QStringList spacedText()
{
    Lcg rng;
    QStringList lines;
    for (int i = 0; i < 400; ++i) {
        QString line = words(rng, 3 + rng.next(4)) + u' ' + host(rng, i);
        lines << line + QString(5000 - line.size(), u' ');
    }
    return lines;
}

QString pathLine(qsizetype chars)
{
    QString line = QStringLiteral("get it from http://www.example.com/releases/");
    const QString filler = QStringLiteral("pkg-1.2.3/files and notes, ");
    line.reserve(chars);
    while (line.size() + filler.size() <= chars)
        line += filler;
    // Fills what is too short for another filler: for 100 characters, 44 + 2 * 27 = 98, then two
    // "x". The count must be at least 44, the length of the opening.
    line += QString(chars - line.size(), u'x');
    return line;
}

QString wordsLine(qsizetype chars)
{
    Lcg rng;
    QString line;
    line.reserve(chars);
    // The longest word and its space take 9 characters, so stopping within 16 of the end can't
    // overshoot; 8 to 16 "z" remain to be added.
    while (line.size() < chars - 16) {
        line += word(rng);
        line += u' ';
    }
    line += QString(chars - line.size(), u'z');
    return line;
}

QString separatorsLine(qsizetype chars)
{
    return QString(chars, u' ');
}

QString textFile(const QStringList &lines)
{
    // Static, so the folder outlives each call and is removed with its files at normal exit.
    static QTemporaryDir dir;
    static int made = 0;
    const QString path = dir.filePath(QStringLiteral("text-%1.txt").arg(++made));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("can't write %s", qPrintable(path));
    for (const QString &line : lines)
        file.write(line.toUtf8() + '\n');
    return path;
}
