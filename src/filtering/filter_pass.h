#pragma once

#include <QString>

// What the filter pass needs of the windows around it: the site count of
// the status dialog, the progress bar, and the main window's result list
// with the two buttons that come with it.
class FilterWindows
{
public:
    virtual QString siteCountCaption() const = 0;   // dlgWorking's TotalSitez
    virtual void setProgressMin(int value) = 0;
    virtual void setProgressMax(int value) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void addSite(const QString &url) = 0;   // into the sorted lstSitesList
    virtual void showSiteList() = 0;                // lstSitesList
    virtual void showMakeList() = 0;                // btnMakeList
    virtual void showCallCute() = 0;                // btnCallCute

protected:
    ~FilterWindows() = default;
};

// Hands every path token and every token that looks like a host name, from
// slot 0 up to the slot the site count names, to AddUrlPart, then lists the
// URLs built and shows the list and its buttons. The count is clamped to
// the table (0 to 800), and the progress range follows the slots examined.
void FilterPass(FilterWindows &windows);
