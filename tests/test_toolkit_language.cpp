// Qt's own words follow the user's language; the program's own texts, the
// captions and the list's menu, stay as they are.
#include "gui_test_base.h"

#include <QLocale>
#include <QMenu>

#include "toolkit_language.h"

class TestToolkitLanguage : public GuiTestBase
{
    Q_OBJECT

private slots:
    void init() { newSession(); }
    void cleanup()
    {
        delete window_;
        QLocale::setDefault(QLocale::c());
        ui::useToolkitLanguage();
    }

    void qtWordsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("cancel");   // a standard button
        QTest::addColumn<QString>("undo");     // the first item of the text box's menu, with its key
        QTest::newRow("German") << "de_DE" << "Abbrechen" << "&R\u00fcckg\u00e4ngig\tStrg+Z";
        QTest::newRow("C") << "C" << "Cancel" << "&Undo\tCtrl+Z";
        // Right to left: translated, but the windows keep the design's layout.
        QTest::newRow("Hebrew") << "he_IL" << "" << "";
    }

    void qtWordsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, cancel);
        QFETCH(QString, undo);

        QLocale::setDefault(QLocale(locale));
        ui::useToolkitLanguage();
        const QString standardCancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        std::unique_ptr<QMenu> boxMenu(child<QLineEdit>(name::txtFileName)->createStandardContextMenu());
        const QString firstItem = boxMenu->actions().value(0)->text();
        if (cancel.isEmpty()) {
            QVERIFY2(standardCancel != "Cancel", qPrintable(standardCancel));
            QVERIFY2(firstItem != "&Undo", qPrintable(firstItem));
        } else {
            QCOMPARE(standardCancel, cancel);
            QCOMPARE(firstItem, undo);
        }
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

        // The program's own words are not Qt's.
        QCOMPARE(child<QPushButton>(name::btnStart)->text(), QStringLiteral("stArt"));
        QCOMPARE(window_->windowTitle(), QStringLiteral("-= qUaRVeL =-"));
        auto *list = child<QListWidget>(name::lstSitesList);
        list->addItem(QStringLiteral("aa.bb.cc"));
        list->setVisible(true);
        const QPoint at = list->visualItemRect(list->item(0)).center();
        QContextMenuEvent asked(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &asked);
        auto *menu = list->findChild<QMenu *>(QStringLiteral("contextMenu"));
        QVERIFY(menu);
        QStringList items;
        for (const QAction *action : menu->actions())
            items << action->text();
        QCOMPARE(items, (QStringList{"Copy", "Copy all", "Open in browser"}));
        menu->close();
    }
};

QTEST_MAIN(TestToolkitLanguage)
#include "test_toolkit_language.moc"
