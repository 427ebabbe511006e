#pragma once

#include "event_pump.h"
#include "form.h"
#include "shown_count_label.h"
#include "reading_loop.h"

class QLabel;
class QTimer;

// The status dialog: reads the input file line by line and shows the counts.
class DlgWorking : public ui::Form
{
    Q_OBJECT
public:
    DlgWorking();

    void Form_Load();
    void EventStarter_Timer();
    void PerformanceMeter_Timer();

protected:
    bool closeRequestUnloads() override { return false; }   // nothing stops a run

private:
    // The dialog as the reading loop and the tokenizer see it.
    class Window : public ReadingWindow
    {
    public:
        explicit Window(DlgWorking &dialog) : dialog_(dialog) {}
        CountLabel &TotalLines() override { return dialog_.totalLines_; }
        CountLabel &TotalStrings() override { return dialog_.totalStrings_; }
        CountLabel &TotalSitez() override { return dialog_.totalSitez_; }
        void repaintNow() override { dialog_.repaintNow(); }
        void yield() override { ui::yield(); }
        void waitForEvents() override { ui::waitForEvents(); }
        void wake() override { ui::wakeUp(); }

    private:
        DlgWorking &dialog_;
    };

    QTimer *EventStarter = nullptr;
    QTimer *PerformanceMeter = nullptr;

    QLabel *TotalLines = nullptr;
    QLabel *TotalStrings = nullptr;
    QLabel *TotalSitez = nullptr;
    QLabel *lps = nullptr;
    QLabel *sps = nullptr;
    QLabel *zps = nullptr;
    QLabel *TimeEleapsed = nullptr;

    ShownCountLabel totalLines_;
    ShownCountLabel totalStrings_;
    ShownCountLabel totalSitez_;
    Window window_{*this};
};
