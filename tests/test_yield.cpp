#include <QtTest>

#include <QSocketNotifier>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <unistd.h>

#include "event_pump.h"
#include "platform/platform.h"

// A yield must handle everything pending before it returns, whichever way
// it finds out: one call, then the thing is done. Run three ways (see
// CMakeLists.txt): with the pending check this build has on the plain event
// loop, under GLib's loop where the check can't tell, and with the generic
// twin, which can never tell.
class TestYield : public QObject
{
    Q_OBJECT

    // Whether this run can skip the full pass at all.
    static bool canSkip() { return ui::platform::pendingCheckBuilt() && qEnvironmentVariableIsSet("QT_NO_GLIB"); }

    static void settle()
    {
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
    }

    // Counts the events of one type that reach it.
    class Catcher : public QWidget
    {
    public:
        int events = 0;
        QEvent::Type type = QEvent::None;

    protected:
        bool event(QEvent *e) override
        {
            if (e->type() == type)
                ++events;
            return QWidget::event(e);
        }
    };

    Catcher widget_;

private slots:
    void initTestCase()
    {
        widget_.resize(100, 100);
        widget_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget_));
    }

    // Where Qt's private headers are installed the exact check is built:
    // else this Qt's internals moved, and pending_events_exact.cpp wants
    // porting to them (its probe log in the build folder says where).
    void exactWhereQtAllows()
    {
        QVERIFY2(ui::platform::pendingCheckBuilt() == bool(EXPECT_EXACT),
                 EXPECT_EXACT ? "Qt's private headers are there, but pending_events_exact.cpp did not build against them"
                              : "the exact check was built where it should not be");
    }

    // The fast path really is taken when nothing at all is pending.
    void skipsOnlyWhenNothingPending()
    {
        settle();
        QCOMPARE(ui::platform::nothingPending(), canSkip());
        QCoreApplication::postEvent(&widget_, new QEvent(QEvent::User));
        QVERIFY(!ui::platform::nothingPending());
        ui::yield();
        QCOMPARE(ui::platform::nothingPending(), canSkip());
    }

    void handlesWhatIsPending_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("posted event") << "posted";
        QTest::newRow("posted from another thread") << "thread";
        QTest::newRow("queued call") << "queued";
        QTest::newRow("timer due") << "timer";
        QTest::newRow("repaint asked for") << "update";
        QTest::newRow("window-system event queued") << "key";
        QTest::newRow("socket ready") << "socket";
    }

    void handlesWhatIsPending()
    {
        QFETCH(QString, what);
        settle();
        bool done = false;
        QTimer timer;
        int fds[2] = {-1, -1};
        std::unique_ptr<QSocketNotifier> notifier;

        if (what == "posted") {
            widget_.type = QEvent::User;
            widget_.events = 0;
            QCoreApplication::postEvent(&widget_, new QEvent(QEvent::User));
        } else if (what == "thread") {
            widget_.type = QEvent::User;
            widget_.events = 0;
            std::unique_ptr<QThread> poster(QThread::create(
                [this] { QCoreApplication::postEvent(&widget_, new QEvent(QEvent::User)); }));
            poster->start();
            QVERIFY(poster->wait());
        } else if (what == "queued") {
            QMetaObject::invokeMethod(this, [&done] { done = true; }, Qt::QueuedConnection);
        } else if (what == "timer") {
            timer.setTimerType(Qt::PreciseTimer);
            timer.setSingleShot(true);
            connect(&timer, &QTimer::timeout, this, [&done] { done = true; });
            timer.start(1);
            QTest::qSleep(5);   // due now, and nothing else has said so
        } else if (what == "update") {
            widget_.type = QEvent::Paint;
            widget_.events = 0;
            widget_.update();
        } else if (what == "key") {
            widget_.type = QEvent::KeyPress;
            widget_.events = 0;
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                widget_.windowHandle(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        } else if (what == "socket") {
            QCOMPARE(::pipe(fds), 0);
            notifier = std::make_unique<QSocketNotifier>(fds[0], QSocketNotifier::Read);
            connect(notifier.get(), &QSocketNotifier::activated, this, [&done] { done = true; });
            QCOMPARE(::write(fds[1], "x", 1), 1);
        }

        ui::yield();

        if (widget_.type != QEvent::None && (what == "posted" || what == "thread" || what == "update" || what == "key"))
            QCOMPARE(widget_.events, 1);
        else
            QVERIFY(done);
        widget_.type = QEvent::None;
        notifier.reset();
        if (fds[0] >= 0) {
            ::close(fds[0]);
            ::close(fds[1]);
        }
    }
};

QTEST_MAIN(TestYield)
#include "test_yield.moc"
