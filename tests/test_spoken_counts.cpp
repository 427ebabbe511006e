// What assistive technology is told of the status dialog's counts, event by
// event: accessibility is switched on as a screen reader switches it on, and
// every event Qt would send it is caught on its way out.

#include "gui_test_base.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QMessageBox>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "accessible.h"
#include "count_label_widget.h"
#include "dlg_working.h"
#include "shown_count_label.h"

namespace {

// One event about a count, as it went out.
struct Told
{
    const QObject *count;
    QAccessible::Event type;
    QVariant value;   // a value change's
    qint64 ms;        // since the test began
};

QList<Told> told;
QElapsedTimer sinceStart;

// A count's name and value changes; what else Qt says of it (shown, hidden)
// is left out.
void catchEvent(QAccessibleEvent *event)
{
    const bool telling = event->type() == QAccessible::NameChanged || event->type() == QAccessible::ValueChanged;
    if (!telling || !qobject_cast<ui::CountLabelWidget *>(event->object()))
        return;
    QVariant value;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
    told.append({event->object(), event->type(), value, sinceStart.elapsed()});
}

QList<Told> toldOf(const QObject *count, QAccessible::Event type)
{
    QList<Told> found;
    for (const Told &t : told) {
        if (t.count == count && t.type == type)
            found << t;
    }
    return found;
}

const char *const Counts[] = {name::TotalLines, name::TotalStrings, name::TotalSitez};

// A count as a screen reader sees it when a window opens after reading: its
// name, its value, the last value told, and what it shows.
struct Heard
{
    QString name, value, lastTold, shown;
};

// Takes down what each count tells as the first window after the status
// dialog opens: the progress dialog or a message box.
class HandOverWatcher : public QObject
{
public:
    HandOverWatcher() { qApp->installEventFilter(this); }
    ~HandOverWatcher() override { qApp->removeEventFilter(this); }

    QString openedFirst;
    QList<Heard> heard;
    int toldBefore = 0;   // events about counts until then

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const bool opens = event->type() == QEvent::Show && openedFirst.isEmpty()
            && (object->objectName() == QLatin1String(name::dlgFilter) || qobject_cast<QMessageBox *>(object));
        DlgWorking *working = opens ? qobject_cast<DlgWorking *>(ui::form(QString::fromUtf8(name::dlgWorking))) : nullptr;
        if (!working)
            return false;
        openedFirst = object->objectName();
        toldBefore = int(told.size());
        for (const char *name : Counts) {
            auto *label = working->findChild<QLabel *>(QString::fromUtf8(name));
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(label);
            const QList<Told> values = toldOf(label, QAccessible::ValueChanged);
            heard << Heard{face->text(QAccessible::Name), face->valueInterface()->currentValue().toString(),
                           values.isEmpty() ? QString() : values.last().value.toString(), label->text()};
        }
        return false;
    }
};

} // namespace

class TestSpokenCounts : public GuiTestBase
{
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QPlatformAccessibility *accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility();
        if (!accessibility)
            QSKIP("this platform has no accessibility");
        accessibility->setActive(true);
        QAccessible::installUpdateHandler(catchEvent);
        QVERIFY(QAccessible::isActive());
        sinceStart.start();
    }
    void init() { newSession(); }
    void cleanup()
    {
        delete window_;
        told.clear();
    }

    // A count that changes all the time is told at most every interval, each
    // time as a name change and a value change together, with what it shows
    // then; a new caption alone tells nothing.
    void toldAtAHumanPace()
    {
        auto *dialog = new DlgWorking;
        ui::stopTimers(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        ui::yield();
        auto *label = dialog->findChild<QLabel *>(QString::fromUtf8(name::TotalStrings));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(label);
        told.clear();

        ShownCountLabel count(label);
        count.setCaption(QStringLiteral("1"));
        QVERIFY(toldOf(label, QAccessible::NameChanged).isEmpty());   // not from the caption itself
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Possible strings: 0"));
        ui::yield();   // the first change after a quiet spell goes out at once
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Possible strings: 1"));

        // Raised at every yield, as the reading loop raises it at boundaries.
        QElapsedTimer spell;
        spell.start();
        qint64 raised = 0;
        while (spell.elapsed() < 4 * ui::TellIntervalMs) {
            count.raiseCount();
            ++raised;
            ui::yield();
        }
        ui::speakCountsNow();
        const QString last = label->text();
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Possible strings: ") + last);
        QCOMPARE(face->valueInterface()->currentValue().toString(), last);

        const QList<Told> names = toldOf(label, QAccessible::NameChanged);
        const QList<Told> values = toldOf(label, QAccessible::ValueChanged);
        QCOMPARE(names.size(), values.size());
        QVERIFY2(names.size() >= 3 && names.size() <= 6, qPrintable(QString::number(names.size())));
        QVERIFY(raised > 1000);
        for (qsizetype i = 1; i + 1 < values.size(); ++i)   // the last one came at once, when asked
            QVERIFY2(values[i].ms - values[i - 1].ms >= ui::TellIntervalMs - 2,
                     qPrintable(QString::number(values[i].ms - values[i - 1].ms)));
        QCOMPARE(values.last().value.toString(), last);

        ui::speakCountsNow();   // nothing changed since: nothing more to tell
        QCOMPARE(toldOf(label, QAccessible::ValueChanged).size(), values.size());
        delete dialog;
    }

    // However a run ends, before the next window opens every count has been
    // told with its final value, which its name and value then say.
    void finalCountsToldAsTheRunHandsOver_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("opensFirst");
        QByteArray spaced;   // after each site, every space is a boundary and a new count
        for (int i = 0; i < 60; ++i)
            spaced += "see www.host" + QByteArray::number(i) + ".example " + QByteArray(2000, ' ') + "\n";
        QTest::newRow("to its end") << spaced << QString::fromUtf8(name::dlgFilter);
        QByteArray full;
        for (int i = 1; i <= 850; ++i)
            full += "w" + QByteArray::number(i) + "\n";
        QTest::newRow("token table full") << full << QStringLiteral("message");
    }

    void finalCountsToldAsTheRunHandsOver()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, opensFirst);
        HandOverWatcher watcher;
        QElapsedTimer run;
        run.start();
        start(writeFile(dir_.path(), "run.txt", bytes));
        const qint64 ms = run.elapsed();

        QCOMPARE(watcher.openedFirst, opensFirst);
        QCOMPARE(watcher.heard.size(), 3);
        const QStringList spoken{"Analyzed lines: ", "Possible strings: ", "Possible sites: "};
        for (int i = 0; i < 3; ++i) {
            const Heard &h = watcher.heard[i];
            QCOMPARE(h.name, spoken[i] + h.shown);
            QCOMPARE(h.value, h.shown);
            if (h.lastTold.isEmpty())   // never changed, never told
                QCOMPARE(h.shown, QStringLiteral("0"));
            else
                QCOMPARE(h.lastTold, h.shown);
        }
        // Thousands of changes, a few tells: at most one per interval and
        // count, the first and the last besides; nothing after the hand-over.
        const qint64 most = 3 * 2 * (ms / ui::TellIntervalMs + 2);
        QVERIFY2(watcher.toldBefore <= most, qPrintable(QStringLiteral("%1 > %2").arg(watcher.toldBefore).arg(most)));
        QCOMPARE(int(told.size()), watcher.toldBefore);
    }
};

QTEST_MAIN(TestSpokenCounts)
#include "test_spoken_counts.moc"
