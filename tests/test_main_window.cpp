#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "gui_support.h"
#include "main_window.h"
#include "shared_state.h"

class TestMainWindow : public QObject
{
    Q_OBJECT

    QPointer<Quarvel> window_;

    template <class T>
    T *child(const char *name) { return window_->findChild<T *>(name); }

    // Presses stArt and waits inside the click until the whole run is over.
    QStringList start(const QString &path)
    {
        child<QLineEdit>("txtFileName")->setText(path);
        MessageCatcher catcher;
        child<QPushButton>("btnStart")->click();
        return catcher.texts;
    }

    QStringList listed()
    {
        QStringList items;
        auto *list = child<QListWidget>("lstSitesList");
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }

private slots:
    void init()
    {
        shared() = SharedState{};
        window_ = new Quarvel;
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    void cleanup() { delete window_; }

    void design_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Label1") << "Label1" << "QLabel" << QRect(210, 270, 1335, 210) << "InPut FileNamE:" << true;
        QTest::newRow("txtFileName") << "txtFileName" << "QLineEdit" << QRect(210, 480, 4950, 300) << "" << true;
        QTest::newRow("btnBrowse") << "btnBrowse" << "QPushButton" << QRect(5325, 465, 885, 345) << "bRoWsE" << true;
        QTest::newRow("btnClose") << "btnClose" << "QPushButton" << QRect(1080, 1050, 795, 345) << "clOSe" << true;
        QTest::newRow("btnStart") << "btnStart" << "QPushButton" << QRect(210, 1050, 795, 345) << "stArt" << true;
        QTest::newRow("lstSitesList") << "lstSitesList" << "QListWidget" << QRect(210, 2235, 4950, 2400) << "" << false;
        QTest::newRow("Label2") << "Label2" << "QLabel" << QRect(210, 1965, 960, 210) << "foUNd SiteZ:" << false;
        QTest::newRow("btnMakeList") << "btnMakeList" << "QPushButton" << QRect(5325, 3870, 885, 345) << "MaKe LisT" << false;
        QTest::newRow("btnCallCute") << "btnCallCute" << "QPushButton" << QRect(5325, 4290, 885, 345) << "cAll CuTe" << false;
    }

