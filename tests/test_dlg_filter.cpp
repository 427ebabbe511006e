// The progress dialog as designed, and what it does to the main window: the
// URLs go into the sorted list, then the list and its two buttons show, in
// that order, and the dialog goes.

#include "dlg_filter.h"
#include "dlg_working.h"
#include "gui_test_base.h"
#include "shared_state.h"

namespace {

// Records each control of the main window as it is shown.
class ShowWatcher : public QObject
{
public:
    QStringList shown;
    explicit ShowWatcher(QWidget *window)
    {
        for (QWidget *w : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            w->installEventFilter(this);
    }
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            shown << object->objectName();
        return false;
    }
};

} // namespace

class TestDlgFilter : public GuiTestBase
{
    Q_OBJECT

private slots:
    void init() { newSession(); }
    void cleanup() { delete window_; }

    void design_data()
    {
        QTest::addColumn<DesignRow>("row");
        QTest::newRow("pbFilter") << DesignRow{name::pbFilter, "QProgressBar", {285, 495, 4230, 240}, ""};
        QTest::newRow("Label1") << DesignRow{"Label1", "QLabel", {285, 270, 2475, 195},
                                             "Filtering Sitez and building URLs:"};
    }

    void design()
    {
        QFETCH(DesignRow, row);
        auto *dialog = new DlgFilter;
        ui::stopTimers(dialog);
        checkDesignRow(dialog, row);
        QCOMPARE(dialog->windowTitle(), QString(name::Title));
        QCOMPARE(dialog->cursor().shape(), Qt::WaitCursor);
        const SharedState &s = shared();
        QCOMPARE(dialog->leftTwips(), s.ScreenHalfWidth - dialog->outerWidthTwips() / 2);
        QCOMPARE(dialog->topTwips(), s.ScreenHalfHeight - dialog->outerHeightTwips() / 2);
        delete dialog;
    }

    // The site count comes from the status dialog behind it.
    void listsThenShows()
    {
        const QStringList tokens{"aa.bb.cc", "/index.html", "readme.txt", "ab.netz", "", "zz.yy.xx"};
        for (int i = 0; i < tokens.size(); ++i)
            shared().Tokens[i] = tokens[i];
        auto *working = new DlgWorking;
        ui::stopTimers(working);
        working->findChild<QLabel *>(name::TotalSitez)->setText("4");   // slot 5 lies beyond

        ShowWatcher watcher(window_);
        QPointer<DlgFilter> dialog = new DlgFilter;
        ui::showModal(dialog, working);
        QVERIFY(!dialog);
        QCOMPARE(listed(), (QStringList{"aa.bb.cc/index.html", "ab.netz"}));
        QCOMPARE(watcher.shown, (QStringList{name::lstSitesList, name::btnMakeList, name::btnCallCute}));
        delete working;
    }
};

QTEST_MAIN(TestDlgFilter)
#include "test_dlg_filter.moc"
