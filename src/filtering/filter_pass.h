#pragma once

#include <QStringList>

// Where the filter pass shows how far it has got.
class ProgressSink
{
public:
    virtual void setRange(int min, int max) = 0;
    virtual void setValue(int value) = 0;

protected:
    ~ProgressSink() = default;
};

// Hands every path token and every token that looks like a host name, from
// slot 0 up to the slot the site count names, to AddUrlPart, and gives the
// non-empty URLs built, in table order, for the result list. The count is
// clamped to the table (0 to 800), and the progress range follows the slots
// examined.
QStringList FilterPass(double siteCount, ProgressSink &progress);
