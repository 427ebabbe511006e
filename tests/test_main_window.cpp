#include "gui_test_base.h"
#include "shared_state.h"

class TestMainWindow : public GuiTestBase
{
    Q_OBJECT

private slots:
    void init() { newSession(); }
    void cleanup() { delete window_; }

    void design_data()
    {
        QTest::addColumn<DesignRow>("row");
        QTest::addColumn<bool>("shown");
        const auto row = [](const char *name, const char *kind, QRect twips, const char *caption, bool shown) {
            QTest::newRow(name) << DesignRow{name, kind, twips, caption} << shown;
        };
        row("Label1", "QLabel", {210, 270, 1335, 210}, "InPut FileNamE:", true);
        row(name::txtFileName, "QLineEdit", {210, 480, 4950, 300}, "", true);
        row(name::btnBrowse, "QPushButton", {5325, 465, 885, 345}, "bRoWsE", true);
        row(name::btnClose, "QPushButton", {1080, 1050, 795, 345}, "clOSe", true);
        row(name::btnStart, "QPushButton", {210, 1050, 795, 345}, "stArt", true);
        row(name::lstSitesList, "QListWidget", {210, 2235, 4950, 2400}, "", false);
        row("Label2", "QLabel", {210, 1965, 960, 210}, "foUNd SiteZ:", false);
        row(name::btnMakeList, "QPushButton", {5325, 3870, 885, 345}, "MaKe LisT", false);
        row(name::btnCallCute, "QPushButton", {5325, 4290, 885, 345}, "cAll CuTe", false);
    }

    void design()
    {
        QFETCH(DesignRow, row);
        checkDesignRow(window_, row);
        if (QTest::currentTestFailed())
            return;
        QTEST(window_->findChild<QWidget *>(row.name)->isVisible(), "shown");
        QCOMPARE(window_->windowTitle(), QString("-= qUaRVeL =-"));
    }

    // A window centres by its outer size on the point the screen halves give.
    void centreOnScreenHalves()
    {
        window_->centre(9600, 9600);
        QCOMPARE(window_->leftTwips(), 9600 - window_->outerWidthTwips() / 2);
        QCOMPARE(window_->topTwips(), 9600 - window_->outerHeightTwips() / 2);
        window_->centre(57600, 9600, 500);
        QCOMPARE(window_->leftTwips(), 57600 - window_->outerWidthTwips() / 2);
        QCOMPARE(window_->topTwips(), 9600 - window_->outerHeightTwips() / 2 + 500);
    }

    void loadCollapsesCentred()
    {
        const SharedState &s = shared();
        QCOMPARE(double(s.ScreenHalfWidth), std::nearbyint(ui::screenWidthTwips() / 2));
        QCOMPARE(double(s.ScreenHalfHeight), std::nearbyint(ui::screenHeightTwips() / 2));
        QCOMPARE(window_->outerHeightTwips(), 1910.0);
        // The short window hangs where the top of the centred full-size one would be.
        const double frame = window_->outerHeightTwips() - ui::toTwips(window_->height());
        const double designHeight = ui::toTwips(ui::toPixels(4875)) + frame;
        const double pixel = ui::toTwips(1);   // the frame is measured in whole pixels
        QVERIFY(qAbs(window_->topTwips() - (s.ScreenHalfHeight - designHeight / 2)) <= pixel);
        QCOMPARE(window_->leftTwips(), s.ScreenHalfWidth - window_->outerWidthTwips() / 2);
        // The lines and everything below them are cut off.
        QVERIFY(window_->height() <= child<QWidget>("Line1")->y());
        QVERIFY(window_->height() >= child<QWidget>(name::btnStart)->geometry().bottom());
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
        const int frameWidth = ui::toPixels(window_->outerWidthTwips());
        QVERIFY(qAbs(window_->x() + frameWidth / 2 - screen.width() / 2) <= 1);
        QVERIFY(window_->y() > 0 && window_->y() < screen.height() / 2);
    }

