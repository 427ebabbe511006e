#include "add_url_part.h"

#include "shared_state.h"

namespace {

bool inTable(int index)
{
    return index >= 0 && index <= SharedState::TableLast;
}

} // namespace

void AddUrlPart(const qint16 &index)
{
    // The pass only hands over slots of the table; anything else has no token.
    if (!inTable(index))
        return;

    SharedState &s = shared();
    QString &t = s.Tokens[index];

    if (t.contains(u'/') || t.contains(u'\\')) {
        // Every path brings its own leading separator, so a host and its
        // path are joined with nothing in between.
        if (!t.startsWith(u'/') && !t.startsWith(u'\\'))
            t.prepend(t.contains(u'/') ? u'/' : u'\\');
        if (s.UrlIndex < 0)
            return;   // no host yet in this pass
        // Within a pass UrlIndex never passes the token index, so this only
        // guards against a caller that skipped the start-of-pass setup.
        if (inTable(s.UrlIndex))
            s.Urls[s.UrlIndex] += t;
        s.UrlIndex = s.UrlIndex + 1;
        s.PathJoined = 1;
        return;
    }

    // After a path join UrlIndex already stands on an unwritten slot.
    if (s.PathJoined == 0)
        s.UrlIndex = s.UrlIndex + 1;
    if (inTable(s.UrlIndex))
        s.Urls[s.UrlIndex] = t;
    s.PathJoined = 0;
}
