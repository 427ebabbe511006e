#include "dlg_working.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "controls.h"
#include "dlg_filter.h"
#include "line_reader.h"
#include "performance_meter.h"
#include "shared_state.h"

using namespace ui;

DlgWorking::DlgWorking()
    : Form({.caption = QStringLiteral("-= qUaRVeL =-"),
            .clientWidth = 6045,
            .clientHeight = 4380,
            .systemMenu = false,
            .taskbar = false,
            .pointer = Qt::BusyCursor}),
      totalLines_(nullptr), totalStrings_(nullptr), totalSitez_(nullptr)
{
    setObjectName(QStringLiteral("dlgWorking"));

    buildControls(this, {
        {Kind::Frame, "frmPerformance", 3060, 2700, 2895, 1590, "Performance"},
        {Kind::Label, "Label15",      2235,  360,  255,  195, "sec",             AlignRight, "frmPerformance"},
        {Kind::Label, "TimeEleapsed", 1635,  360,  585,  210, "0",               AlignRight, "frmPerformance"},
        {Kind::Label, "Label13",       360,  360, 1185,  225, "Time eleapsed:",  None,       "frmPerformance"},
        {Kind::Label, "Label12",      2235, 1230,  330,  195, "/sec",            AlignRight, "frmPerformance"},
        {Kind::Label, "Label11",      2235,  930,  330,  195, "/sec",            AlignRight, "frmPerformance"},
        {Kind::Label, "Label10",      2235,  630,  330,  195, "/sec",            AlignRight, "frmPerformance"},
        {Kind::Label, "zps",          1635, 1230,  585,  195, "0",               AlignRight, "frmPerformance"},
        {Kind::Label, "sps",          1635,  930,  585,  195, "0",               AlignRight, "frmPerformance"},
        {Kind::Label, "lps",          1635,  630,  585,  195, "0",               AlignRight, "frmPerformance"},
        {Kind::Label, "Label6",        360,  930, 1155,  240, "Strings:",        None,       "frmPerformance"},
        {Kind::Label, "Label5",        360, 1230,  855,  240, "Sitez:",          None,       "frmPerformance"},
        {Kind::Label, "Label4",        360,  630, 1095,  240, "Lines:",          None,       "frmPerformance"},
        {Kind::Frame, "frmFileInfo",    75,   90, 5865, 2565, "File Information"},
        {Kind::Frame, "frmTitle",       60, 2700, 2895, 1590, "Analisys Satus"},
        {Kind::Label, "Label1",        405,  360, 1095,  240, "Analyzed lines:",   None,       "frmTitle"},
        {Kind::Label, "Label2",        405,  960, 1050,  240, "Possible Sitez:",   None,       "frmTitle"},
        {Kind::Label, "Label3",        405,  660, 1155,  240, "Possible strings:", None,       "frmTitle"},
        {Kind::Count, "TotalLines",   1680,  360,  585,  195, "0",                 AlignRight, "frmTitle"},
        {Kind::Count, "TotalStrings", 1680,  660,  585,  195, "0",                 AlignRight, "frmTitle"},
        {Kind::Count, "TotalSitez",   1680,  960,  585,  195, "0",                 AlignRight, "frmTitle"},
    });
    totalLines_ = LabelCount(label("TotalLines"));
    totalStrings_ = LabelCount(label("TotalStrings"));
    totalSitez_ = LabelCount(label("TotalSitez"));

    // Both timers run from the moment the dialog exists.
    PerformanceMeter = addTimer(this, QStringLiteral("PerformanceMeter"), 1000, [this] { PerformanceMeter_Timer(); });
    EventStarter = addTimer(this, QStringLiteral("EventStarter"), 150, [this] { EventStarter_Timer(); });

    Form_Load();
}

QLabel *DlgWorking::label(const char *name) const
{
    return findChild<QLabel *>(QString::fromUtf8(name));
}

void DlgWorking::Form_Load()
{
    centre(500);
    EventStarter->start();
}

void DlgWorking::EventStarter_Timer()
{
    EventStarter->stop();   // the loop yields, and must not start itself again
    PerformanceMeter->start();

    const auto *fileName = control<QLineEdit>(QStringLiteral("Quarvel"), QStringLiteral("txtFileName"));
    const QString path = fileName ? fileName->text() : QString();
    LineReader file;
    if (!file.open(path)) {
        PerformanceMeter->stop();
        showMessage(this, path.isEmpty()
            ? tr("No input file is named. Type the path of a file into the box, or pick one with bRoWsE.")
            : tr("Can't read \"%1\": %2.").arg(path, file.error()));
        unload();
        return;
    }

    qint64 lineNumber = 0;
    bool tableFull = false;
    bool lineStarted = false;   // the stopped line had stored tokens of its own
    while (!file.atEnd()) {
        const QString line = file.readLine();
        ++lineNumber;
        lineStarted = shared().TokenIndex <= SharedState::TableLast;
        if (ParseLine(line, *this) == LineParsed::TableFull) {
            tableFull = true;
            break;
        }
        raiseCount(totalLines_);
        Form::repaintNow();
    }

    PerformanceMeter->stop();
    const bool readFailed = file.failed();
    file.close();

    if (tableFull) {
        showMessage(this, tr("The token table is full: all %1 slots are taken.\n\n"
                             "Reading stopped at line %2 of \"%3\". The results cover the lines before it%4.\n\n"
                             "The table stays full for later runs, so restart Quarvel to read more.")
                              .arg(SharedState::TableSize)
                              .arg(lineNumber)
                              .arg(path, lineStarted ? tr(" and the first part of line %1").arg(lineNumber) : QString()));
    } else if (readFailed) {
        showMessage(this, tr("Reading \"%1\" failed after line %2: %3.\n\nThe results cover the lines read before it.")
                              .arg(path)
                              .arg(lineNumber)
                              .arg(file.error()));
    }

    // Stays on screen with its final counts while the filter pass reads them.
    showModal(new DlgFilter);
    unload();
}

void DlgWorking::PerformanceMeter_Timer()
{
    LabelCount lps(label("lps")), sps(label("sps")), zps(label("zps")), seconds(label("TimeEleapsed"));
    MeterLabels labels{totalLines_, totalStrings_, totalSitez_, lps, sps, zps, seconds};
    PerformanceMeterTick(labels);
}
