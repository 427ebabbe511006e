// Using what a run found: copying, opening in the browser, and naming the
// input file by dropping it on the main window.
#include "gui_test_base.h"

#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

#include "controls.h"
#include "desktop.h"
#include "fake_opener.h"
#include "sorted_list.h"

#include <optional>

#include <fcntl.h>
#include <unistd.h>

class TestResults : public GuiTestBase
{
    Q_OBJECT

private:
    std::optional<FakeOpener> opener_;
    QTemporaryDir dir_;

    QListWidget *list() { return child<QListWidget>(name::lstSitesList); }

    // The list as a run leaves it: shown, filled, sorted.
    void fill(const QStringList &entries)
    {
        ui::addSortedItems(list(), entries);
        list()->setVisible(true);
        list()->setFocus();
    }

    QPoint at(int row) { return list()->visualItemRect(list()->item(row)).center(); }

    void click(int row, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, keys, at(row));
    }

    // Opens the list's context menu over a point of the list, as the right button would.
    QMenu *openMenu(QPoint where)
    {
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, where);
        QContextMenuEvent event(QContextMenuEvent::Mouse, where, list()->viewport()->mapToGlobal(where));
        QApplication::sendEvent(list()->viewport(), &event);
        return list()->findChild<QMenu *>(QStringLiteral("contextMenu"));
    }

    static QStringList texts(const QMenu *menu, bool enabledOnly)
    {
        QStringList found;
        for (const QAction *action : menu->actions()) {
            if (!enabledOnly || action->isEnabled())
                found << action->text();
        }
        return found;
    }

    QString clipboard() { return QGuiApplication::clipboard()->text(); }

