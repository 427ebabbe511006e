#include "filter_pass.h"

#include "add_url_part.h"
#include "separators.h"
#include "shared_state.h"

#include <algorithm>
#include <cmath>

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLower(QChar c) { return c >= u'a' && c <= u'z'; }

// The site count as the last slot to examine. The count is a caption, so a
// value past the table or below 0 can still arrive; it is held to 0..800 so
// that no slot outside the table is ever read.
qint16 lastSlot(double siteCount)
{
    const double held = std::clamp(siteCount, 0.0, double(SharedState::TableLast));
    return qint16(std::nearbyint(held));   // to nearest, a half to even
}

bool looksLikeHost(const QString &t)
{
    const qsizetype dot = t.indexOf(u'.');
    if (dot < 1)
        return false;   // no dot, or the dot comes first
    const QChar before = t[dot - 1];
    const bool hasAfter = dot + 1 < t.size();
    const QChar after = hasAfter ? t[dot + 1] : QChar();
    const bool passes = isDigit(before) || (hasAfter && isDigit(after))
                        || (isLower(before) && hasAfter && isLower(after));
    if (!passes)
        return false;
    const qsizetype labels = t.count(u'.') + 1;   // an empty label counts too
    return labels >= 3 || t.contains(u"com") || t.contains(u"org")
           || t.contains(u"gov") || t.contains(u"net");
}

} // namespace

QStringList FilterPass(double siteCount, ProgressSink &progress)
{
    SharedState &s = shared();
    const qint16 bound = lastSlot(siteCount);

    progress.setRange(0, bound);

    s.UrlIndex = -1;
    s.PathJoined = 0;
    // A slot reached only through a path join is never assigned by a host,
    // so left alone it would still hold an earlier run's URL, and the path
    // would be glued onto it. Starting from empty slots, every URL is built
    // afresh from the token table. That table keeps every run's tokens and is
    // examined from slot 0 again, so a later run lists the earlier runs' URLs
    // once more besides its own.
    for (QString &url : s.Urls)
        url.clear();

    for (qint16 i = 0; i <= bound; ++i) {
        const QString &t = s.Tokens[i];
        if (holdsPathSeparator(t) || looksLikeHost(t))
            AddUrlPart(i);
        progress.setValue(i);
    }

    QStringList found;
    for (int i = 0; i <= s.UrlIndex; ++i) {
        if (!s.Urls[i].isEmpty())
            found << s.Urls[i];
    }
    return found;
}
