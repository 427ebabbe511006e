#include "add_url_part.h"

#include "separators.h"
#include "shared_state.h"

void AddUrlPart(const qint16 &index)
{
    SharedState &s = shared();
    QString &t = s.Tokens[index];

    if (holdsPathSeparator(t)) {
        // Every path brings its own leading separator, so a host and its
        // path are joined with nothing in between.
        if (!isPathSeparator(t.front().unicode()))
            t.prepend(t.contains(u'/') ? u'/' : u'\\');
        if (s.UrlIndex < 0)
            return;   // no host yet in this pass
        s.Urls[s.UrlIndex] += t;
        s.UrlIndex = s.UrlIndex + 1;
        s.PathJoined = 1;
        return;
    }

    // After a path join UrlIndex already stands on an unwritten slot.
    if (s.PathJoined == 0)
        s.UrlIndex = s.UrlIndex + 1;
    // Each call moves UrlIndex up by one at most, so it never passes index.
    s.Urls[s.UrlIndex] = t;
    s.PathJoined = 0;
}
