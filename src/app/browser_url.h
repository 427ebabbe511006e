#pragma once

#include <QString>
#include <QUrl>

// What the browser is given for a listed entry, or why it is given nothing.
struct BrowserUrl
{
    QUrl url;          // always http; empty when refused
    QString refusal;   // the message for the user; empty when url is set
};

// A listed entry has no scheme: it becomes "http://" and the entry with its
// backslashes turned to slashes. It is refused unless that is a valid web
// address with a host name; when an "@" before the host would make the
// browser take what is in front of it as a user name and open another host
// than the entry seems to name; and when the address, encoded, is longer
// than the most bytes a browser can be handed (an entry plainly too long is
// refused before it is read as an address at all: that takes a while for
// megabytes).
BrowserUrl browserUrl(const QString &entry, qsizetype most);

// The message for an address that no browser could be given.
QString noBrowserMessage(const QString &entry);

// The message for an address longer than the most bytes a browser can be handed.
QString tooLongMessage(const QString &entry, qsizetype most);
