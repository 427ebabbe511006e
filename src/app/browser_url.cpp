#include "browser_url.h"

#include "message_path.h"

namespace {

QString cantOpen(const QString &entry, const QString &why)
{
    return QStringLiteral("Can't open \"%1\" in the browser: %2.").arg(messageEntry(entry), why);
}

BrowserUrl refused(const QString &entry, const QString &why)
{
    return {{}, cantOpen(entry, why)};
}

} // namespace

BrowserUrl browserUrl(const QString &entry, qsizetype most)
{
    const QLatin1StringView scheme("http://");
    // Each character takes at least one byte.
    if (scheme.size() + entry.size() > most)
        return {{}, tooLongMessage(entry, most)};

    // The scheme is ours, so whatever the entry holds ("javascript:", "file:")
    // is read as a host, a port or a user name: the address stays http.
    QString text = scheme + entry;
    text.replace(u'\\', u'/');

    // Strict: a space, a control character or a stray "%" makes the entry no
    // address at all, rather than one the browser would guess at.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        // Qt's reason, without the source it repeats after the ";". It may
        // quote the character it found.
        const QString reason = visibleText(url.errorString().section(u';', 0, 0));
        return refused(entry, QStringLiteral("it makes no valid web address. %1").arg(reason));
    }
    // A path left without a host ("/docs/") would make "http:///docs/",
    // which browsers read as a host named "docs".
    if (url.host().isEmpty())
        return refused(entry, QStringLiteral("it has no host name"));
    // "evil.example@good.example" names good.example: what comes before an
    // "@" in front of the path is a user name, not the host it looks like.
    qsizetype hostEnd = 7;
    while (hostEnd < text.size() && text[hostEnd] != u'/' && text[hostEnd] != u'?' && text[hostEnd] != u'#')
        ++hostEnd;
    if (QStringView(text).sliced(7, hostEnd - 7).contains(u'@')) {
        return refused(entry, QStringLiteral("what comes before its \"@\" would be taken as a user name, "
                                             "and the browser would open the host %1, not what is shown")
                                  .arg(messageEntry(url.host(QUrl::FullyEncoded))));
    }
    if (url.toEncoded().size() > most)
        return {{}, tooLongMessage(entry, most)};
    return {url, {}};
}

QString noBrowserMessage(const QString &entry)
{
    return cantOpen(entry, QStringLiteral("no web browser could be started"));
}

QString tooLongMessage(const QString &entry, qsizetype most)
{
    return cantOpen(entry, QStringLiteral("its address is longer than the %1 bytes a web browser can be handed")
                               .arg(most));
}