    void design()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, caption);
        QWidget *w = window_->findChild<QWidget *>(name);
        QVERIFY(w);
        QTEST(QString(w->metaObject()->className()), "kind");
        QCOMPARE(w->geometry(), QRect(ui::toPixels(twips.x()), ui::toPixels(twips.y()),
                                      ui::toPixels(twips.width()), ui::toPixels(twips.height())));
        QTEST(w->isVisible(), "shown");
        if (auto *label = qobject_cast<QLabel *>(w))
            QCOMPARE(label->text(), caption);
        if (auto *button = qobject_cast<QPushButton *>(w)) {
            QCOMPARE(button->text(), caption);
            QVERIFY(!button->isDefault() && !button->autoDefault());
        }
        QCOMPARE(window_->windowTitle(), QString("-= qUaRVeL =-"));
    }

    void loadCollapsesCentred()
    {
        const SharedState &s = shared();
        QCOMPARE(double(s.ScreenHalfWidth), std::nearbyint(ui::screenWidthTwips() / 2));
        QCOMPARE(double(s.ScreenHalfHeight), std::nearbyint(ui::screenHeightTwips() / 2));
        QCOMPARE(window_->Height(), 1910.0);
        // The short window hangs where the top of the centred full-size one would be.
        const double frame = window_->Height() - ui::toTwips(window_->height());
        const double designHeight = ui::toTwips(ui::toPixels(4875)) + frame;
        const double pixel = ui::toTwips(1);   // the frame is measured in whole pixels
        QVERIFY(qAbs(window_->Top() - (s.ScreenHalfHeight - designHeight / 2)) <= pixel);
        QCOMPARE(window_->Left(), s.ScreenHalfWidth - window_->Width() / 2);
        // The lines and everything below them are cut off.
        QVERIFY(window_->height() <= child<QWidget>("Line1")->y());
        QVERIFY(window_->height() >= child<QWidget>("btnStart")->geometry().bottom());
        QVERIFY(!(window_->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
    }

    // Centred on any screen, also one whose half in twips passes 16 bits.
    void centredOnAnyScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QByteArray expected = qgetenv("QUARVEL_EXPECT_SCREEN_WIDTH");
        if (!expected.isEmpty())
            QCOMPARE(screen.width(), expected.toInt());
        const int frameWidth = ui::toPixels(window_->Width());
        QVERIFY(qAbs(window_->x() + frameWidth / 2 - screen.width() / 2) <= 1);
        QVERIFY(window_->y() > 0 && window_->y() < screen.height() / 2);
    }

    void focusOrder()
    {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>("txtFileName"));
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"txtFileName", "btnBrowse", "btnClose", "btnStart"}));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtFileName"));   // hidden ones take no focus
    }

    // Enter in the box presses nothing: no button is a default button.
    void enterStartsNothing()
    {
        child<QLineEdit>("txtFileName")->setText("nowhere");
        QTest::keyClick(child<QLineEdit>("txtFileName"), Qt::Key_Return);
        QVERIFY(!ui::form("dlgWorking"));
        QCOMPARE(window_->Height(), 1910.0);
    }

    void startGrowsThenReads()
    {
        QList<double> heights;
        bool dialogDuringGrowth = false;
        bool dialogAfterGrowth = false;
        connect(window_, &ui::Form::heightSet, this, [&](double h) {
            heights << h;
            dialogDuringGrowth = dialogDuringGrowth || ui::form("dlgWorking");
        });
        auto *watch = new QTimer(this);
        connect(watch, &QTimer::timeout, this, [&] { dialogAfterGrowth = dialogAfterGrowth || ui::form("dlgWorking"); });
        watch->start(10);

        QVERIFY(start("").size() == 1);   // an empty box still grows the window and opens the dialog
        delete watch;
        QList<double> expected;
        for (int h = 1910; h <= 5280; h += 2)
            expected << h;
        QCOMPARE(heights, expected);
        QVERIFY(!dialogDuringGrowth);
        QVERIFY(dialogAfterGrowth);

        // On the full-height window, a second press drops back to the short height first.
        heights.clear();
        start("");
        QCOMPARE(heights.first(), 1910.0);
        QCOMPARE(heights.last(), 5280.0);
    }

    void runListsUrls()
    {
        QVERIFY(start(QFINDTESTDATA("fixtures/sites.txt")).isEmpty());
        QCOMPARE(listed(), (QStringList{"ab.cd.ef", "www.example.com", "x.org"}));
        QVERIFY(child<QListWidget>("lstSitesList")->isVisible());
        QVERIFY(child<QPushButton>("btnMakeList")->isVisible());
        QVERIFY(child<QPushButton>("btnCallCute")->isVisible());
        QVERIFY(!child<QLabel>("Label2")->isVisible());
        QVERIFY(!ui::form("dlgWorking"));
        QVERIFY(!ui::form("dlgFilter"));
        QCOMPARE(window_->Height(), 5280.0);

        // A second run adds to the list; the two buttons still do nothing.
        start(QFINDTESTDATA("fixtures/urls.txt"));
        child<QPushButton>("btnMakeList")->click();
        child<QPushButton>("btnCallCute")->click();
        QVERIFY(!QApplication::activeModalWidget());
        // It filters the whole table again, first run's slots included, so
        // the path left unexamined at the end of the first run now joins its host.
        QCOMPARE(listed(), (QStringList{"ab.cd.ef", "ab.cd.ef", "ftp.debian.org/debian/", "img.cdn.net\\pics\\a.png",
                                        "news.bbc.co.uk/world", "www.example.com", "www.example.com", "x.org",
                                        "x.org/http://host.net/a b"}));
        QVERIFY(!child<QLabel>("Label2")->isVisible());
    }

    void closeEndsTheProgram()
    {
        QPointer<Quarvel> window = window_.data();
        QSignalSpy unloaded(window.data(), &ui::Form::unloadedNow);
        child<QPushButton>("btnClose")->click();
        QCOMPARE(unloaded.count(), 1);
        QTRY_VERIFY(!window);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
