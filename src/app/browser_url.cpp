#include "browser_url.h"

namespace {

// An entry can run to the end of a long line; the message shows its ends.
QString shortened(const QString &entry)
{
    constexpr qsizetype keep = 60;
    if (entry.size() <= 2 * keep + 1)
        return entry;
    return entry.left(keep) + QChar(0x2026) + entry.right(keep);
}

QString cantOpen(const QString &entry, const QString &why)
{
    return QStringLiteral("Can't open \"%1\" in the browser: %2.").arg(shortened(entry), why);
}

BrowserUrl refused(const QString &entry, const QString &why)
{
    return {{}, cantOpen(entry, why)};
}

} // namespace

BrowserUrl browserUrl(const QString &entry)
{
    // The scheme is ours, so whatever the entry holds ("javascript:", "file:")
    // is read as a host, a port or a user name: the address stays http.
    QString text = QStringLiteral("http://") + entry;
    text.replace(u'\\', u'/');

    // Strict: a space, a control character or a stray "%" makes the entry no
    // address at all, rather than one the browser would guess at.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        // Qt's reason, without the source it repeats after the ";".
        const QString reason = url.errorString().section(u';', 0, 0);
        return refused(entry, QStringLiteral("it makes no valid web address. %1").arg(reason));
    }
    // A path left without a host ("/docs/") would make "http:///docs/",
    // which browsers read as a host named "docs".
    if (url.host().isEmpty())
        return refused(entry, QStringLiteral("it has no host name"));
    return {url, {}};
}

QString noBrowserMessage(const QString &entry)
{
    return cantOpen(entry, QStringLiteral("no web browser could be started"));
}