    void focusOrder()
    {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(name::txtFileName));
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{name::txtFileName, name::btnBrowse, name::btnClose, name::btnStart}));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString(name::txtFileName));   // hidden ones take no focus
    }

    // Enter in the box presses nothing: no button is a default button.
    void enterStartsNothing()
    {
        child<QLineEdit>(name::txtFileName)->setText("nowhere");
        QTest::keyClick(child<QLineEdit>(name::txtFileName), Qt::Key_Return);
        QVERIFY(!ui::form(name::dlgWorking));
        QCOMPARE(window_->outerHeightTwips(), 1910.0);
    }

    // What each key does where focus is. Alt with a letter is nobody's
    // access key here and types nothing; Enter and Space press the focused
    // button; Escape closes nothing.
    void keys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("opened");   // the window the key opened, if any
        const auto row = [](const char *tag, const char *focus, Qt::Key key, Qt::KeyboardModifiers modifiers,
                            const char *opened) {
            QTest::newRow(tag) << focus << int(key) << int(modifiers) << opened;
        };
        row("Alt+S in the box", name::txtFileName, Qt::Key_S, Qt::AltModifier, "");
        row("Alt+T in the box", name::txtFileName, Qt::Key_T, Qt::AltModifier, "");
        row("Alt+Shift+B in the box", name::txtFileName, Qt::Key_B, Qt::AltModifier | Qt::ShiftModifier, "");
        row("Escape in the box", name::txtFileName, Qt::Key_Escape, Qt::NoModifier, "");
        row("Enter on bRoWsE", name::btnBrowse, Qt::Key_Return, Qt::NoModifier, name::BrowseDirs);
        row("Space on bRoWsE", name::btnBrowse, Qt::Key_Space, Qt::NoModifier, name::BrowseDirs);
        row("keypad Enter on stArt", name::btnStart, Qt::Key_Enter, Qt::KeypadModifier, name::dlgWorking);
        row("Escape on stArt", name::btnStart, Qt::Key_Escape, Qt::NoModifier, "");
    }

    void keys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, opened);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        auto *box = child<QLineEdit>(name::txtFileName);
        box->setText("abc");
        box->setCursorPosition(1);
        auto *target = window_->findChild<QWidget *>(focus);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);

        // Whatever opens is closed again as soon as it shows.
        Run run;
        RunWatcher watcher(run);
        MessageCatcher catcher;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [] {
            if (ui::Form *picker = ui::form(name::BrowseDirs))
                picker->unload();
        });
        closer.start(5);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(run.windows.join(','), opened);
        QCOMPARE(box->text(), QString("abc"));
        QVERIFY(window_->isVisible());
        QVERIFY(!window_->isUnloaded());
    }

    // Some window managers minimise the whole program with a dialog; the
    // run still ends with the main window shown and active.
    void runEndsInView()
    {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        QTimer minimiser;
        connect(&minimiser, &QTimer::timeout, this, [this] {
            if (ui::Form *dialog = ui::form(name::dlgWorking); dialog && !dialog->isMinimized()) {
                dialog->showMinimized();
                window_->showMinimized();
            }
        });
        minimiser.start(5);
        QVERIFY(start(QFINDTESTDATA("fixtures/sites.txt")).windows.contains(name::dlgWorking));
        QVERIFY(!window_->isMinimized());
        QTRY_VERIFY(window_->isActiveWindow());
    }

    void startGrowsThenReads()
    {
        QList<double> heights;
        bool dialogDuringGrowth = false;
        bool dialogAfterGrowth = false;
        connect(window_, &ui::Form::heightSet, this, [&](double h) {
            heights << h;
            dialogDuringGrowth = dialogDuringGrowth || ui::form(name::dlgWorking);
        });
        auto *watch = new QTimer(this);
        connect(watch, &QTimer::timeout, this, [&] { dialogAfterGrowth = dialogAfterGrowth || ui::form(name::dlgWorking); });
        watch->start(10);

        QVERIFY(start("").messages.size() == 1);   // an empty box still grows the window and opens the dialog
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
        QVERIFY(start(QFINDTESTDATA("fixtures/sites.txt")).messages.isEmpty());
        QCOMPARE(listed(), (QStringList{"ab.cd.ef", "www.example.com", "x.example.org"}));
        QVERIFY(child<QListWidget>(name::lstSitesList)->isVisible());
        QVERIFY(child<QPushButton>(name::btnMakeList)->isVisible());
        QVERIFY(child<QPushButton>(name::btnCallCute)->isVisible());
        QVERIFY(!child<QLabel>("Label2")->isVisible());
        QVERIFY(!ui::form(name::dlgWorking));
        QVERIFY(!ui::form(name::dlgFilter));
        QCOMPARE(window_->outerHeightTwips(), 5280.0);

        // A second run adds to the list; the two buttons still do nothing.
        start(QFINDTESTDATA("fixtures/urls.txt"));
        child<QPushButton>(name::btnMakeList)->click();
        child<QPushButton>(name::btnCallCute)->click();
        QVERIFY(!QApplication::activeModalWidget());
        // It filters the whole table again, first run's slots included, so
        // the path left unexamined at the end of the first run now joins its host.
        QCOMPARE(listed(), (QStringList{"ab.cd.ef", "ab.cd.ef", "ftp.example.org/pub/", "img.example.net\\pics\\a.png",
                                        "news.example.org/world", "www.example.com", "www.example.com", "x.example.org",
                                        "x.example.org/http://host.example.net/a b"}));
        QVERIFY(!child<QLabel>("Label2")->isVisible());
    }

    // A run that stores no site still filters slot 0, which holds the first
    // run's first token: after a run, an empty file lists that site again.
    void emptyFileAfterARun_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("only line breaks") << QByteArray("\n\n\n");
    }

    void emptyFileAfterARun()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        start(QFINDTESTDATA("fixtures/sites.txt"));
        const Run run = start(writeFile(dir.path(), "empty.txt", bytes));
        QVERIFY(run.messages.isEmpty());
        QCOMPARE(run.sitez, QString("0"));
        QCOMPARE(listed(), (QStringList{"ab.cd.ef", "ab.cd.ef", "www.example.com", "x.example.org"}));
    }

    void closeEndsTheProgram()
    {
        QPointer<Quarvel> window = window_.data();
        QSignalSpy unloaded(window.data(), &ui::Form::unloadedNow);
        child<QPushButton>(name::btnClose)->click();
        QCOMPARE(unloaded.count(), 1);
        QTRY_VERIFY(!window);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
