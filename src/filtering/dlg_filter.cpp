#include "dlg_filter.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

#include "controls.h"
#include "count_label.h"
#include "names.h"
#include "shared_state.h"
#include "sorted_list.h"

using namespace ui;

DlgFilter::DlgFilter()
    : Form({.caption = QString::fromUtf8(name::Title),
            .spokenCaption = QString::fromUtf8(name::SpokenTitle),
            .clientWidth = 4905,
            .clientHeight = 1155,
            .taskbar = false,
            .pointer = Qt::WaitCursor})
{
    setObjectName(QString::fromUtf8(name::dlgFilter));

    buildControls(this, {
        // kind, name, left, top, width, height, caption, spoken name, flags, frame, member, its label
        {Kind::ProgressBar, name::pbFilter, 285, 495, 4230, 240, "", "Filtering sites and building URLs", None, nullptr,
         bind(pbFilter), "Label1"},
        {Kind::Label,       "Label1",       285, 270, 2475, 195, "Filtering Sitez and building URLs:",
         "Filtering sites and building URLs"},
    });
    progress_.bar = ProgressBar(pbFilter);
    progress_.bar.setMin(0);
    progress_.bar.setMax(100);

    EventStarter = addTimer(this, name::EventStarter, 150, [this] { EventStarter_Timer(); });

    Form_Load();
}

void DlgFilter::Form_Load()
{
    centre(shared().ScreenHalfWidth, shared().ScreenHalfHeight);
    EventStarter->start();
}

void DlgFilter::EventStarter_Timer()
{
    EventStarter->stop();   // one showing, one pass
    const auto *sitez = control<QLabel>(name::dlgWorking, name::TotalSitez);
    const QStringList found = FilterPass(sitez ? countValue(sitez->text()) : 0, progress_);

    if (auto *list = control<QListWidget>(name::Quarvel, name::lstSitesList))
        addSortedItems(list, found);
    for (const char *shown : {name::lstSitesList, name::btnMakeList, name::btnCallCute}) {
        if (auto *w = control<QWidget>(name::Quarvel, shown))
            w->setVisible(true);
    }
    unload();
}
