#include "dlg_working.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "controls.h"
#include "dlg_filter.h"
#include "message_path.h"
#include "names.h"
#include "performance_meter.h"
#include "shared_state.h"

using namespace ui;

DlgWorking::DlgWorking()
    : Form({.caption = QString::fromUtf8(name::Title),
            .spokenCaption = QString::fromUtf8(name::SpokenTitle),
            .clientWidth = 6045,
            .clientHeight = 4380,
            .systemMenu = false,
            .taskbar = false,
            .pointer = Qt::BusyCursor})
{
    setObjectName(QString::fromUtf8(name::dlgWorking));

    buildControls(this, {
        // kind, name, left, top, width, height, caption, spoken name ("%1": the caption), flags, frame,
        // member, its label
        {Kind::Frame, "frmPerformance", 3060, 2700, 2895, 1590, "Performance", "Performance"},
        {Kind::Label, "Label15",      2235,  360,  255,  195, "sec",  "seconds",    AlignRight, "frmPerformance"},
        {Kind::Label, name::TimeEleapsed, 1635, 360, 585, 210, "0",   "Seconds elapsed: %1", AlignRight, "frmPerformance",
         bind(TimeEleapsed), "Label13"},
        {Kind::Label, "Label13",       360,  360, 1185,  225, "Time eleapsed:", "Time elapsed", None, "frmPerformance"},
        {Kind::Label, "Label12",      2235, 1230,  330,  195, "/sec", "per second", AlignRight, "frmPerformance"},
        {Kind::Label, "Label11",      2235,  930,  330,  195, "/sec", "per second", AlignRight, "frmPerformance"},
        {Kind::Label, "Label10",      2235,  630,  330,  195, "/sec", "per second", AlignRight, "frmPerformance"},
        {Kind::Label, name::zps,      1635, 1230,  585,  195, "0",    "Sites per second: %1", AlignRight, "frmPerformance",
         bind(zps), "Label5"},
        {Kind::Label, name::sps,      1635,  930,  585,  195, "0",    "Strings per second: %1", AlignRight, "frmPerformance",
         bind(sps), "Label6"},
        {Kind::Label, name::lps,      1635,  630,  585,  195, "0",    "Lines per second: %1", AlignRight, "frmPerformance",
         bind(lps), "Label4"},
        {Kind::Label, "Label6",        360,  930, 1155,  240, "Strings:", "Strings", None, "frmPerformance"},
        {Kind::Label, "Label5",        360, 1230,  855,  240, "Sitez:",   "Sites",   None, "frmPerformance"},
        {Kind::Label, "Label4",        360,  630, 1095,  240, "Lines:",   "Lines",   None, "frmPerformance"},
        {Kind::Frame, "frmFileInfo",    75,   90, 5865, 2565, "File Information", "File information"},
        {Kind::Frame, "frmTitle",       60, 2700, 2895, 1590, "Analisys Satus", "Analysis status"},
        {Kind::Label, "Label1",        405,  360, 1095,  240, "Analyzed lines:",   "Analyzed lines",   None, "frmTitle"},
        {Kind::Label, "Label2",        405,  960, 1050,  240, "Possible Sitez:",   "Possible sites",   None, "frmTitle"},
        {Kind::Label, "Label3",        405,  660, 1155,  240, "Possible strings:", "Possible strings", None, "frmTitle"},
        {Kind::CountLabel, name::TotalLines,   1680, 360, 585, 195, "0", "Analyzed lines: %1",   AlignRight, "frmTitle",
         bind(TotalLines), "Label1"},
        {Kind::CountLabel, name::TotalStrings, 1680, 660, 585, 195, "0", "Possible strings: %1", AlignRight, "frmTitle",
         bind(TotalStrings), "Label3"},
        {Kind::CountLabel, name::TotalSitez,   1680, 960, 585, 195, "0", "Possible sites: %1",   AlignRight, "frmTitle",
         bind(TotalSitez), "Label2"},
    });
    totalLines_ = ShownCountLabel(TotalLines);
    totalStrings_ = ShownCountLabel(TotalStrings);
    totalSitez_ = ShownCountLabel(TotalSitez);

    // Both timers run from the moment the dialog exists.
    PerformanceMeter = addTimer(this, name::PerformanceMeter, 1000, [this] { PerformanceMeter_Timer(); });
    EventStarter = addTimer(this, name::EventStarter, 150, [this] { EventStarter_Timer(); });

    Form_Load();
}

void DlgWorking::Form_Load()
{
    centre(shared().ScreenHalfWidth, shared().ScreenHalfHeight, 500);
    EventStarter->start();
}

void DlgWorking::EventStarter_Timer()
{
    EventStarter->stop();   // the loop yields, and must not start itself again
    PerformanceMeter->start();

    const auto *fileName = control<QLineEdit>(name::Quarvel, name::txtFileName);
    const QString path = fileName ? fileName->text() : QString();
    const ReadingOutcome outcome = ReadingLoop(path, window_);
    PerformanceMeter->stop();

    const QString message = ReadingMessage(messagePath(path), outcome);
    if (!message.isEmpty())
        showMessage(this, message);
    // A file that could not be opened gave nothing to filter.
    if (outcome.opened) {
        // Stays on screen with its final counts while the filter pass reads them.
        showModal(new DlgFilter, this);
    }
    unload();
}

void DlgWorking::PerformanceMeter_Timer()
{
    ShownCountLabel lpsCount(lps), spsCount(sps), zpsCount(zps), seconds(TimeEleapsed);
    MeterLabels labels{totalLines_, totalStrings_, totalSitez_, lpsCount, spsCount, zpsCount, seconds};
    PerformanceMeterTick(labels);
}
