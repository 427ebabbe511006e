#pragma once

#include "event_pump.h"
#include "form.h"
#include "label_count.h"
#include "parse_line.h"

class QLabel;
class QTimer;

// The status dialog: reads the input file line by line and shows the counts.
class DlgWorking : public ui::Form, private ParseLineWindow
{
    Q_OBJECT
public:
    DlgWorking();

    void Form_Load();
    void EventStarter_Timer();
    void PerformanceMeter_Timer();

    QTimer *EventStarter = nullptr;
    QTimer *PerformanceMeter = nullptr;

protected:
    bool closeRequestUnloads() override { return false; }   // nothing stops a run

private:
    CountLabel &TotalStrings() override { return totalStrings_; }
    CountLabel &TotalSitez() override { return totalSitez_; }
    void repaintNow() override { Form::repaintNow(); }
    void yield() override { ui::yield(); }

    QLabel *label(const char *name) const;

    ui::LabelCount totalLines_;
    ui::LabelCount totalStrings_;
    ui::LabelCount totalSitez_;
};
