// Using what a run found: copying, opening in the browser, and naming the
// input file by dropping it on the main window.
#include "gui_test_base.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

#include "controls.h"

// Stands in for the desktop's browser: records what it would have opened.
class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestResults : public GuiTestBase
{
    Q_OBJECT

private:
    BrowserStandIn browser_;
    QTemporaryDir dir_;

    QListWidget *list() { return child<QListWidget>(name::lstSitesList); }

    // The list as a run leaves it: shown, filled, sorted.
    void fill(const QStringList &entries)
    {
        list()->addItems(entries);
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
        browser_.opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser_, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser_, "open");
    }

    void cleanup()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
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
        QVERIFY(browser_.opened.isEmpty());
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
        QCOMPARE(menu->pos(), list()->viewport()->mapToGlobal(list()->visualItemRect(list()->item(1)).center()));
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
        const int row = list()->item(0)->text() == entry ? 0 : 1;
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
        QCOMPARE(browser_.opened, QList<QUrl>{QUrl(url)});
    }

    // An entry that makes no web address is named in a message, and the
    // browser is given nothing; nor when there is no browser at all.
    void openRefused_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("browser");
        QTest::addColumn<QString>("message");
        QTest::newRow("space") << "x.example.org/my page.html" << true
                               << "Can't open \"x.example.org/my page.html\" in the browser: it makes no valid web address. "
                                  "Invalid path (character ' ' not permitted).";
        QTest::newRow("no host") << "/cut-off" << true
                                 << "Can't open \"/cut-off\" in the browser: it has no host name.";
        QTest::newRow("no browser") << "aa.bb.cc" << false
                                    << "Can't open \"aa.bb.cc\" in the browser: no web browser could be started.";
    }

    void openRefused()
    {
        QFETCH(QString, entry);
        QFETCH(bool, browser);
        QFETCH(QString, message);

        if (!browser)   // offscreen, Qt has no browser to hand an address to
            QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        fill({entry});
        click(0);
        MessageCatcher catcher;
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(catcher.texts, QStringList{message});
        QCOMPARE(catcher.titles, QStringList{"-= qUaRVeL =-"});
        QVERIFY(browser_.opened.isEmpty());
        QVERIFY(window_->isEnabled() && list()->isVisible());
    }

    // A file dropped anywhere on the window, over the text box too, names the
    // input file; anything else is refused. Nothing starts by itself.
    void dropFile_data()
    {
        QTest::addColumn<QStringList>("urls");   // "FILE", "FOLDER" and "GONE" stand for local paths
        QTest::addColumn<QString>("text");       // other than a list of addresses
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("named");

        QTest::newRow("a file") << QStringList{"FILE"} << "" << true << "FILE";
        QTest::newRow("a folder") << QStringList{"FOLDER"} << "" << false << "";
        QTest::newRow("a folder, then a file") << QStringList{"FOLDER", "FILE"} << "" << true << "FILE";
        QTest::newRow("a file that is gone") << QStringList{"GONE"} << "" << false << "";
        QTest::newRow("a web link") << QStringList{"https://aa.bb.cc/list.txt"} << "" << false << "";
        QTest::newRow("text") << QStringList{} << "/etc/hostname" << false << "";
    }

    void dropFile()
    {
        QFETCH(QStringList, urls);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, named);

        QVERIFY(dir_.isValid());
        const QString file = writeFile(dir_.path(), QStringLiteral("links list.txt"), "aa.bb.cc\n");
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder")));
        const QMap<QString, QString> paths{{"FILE", file},
                                           {"FOLDER", dir_.path() + QStringLiteral("/folder")},
                                           {"GONE", dir_.path() + QStringLiteral("/gone.txt")}};
        auto *mime = new QMimeData;
        QList<QUrl> dropped;
        for (const QString &url : urls)
            dropped << (paths.contains(url) ? QUrl::fromLocalFile(paths[url]) : QUrl(url));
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
        if (accepted) {
            QDropEvent drop(over, enter.dropAction(), mime, Qt::LeftButton, {});
            QApplication::sendEvent(window, &drop);
            QVERIFY(drop.isAccepted());
        } else {
            QDragLeaveEvent leave;
            QApplication::sendEvent(window, &leave);
        }
        QCOMPARE(box->text(), accepted ? paths[named] : QStringLiteral("typed.txt"));

        // A run would have grown the window and shown the status dialog
        // before the drop returned.
        QCOMPARE(window_->outerHeightTwips(), double(Quarvel::ShortHeight));
        QVERIFY(!ui::form(QString::fromUtf8(name::dlgWorking)));
        delete mime;
    }
};

QTEST_MAIN(TestResults)
#include "test_results.moc"
