#pragma once

// What every GUI test needs: answering message boxes, writing input files,
// driving the main window through whole runs, and holding a window against
// its design table.

#include <QtTest>

#include <QApplication>
#include <QBackingStore>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "controls.h"
#include "form.h"
#include "main_window.h"
#include "names.h"
#include "shared_state.h"
#include "test_files.h"

// Answers message boxes while a modal call runs: every box that comes up is
// recorded and closed. Keep it alive for as long as boxes may appear.
class MessageCatcher : public QObject
{
public:
    MessageCatcher()
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            titles << box->windowTitle();
            const QRect screen = box->screen()->availableGeometry();
            fitted << (box->frameGeometry().width() <= screen.width() && box->frameGeometry().height() <= screen.height());
            box->accept();
        });
        timer_.start();
    }

    QStringList texts;
    QStringList titles;
    QList<bool> fitted;   // each box fitted on its screen

private:
    QTimer timer_;
};

// Repaints the whole window and every control on it. QWidget::repaint()
// alone leaves out controls that paint all of their own area (the counts),
// on the grounds that nothing under them changed.
inline void repaintAll(QWidget *window)
{
    for (QWidget *w : window->findChildren<QWidget *>())
        w->update();
    window->repaint();
}

// What repaint-now has painted into a window: its backing store, whether or
// not that has been sent to the screen yet.
inline QImage painted(QWidget *window)
{
    QPaintDevice *device = window->backingStore()->paintDevice();
    Q_ASSERT(device->devType() == QInternal::Image);
    return static_cast<QImage *>(device)->convertToFormat(QImage::Format_RGB32);
}

// What the screen shows of a window: on X, read back from the X server.
inline QImage onScreen(QWidget *window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A window's caption of a label by name.
inline QString caption(const QWidget *window, const char *name)
{
    return window->findChild<QLabel *>(QString::fromUtf8(name))->text();
}

// What one press of stArt showed.
struct Run
{
    QStringList windows;              // the windows shown, by name, in order
    QString lines, strings, sitez;    // the status dialog's final counts
    QStringList messages;
    QList<bool> fitted;               // each message box fitted on the screen
};

// Watches a run from outside: every window as it is shown, and the status
// dialog's counts as it unloads.
class RunWatcher : public QObject
{
public:
    explicit RunWatcher(Run &run) : run_(run) { qApp->installEventFilter(this); }
    ~RunWatcher() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *form = event->type() == QEvent::Show ? qobject_cast<ui::Form *>(object) : nullptr;
        if (!form)
            return false;
        run_.windows << form->objectName();
        if (form->objectName() == name::dlgWorking) {
            connect(form, &ui::Form::unloadedNow, this, [this, form] {
                run_.lines = caption(form, name::TotalLines);
                run_.strings = caption(form, name::TotalStrings);
                run_.sitez = caption(form, name::TotalSitez);
            });
        }
        return false;
    }

private:
    Run &run_;
};

// One row of a window's design table, held against the window built.
struct DesignRow
{
    QString name;
    QString kind;   // the Qt class
    QRect twips;    // left, top, width, height within the client area or frame
    QString caption;
    QString inside = {};   // the frame that holds it; empty for the window itself
};
Q_DECLARE_METATYPE(DesignRow)

// A lookup of another window's control that finds nothing is a programming
// error; the adapter warns, and this makes the warning fail the test.
inline void failOnMissingControls()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^") + QString::fromUtf8(ui::MissingControlWarning)));
}

inline void checkDesignRow(const QWidget *window, const DesignRow &row)
{
    QWidget *w = window->findChild<QWidget *>(row.name);
    QVERIFY2(w, qPrintable(row.name));
    QCOMPARE(QString(w->metaObject()->className()), row.kind);
    const QRect &t = row.twips;
    QCOMPARE(w->geometry(), QRect(ui::toPixels(t.x()), ui::toPixels(t.y()), ui::toPixels(t.width()),
                                  ui::toPixels(t.height())));
    const QWidget *parent = row.inside.isEmpty() ? window : window->findChild<QWidget *>(row.inside);
    QCOMPARE(w->parentWidget(), parent);
    if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), row.caption);
    if (auto *box = qobject_cast<QGroupBox *>(w))
        QCOMPARE(box->title(), row.caption);
    if (auto *text = qobject_cast<QLineEdit *>(w))
        QCOMPARE(text->text(), row.caption);
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        QCOMPARE(button->text(), row.caption);
        QVERIFY(!button->isDefault() && !button->autoDefault());
    }
}

// A test of the main window and the runs it starts.
class GuiTestBase : public QObject
{
protected:
    QPointer<Quarvel> window_;

    // For init(): a fresh session with its main window on screen, and a
    // missing control failing the test.
    void newSession()
    {
        failOnMissingControls();
        shared() = SharedState{};
        window_ = new Quarvel;
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }

    template <class T>
    T *child(const char *name) { return window_->findChild<T *>(QString::fromUtf8(name)); }

    // Presses stArt and waits inside the click until the whole run is over.
    Run start(const QString &path)
    {
        child<QLineEdit>(name::txtFileName)->setText(path);
        Run run;
        RunWatcher watcher(run);
        MessageCatcher catcher;
        child<QPushButton>(name::btnStart)->click();
        run.messages = catcher.texts;
        run.fitted = catcher.fitted;
        return run;
    }

    // The whole entries listed, in list order.
    QStringList listed() { return ui::itemTexts(child<QListWidget>(name::lstSitesList)); }
};
