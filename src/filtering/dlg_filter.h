#pragma once

#include "filter_pass.h"
#include "form.h"
#include "progress_bar.h"

class QTimer;

// The progress dialog: filters the token table and lists the URLs found.
class DlgFilter : public ui::Form, private FilterWindows
{
    Q_OBJECT
public:
    DlgFilter();

    void Form_Load();
    void EventStarter_Timer();

    QTimer *EventStarter = nullptr;

private:
    QString siteCountCaption() const override;
    void setProgressMin(int value) override { pbFilter_.setMin(value); }
    void setProgressMax(int value) override { pbFilter_.setMax(value); }
    void setProgressValue(int value) override { pbFilter_.setValue(value); }
    void addSite(const QString &url) override;
    void showSiteList() override { showInMainWindow("lstSitesList"); }
    void showMakeList() override { showInMainWindow("btnMakeList"); }
    void showCallCute() override { showInMainWindow("btnCallCute"); }

    void showInMainWindow(const char *name);

    ui::ProgressBar pbFilter_;
};