private slots:
    void init()
    {
        newSession();
        QGuiApplication::clipboard()->clear();
        opener_.emplace();
    }

    void cleanup()
    {
        opener_.reset();
        delete window_;
    }

    // A whole run, then everything it listed copied out, one entry a line.
    void copyAllAfterRun()
    {
        const Run run = start(QFINDTESTDATA("fixtures/results.txt"));
        QVERIFY(run.messages.isEmpty());
        QCOMPARE(listed(), (QStringList{"/cut-off", "aa.bb.cc/index.html", "img.example.net\\pics\\a.png",
                                        "news.example.org", "x.example.org/my page.html", "zz.zz.zz"}));
        QMenu *menu = openMenu(at(0));
        QVERIFY(menu);
        QCOMPARE(texts(menu, false), (QStringList{"Copy", "Copy all", "Open in browser"}));
        menu->actions().at(1)->trigger();
        QCOMPARE(clipboard(), listed().join('\n'));
        // The design stays: the list's two buttons still do nothing.
        child<QPushButton>(name::btnMakeList)->click();
        child<QPushButton>(name::btnCallCute)->click();
        QCOMPARE(clipboard(), listed().join('\n'));
        QVERIFY(opener_->arguments(0).isEmpty());
    }

    // Rows are picked by click, Shift+click, Ctrl+click or Ctrl+A; Ctrl+C,
    // or Ctrl+Insert, copies what is selected in list order, whatever order
    // it was picked in.
    void copySelected_data()
    {
        QTest::addColumn<QList<int>>("clicks");   // rows; 100 + row with Shift, 200 + row with Ctrl
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<int>("copyKey");         // with Ctrl
        QTest::addColumn<QString>("copied");

        QTest::newRow("one") << QList<int>{1} << false << int(Qt::Key_C) << "b.bb.bb";
        QTest::newRow("Shift+click") << QList<int>{1, 103} << false << int(Qt::Key_C) << "b.bb.bb\nc.cc.cc\nd.dd.dd";
        QTest::newRow("Ctrl+click, picked backwards") << QList<int>{3, 200} << false << int(Qt::Key_C)
                                                      << "a.aa.aa\nd.dd.dd";
        QTest::newRow("Ctrl+click takes one out") << QList<int>{0, 102, 201} << false << int(Qt::Key_C)
                                                  << "a.aa.aa\nc.cc.cc";
        QTest::newRow("Ctrl+A") << QList<int>{2} << true << int(Qt::Key_C) << "a.aa.aa\nb.bb.bb\nc.cc.cc\nd.dd.dd";
        QTest::newRow("nothing selected") << QList<int>{0, 200} << false << int(Qt::Key_C) << "";
        QTest::newRow("Ctrl+Insert, Shift+click") << QList<int>{1, 103} << false << int(Qt::Key_Insert)
                                                  << "b.bb.bb\nc.cc.cc\nd.dd.dd";
        QTest::newRow("Ctrl+Insert, nothing selected") << QList<int>{0, 200} << false << int(Qt::Key_Insert) << "";
    }

    void copySelected()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(bool, selectAll);
        QFETCH(int, copyKey);
        QFETCH(QString, copied);

        fill({"d.dd.dd", "b.bb.bb", "a.aa.aa", "c.cc.cc"});
        for (int click : clicks)
            this->click(click % 100, click >= 200 ? Qt::ControlModifier : click >= 100 ? Qt::ShiftModifier : Qt::NoModifier);
        if (selectAll)
            QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list(), Qt::Key(copyKey), Qt::ControlModifier);
        QCOMPARE(clipboard(), copied);
    }

    // Shift+F10 opens the menu as the Menu key does: over the current row,
    // wherever the pointer is, offering what fits that row.
    void menuByKeyboard()
    {
        fill({"a.aa.aa", "b.bb.bb", "c.cc.cc"});
        click(2);
        QTest::keyClick(list(), Qt::Key_Up);   // the current row, selected, is now b.bb.bb
        QCursor::setPos(list()->mapToGlobal(QPoint(-50, -50)));
        QTest::keyClick(list(), Qt::Key_F10, Qt::ShiftModifier);
        auto *menu = list()->findChild<QMenu *>(QStringLiteral("contextMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // Newer Qt opens a menu a pixel off the point it is given, so that
        // the point itself is not on the menu.
        const QPoint over = list()->viewport()->mapToGlobal(list()->visualItemRect(list()->item(1)).center());
        QVERIFY2((menu->pos() - over).manhattanLength() <= 2,
                 qPrintable(QString("the menu is at %1,%2, not over the row's centre %3,%4")
                                .arg(menu->pos().x()).arg(menu->pos().y()).arg(over.x()).arg(over.y())));
        QCOMPARE(texts(menu, true), (QStringList{"Copy", "Copy all", "Open in browser"}));
        menu->actions().at(0)->trigger();
        QCOMPARE(clipboard(), QString("b.bb.bb"));
        menu->close();
    }

    // What the menu offers depends on where it opens.
    void menuOffers()
    {
        fill({"a.aa.aa", "b.bb.bb"});
        QMenu *menu = openMenu(at(1));
        QVERIFY(menu);
        QCOMPARE(list()->findChildren<QMenu *>().size(), 1);
        QCOMPARE(texts(menu, true), (QStringList{"Copy", "Copy all", "Open in browser"}));
        QCOMPARE(menu->actions().at(0)->shortcut(), QKeySequence(QKeySequence::Copy));
        menu->actions().at(0)->trigger();
        QCOMPARE(clipboard(), QString("b.bb.bb"));   // the right button picked the row under it
        menu->close();
        QTRY_VERIFY(!list()->findChild<QMenu *>(QStringLiteral("contextMenu")));

        // Below the last row nothing is picked: only Copy all is left.
        menu = openMenu(QPoint(10, list()->viewport()->height() - 5));
        QVERIFY(menu);
        QCOMPARE(texts(menu, true), QStringList{"Copy all"});
    }

    // Found entries have no scheme: the browser gets http:// and the entry,
    // its backslashes turned to slashes, however it is asked to open it.
    void openInBrowser_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("url");
        QTest::newRow("double-click") << "double-click" << "aa.bb.cc/index.html" << "http://aa.bb.cc/index.html";
        QTest::newRow("Enter") << "Enter" << "img.example.net\\pics\\a.png" << "http://img.example.net/pics/a.png";
        QTest::newRow("menu") << "menu" << "news.example.org" << "http://news.example.org";
    }

    void openInBrowser()
    {
        QFETCH(QString, how);
        QFETCH(QString, entry);
        QFETCH(QString, url);

        fill({"zz.zz.zz", entry});
        const int row = ui::itemText(list()->item(0)) == entry ? 0 : 1;
        if (how == "double-click") {
            click(row);
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at(row));
        } else if (how == "Enter") {
            click(row);
            QTest::keyClick(list(), Qt::Key_Return);
        } else {
            QMenu *menu = openMenu(at(row));
            QVERIFY(menu);
            menu->actions().at(2)->trigger();
        }
        QCOMPARE(opener_->arguments(), (QStringList{"1", url}));   // one argument, the address
    }

    // An entry that makes no web address, or one whose "@" would make the
    // browser open another host than it shows, is named in a message and the
    // browser is given nothing; so is an address too long to hand over. When
    // there is no opener, or it fails (xdg-open with no browser to start),
    // a message says so too.
    void openRefused_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("opener");   // its exit status, or FakeOpener::Missing
        QTest::addColumn<QString>("message");

        const QString cant("Can't open \"%1\" in the browser: %2.");
        const QString user("what comes before its \"@\" would be taken as a user name, and the browser would "
                           "open the host %1, not what is shown");
        QTest::newRow("space") << "x.example.org/my page.html" << 0
                               << cant.arg("x.example.org/my page.html",
                                           "it makes no valid web address. Invalid path (character ' ' not permitted)");
        QTest::newRow("no host") << "/cut-off" << 0 << cant.arg("/cut-off", "it has no host name");
        QTest::newRow("another host behind an @") << "evil.example@good.example" << 0
                                                  << cant.arg("evil.example@good.example", user.arg("good.example"));
        QTest::newRow("a scheme as a user name") << "javascript:alert@x.example" << 0
                                                 << cant.arg("javascript:alert@x.example", user.arg("x.example"));
        QTest::newRow("an @ with a path") << "mailto:me@x.example/a" << 0 << cant.arg("mailto:me@x.example/a", user.arg("x.example"));
        const QString longEntry = "x.example/" + QString(200'000, u'a');
        QTest::newRow("too long to hand over")
            << longEntry << 0
            << cant.arg("x.example/" + QString(50, u'a') + QChar(0x2026) + QString(60, u'a'),
                        QString("its address is longer than the %1 bytes a web browser can be handed")
                            .arg(ui::longestBrowserAddress()));
        QTest::newRow("no opener") << "aa.bb.cc" << int(FakeOpener::Missing)
                                   << cant.arg("aa.bb.cc", "no web browser could be started");
        QTest::newRow("the opener fails") << "aa.bb.cc" << 3 << cant.arg("aa.bb.cc", "no web browser could be started");
    }

    void openRefused()
    {
        QFETCH(QString, entry);
        QFETCH(int, opener);
        QFETCH(QString, message);

        opener_.reset();
        opener_.emplace(opener);
        fill({entry});
        click(0);
        MessageCatcher catcher;
        QTest::keyClick(list(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts, QStringList{message}, 10'000);
        QCOMPARE(catcher.titles, QStringList{"-= qUaRVeL =-"});
        QCOMPARE(catcher.fitted, QList<bool>{true});
        // Only a valid address reaches the opener, as one argument.
        const QStringList given = opener_->arguments(opener == 3 ? 10'000 : 0);
        const QStringList expected = opener == 3 ? QStringList{"1", "http://aa.bb.cc"} : QStringList{};
        QCOMPARE(given, expected);
        QVERIFY(window_->isEnabled() && list()->isVisible());
    }

    // A huge entry shows only its start, and keeps its place by its whole
    // text; copying and opening take the whole entry.
    void hugeEntries()
    {
        const QString huge = "h.example/" + QString(5'000'000, u'x');
        const QString twinA = "t.example/" + QString(300, u'y') + "a";
        const QString twinB = "t.example/" + QString(300, u'y') + "b";   // the same start as shown
        fill({twinB, huge, "a.example", twinA});
        QCOMPARE(listed(), (QStringList{"a.example", huge, twinA, twinB}));
        QCOMPARE(list()->item(0)->text(), QString("a.example"));
        QCOMPARE(list()->item(1)->text(), huge.left(ui::ShownChars) + QChar(0x2026));
        QCOMPARE(list()->item(2)->text(), list()->item(3)->text());

        QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard(), listed().join('\n'));

        click(3);
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(opener_->arguments(), (QStringList{"1", "http://" + twinB}));
    }

    // A file dropped anywhere on the window, over the text box too, names the
    // input file; anything else is refused. Nothing starts by itself.
    void dropFile_data()
    {
        QTest::addColumn<QStringList>("urls");   // "FILE", "FOLDER" and "GONE" stand for local paths
        QTest::addColumn<QString>("text");       // other than a list of addresses
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("message");   // a part of it; empty for none

        QTest::newRow("a file") << QStringList{"FILE"} << "" << true << "FILE" << QString();
        QTest::newRow("a folder") << QStringList{"FOLDER"} << "" << false << "" << QString();
        QTest::newRow("a folder, then a file") << QStringList{"FOLDER", "FILE"} << "" << true << "FILE" << QString();
        QTest::newRow("a file that is gone") << QStringList{"GONE"} << "" << false << "" << QString();
        QTest::newRow("a web link") << QStringList{"https://aa.bb.cc/list.txt"} << "" << false << "" << QString();
        QTest::newRow("text") << QStringList{} << "/etc/hostname" << false << "" << QString();
        // Beside a file named as Qt would decode the name, which must not be taken for it.
        QTest::newRow("a name that isn't UTF-8") << QStringList{"LATIN1", "FILE"} << "" << true << ""
                                                 << "The dropped file's name isn't valid UTF-8, so Quarvel can't name it";
    }

    void dropFile()
    {
        QFETCH(QStringList, urls);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, named);
        QFETCH(QString, message);

        QVERIFY(dir_.isValid());
        const QString file = writeFile(dir_.path(), QStringLiteral("links list.txt"), "aa.bb.cc\n");
        // caf\xe9.txt, as a file manager gives its address, and the file its decoded name would name.
        const QByteArray folder = QUrl::fromLocalFile(dir_.path()).toEncoded();
        const QUrl latin1 = QUrl::fromEncoded(folder + "/caf%E9.txt");
        const QByteArray rawName = QFile::encodeName(dir_.path()) + "/caf\xe9.txt";
        const int made = ::open(rawName.constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(made >= 0 && ::close(made) == 0);
        const auto removeRaw = qScopeGuard([&] { ::unlink(rawName.constData()); });   // Qt can't name it
        writeFile(dir_.path(), QStringLiteral("caf\uFFFD.txt"), "a.lookalike.example\n");
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder")));
        const QMap<QString, QString> paths{{"FILE", file},
                                           {"FOLDER", dir_.path() + QStringLiteral("/folder")},
                                           {"GONE", dir_.path() + QStringLiteral("/gone.txt")}};
        auto *mime = new QMimeData;
        QList<QUrl> dropped;
        for (const QString &url : urls)
            dropped << (url == "LATIN1" ? latin1 : paths.contains(url) ? QUrl::fromLocalFile(paths[url]) : QUrl(url));
        if (!dropped.isEmpty())
            mime->setUrls(dropped);
        if (!text.isEmpty())
            mime->setText(text);

        auto *box = child<QLineEdit>(name::txtFileName);
        box->setText(QStringLiteral("typed.txt"));
        // Through the window, as the window system delivers it: Qt finds the
        // control under the point and the window that takes the drop.
        QWindow *window = window_->windowHandle();
        const QPointF over = box->mapTo(window_, box->rect().center());
        QDragEnterEvent enter(over.toPoint(), Qt::CopyAction | Qt::LinkAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(window, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        MessageCatcher catcher;
        if (accepted) {
            QDropEvent drop(over, enter.dropAction(), mime, Qt::LeftButton, {});
            QApplication::sendEvent(window, &drop);
            QVERIFY(drop.isAccepted());
        } else {
            QDragLeaveEvent leave;
            QApplication::sendEvent(window, &leave);
        }
        QCOMPARE(box->text(), named.isEmpty() ? QStringLiteral("typed.txt") : paths[named]);
        QCOMPARE(catcher.texts.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(catcher.texts[0].startsWith(message), qPrintable(catcher.texts[0]));

        // A run would have grown the window and shown the status dialog
        // before the drop returned.
        QCOMPARE(window_->outerHeightTwips(), double(Quarvel::ShortHeight));
        QVERIFY(!ui::form(QString::fromUtf8(name::dlgWorking)));
        delete mime;
    }
};

QTEST_MAIN(TestResults)
#include "test_results.moc"
