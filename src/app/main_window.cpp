#include "main_window.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "browse_dirs.h"
#include "browser_url.h"
#include "centring.h"
#include "context_menu.h"
#include "controls.h"
#include "desktop.h"
#include "dlg_working.h"
#include "file_drop.h"
#include "message_path.h"
#include "names.h"
#include "shared_state.h"
#include "sorted_list.h"

using namespace ui;

Quarvel::Quarvel()
    : Form({.caption = QString::fromUtf8(name::Title),
            .spokenCaption = QString::fromUtf8(name::SpokenTitle),
            .clientWidth = 6315,
            .clientHeight = ClientHeight,
            .picture = QStringLiteral(":/background.bmp"),
            // The outer heights count on a frame of the full height less the
            // client area's, so the short window shows the same client area
            // (the file-name row and its buttons) under any window manager.
            .designFrameHeight = FullHeight - ClientHeight})
{
    setObjectName(QString::fromUtf8(name::Quarvel));

    buildControls(this, {
        // kind, name, left, top, width, height, caption, spoken name, flags, frame, member, its label
        {Kind::Label,      "Label1",           210,  270, 1335,  210, "InPut FileNamE:", "Input file name"},
        {Kind::TextBox,    name::txtFileName,  210,  480, 4950,  300, "", "Input file name", None, nullptr,
         bind(txtFileName), "Label1"},
        {Kind::Button,     name::btnBrowse,   5325,  465,  885,  345, "bRoWsE", "Browse", None, nullptr, bind(btnBrowse)},
        {Kind::Button,     name::btnClose,    1080, 1050,  795,  345, "clOSe", "Close", None, nullptr, bind(btnClose)},
        {Kind::Button,     name::btnStart,     210, 1050,  795,  345, "stArt", "Start", None, nullptr, bind(btnStart)},
        {Kind::SortedList, name::lstSitesList, 210, 2235, 4950, 2400, "", "Found sites", Hidden | MultiSelect, nullptr,
         bind(lstSitesList)},
        {Kind::Label,      "Label2",           210, 1965,  960,  210, "foUNd SiteZ:", "Found sites", Hidden},
        {Kind::Button,     name::btnMakeList, 5325, 3870,  885,  345, "MaKe LisT", "Make list", Hidden},
        {Kind::Button,     name::btnCallCute, 5325, 4290,  885,  345, "cAll CuTe", "Call cute", Hidden},
    });
    buildLines(this, {
        {"Line1", 0, 1680, 6375, 1680, QColor(255, 255, 255)},
        {"Line2", 0, 1695, 6390, 1695, QColor(128, 128, 128)},
    });

    connect(btnStart, &QPushButton::clicked, this, &Quarvel::btnStart_Click);
    connect(btnBrowse, &QPushButton::clicked, this, &Quarvel::btnBrowse_Click);
    connect(btnClose, &QPushButton::clicked, this, &Quarvel::btnClose_Click);
    // Whatever activates an item on this desktop: a double-click, or Enter.
    connect(lstSitesList, &QListWidget::activated, this, &Quarvel::lstSitesList_Open);
    addContextMenu(lstSitesList, {
        {QStringLiteral("Copy"), copyKeys(), [this] { lstSitesList_Copy(); },
         [this] { return !lstSitesList->selectedItems().isEmpty(); }},
        {QStringLiteral("Copy all"), {}, [this] { lstSitesList_CopyAll(); },
         [this] { return lstSitesList->count() > 0; }},
        {QStringLiteral("Open in browser"), {}, [this] { lstSitesList_Open(); },
         [this] { return lstSitesList->currentItem() && lstSitesList->currentItem()->isSelected(); }},
    });
    acceptFileDrops(this, [this](const QString &path) { Form_FileDropped(path); },
                    [this](const QString &path) { Form_DroppedNameNotUtf8(path); });

    // The main window is the last to go: once it is unloaded the program ends.
    connect(this, &Form::unloadedNow, this, [] { endProgram(); });

    Form_Load();
}

void Quarvel::Form_Load()
{
    SharedState &s = shared();
    s.ScreenHalfWidth = screenHalf(screenWidthTwips());
    s.ScreenHalfHeight = screenHalf(screenHeightTwips());
    centre(s.ScreenHalfWidth, s.ScreenHalfHeight);
    setOuterHeightTwips(ShortHeight);
}

void Quarvel::btnStart_Click()
{
    // Grows in one go: no event is handled between the steps.
    for (int h = ShortHeight; h <= FullHeight; h += 2)
        setOuterHeightTwips(h);
    showModal(new DlgWorking, this);
}

void Quarvel::btnBrowse_Click()
{
    showModal(new BrowseDirs, this);
}

void Quarvel::btnClose_Click()
{
    unload();
}

void Quarvel::lstSitesList_Copy()
{
    const QStringList selected = itemTexts(lstSitesList, true);
    if (!selected.isEmpty())
        copyText(selected.join(u'\n'));
}

void Quarvel::lstSitesList_CopyAll()
{
    const QStringList all = itemTexts(lstSitesList);
    if (!all.isEmpty())
        copyText(all.join(u'\n'));
}

void Quarvel::lstSitesList_Open()
{
    const QListWidgetItem *item = lstSitesList->currentItem();
    if (!item)
        return;
    const QString entry = itemText(item);
    const BrowserUrl address = browserUrl(entry, longestBrowserAddress());
    if (!address.refusal.isEmpty()) {
        showMessage(this, address.refusal);
        return;
    }
    const auto noBrowser = [this, entry] { showMessage(this, noBrowserMessage(entry)); };
    switch (openInBrowser(address.url, this, noBrowser)) {
    case BrowserStart::Started:
        break;
    case BrowserStart::NoOpener:
        noBrowser();
        break;
    case BrowserStart::TooLong:
        showMessage(this, tooLongMessage(entry, longestBrowserAddress()));
        break;
    }
}

void Quarvel::Form_FileDropped(const QString &path)
{
    txtFileName->setText(path);
}

void Quarvel::Form_DroppedNameNotUtf8(const QString &path)
{
    showMessage(this, QStringLiteral("The dropped file's name isn't valid UTF-8, so Quarvel can't name it: "
                                     "\"%1\" would be another file. Rename it first (for example with convmv).")
                          .arg(messagePath(path)));
}
