#pragma once

#include <QtGlobal>

// Takes Tokens(index) into the URL table. A token without "/" or "\" is a
// host and gets an entry of its own; a token with one is a path, given a
// leading separator in Tokens if it lacks one, and appended to the entry
// that UrlIndex names. A path before the first host of a pass is dropped.
// The caller sets UrlIndex to -1 and PathJoined to 0 before a pass.
void AddUrlPart(const qint16 &index);
