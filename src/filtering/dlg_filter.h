#pragma once

#include "filter_pass.h"
#include "form.h"
#include "progress_bar.h"

class QProgressBar;
class QTimer;

// The progress dialog: filters the token table and lists the URLs found.
class DlgFilter : public ui::Form
{
    Q_OBJECT
public:
    DlgFilter();

    void Form_Load();
    void EventStarter_Timer();

private:
    // The progress bar as the filter pass sees it.
    class Progress : public ProgressSink
    {
    public:
        ui::ProgressBar bar;
        void setRange(int min, int max) override { bar.setMin(min); bar.setMax(max); }
        void setValue(int value) override { bar.setValue(value); }
    };

    QTimer *EventStarter = nullptr;
    QProgressBar *pbFilter = nullptr;
    Progress progress_;
};
