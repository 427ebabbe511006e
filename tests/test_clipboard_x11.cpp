// Copying on a real X server, read back by another X client (xclip): the
// clipboard for Ctrl+V and the primary selection for a middle click.
#include "gui_test_base.h"

#include <QClipboard>
#include <QMenu>
#include <QProcess>

class TestClipboardX11 : public GuiTestBase
{
    Q_OBJECT

    QListWidget *list() { return child<QListWidget>(name::lstSitesList); }

    // What another program pastes from the selection, or its complaint; our
    // event loop must answer its request meanwhile.
    static QString pasted(const QString &selection)
    {
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"), {"-o", "-selection", selection, "-t", "UTF8_STRING"});
        if (!xclip.waitForStarted())
            return QStringLiteral("(xclip did not start)");
        if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
            return QStringLiteral("(xclip got no answer)");
        return QString::fromUtf8(xclip.readAllStandardOutput() + xclip.readAllStandardError());
    }

private slots:
    void init()
    {
        newSession();
        // Keys go to the active window only; no window manager activates it here.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        list()->addItems({"d.dd.dd", "b\u00fccher.example/\u00e4", "a.aa.aa/index.html", "c.cc.cc"});
        list()->setVisible(true);
        list()->setFocus();
    }
    void cleanup() { delete window_; }

    void copied_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("copyKey");   // with Ctrl
        QTest::newRow("clipboard, Ctrl+C") << "clipboard" << int(Qt::Key_C);
        QTest::newRow("primary, Ctrl+C") << "primary" << int(Qt::Key_C);
        QTest::newRow("clipboard, Ctrl+Insert") << "clipboard" << int(Qt::Key_Insert);
        QTest::newRow("primary, Ctrl+Insert") << "primary" << int(Qt::Key_Insert);
    }

    void copied()
    {
        QFETCH(QString, selection);
        QFETCH(int, copyKey);
        QVERIFY(QGuiApplication::clipboard()->supportsSelection());

        // The copy key with two rows picked, the later one first.
        list()->item(3)->setSelected(true);
        list()->item(0)->setSelected(true);
        QTest::keyClick(list(), Qt::Key(copyKey), Qt::ControlModifier);
        QCOMPARE(pasted(selection), QStringLiteral("a.aa.aa/index.html\nd.dd.dd"));

        // Copy all from the context menu.
        const QPoint where = list()->visualItemRect(list()->item(1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, where, list()->viewport()->mapToGlobal(where));
        QApplication::sendEvent(list()->viewport(), &event);
        auto *menu = list()->findChild<QMenu *>(QStringLiteral("contextMenu"));
        QVERIFY(menu);
        menu->actions().at(1)->trigger();
        menu->close();
        QCOMPARE(pasted(selection), QStringLiteral("a.aa.aa/index.html\nb\u00fccher.example/\u00e4\nc.cc.cc\nd.dd.dd"));
    }
};

QTEST_MAIN(TestClipboardX11)
#include "test_clipboard_x11.moc"
