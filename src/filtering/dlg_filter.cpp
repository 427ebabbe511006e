#include "dlg_filter.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

#include "controls.h"

using namespace ui;

DlgFilter::DlgFilter()
    : Form({.caption = QStringLiteral("-= qUaRVeL =-"),
            .clientWidth = 4905,
            .clientHeight = 1155,
            .taskbar = false,
            .pointer = Qt::WaitCursor}),
      pbFilter_(nullptr)
{
    setObjectName(QStringLiteral("dlgFilter"));

    buildControls(this, {
        {Kind::ProgressBar, "pbFilter", 285, 495, 4230, 240},
        {Kind::Label,       "Label1",   285, 270, 2475, 195, "Filtering Sitez and building URLs:"},
    });
    pbFilter_ = ProgressBar(findChild<QProgressBar *>(QStringLiteral("pbFilter")));
    pbFilter_.setMin(0);
    pbFilter_.setMax(100);

    EventStarter = addTimer(this, QStringLiteral("EventStarter"), 150, [this] { EventStarter_Timer(); });

    Form_Load();
}

void DlgFilter::Form_Load()
{
    centre();
    EventStarter->start();
}

void DlgFilter::EventStarter_Timer()
{
    EventStarter->stop();   // one showing, one pass
    FilterPass(*this);
    unload();
}

QString DlgFilter::siteCountCaption() const
{
    const auto *sitez = control<QLabel>(QStringLiteral("dlgWorking"), QStringLiteral("TotalSitez"));
    return sitez ? sitez->text() : QStringLiteral("0");
}

void DlgFilter::addSite(const QString &url)
{
    if (auto *list = control<QListWidget>(QStringLiteral("Quarvel"), QStringLiteral("lstSitesList")))
        list->addItem(url);
}

void DlgFilter::showInMainWindow(const char *name)
{
    if (auto *w = control<QWidget>(QStringLiteral("Quarvel"), QString::fromUtf8(name)))
        w->setVisible(true);
}
