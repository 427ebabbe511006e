// Many runs in one session, as a user who keeps the program open all day:
// 300 presses of stArt through the real main window, and the resident
// memory along the way. Runs of an empty file add nothing, so memory must
// settle; runs of a small file list more URLs each time (a later run lists
// the earlier runs' URLs again), and what they add is the list's items.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "dlg_working.h"
#include "form.h"
#include "gui_bench.h"
#include "main_window.h"
#include "memory_room.h"
#include "names.h"
#include "shared_state.h"

namespace {

// 300 runs, measured from run 100 on; the tests' smoke run asks for a few
// (QUARVEL_SOAK_RUNS).
int runs()
{
    const int asked = qEnvironmentVariableIntValue("QUARVEL_SOAK_RUNS");
    return asked > 0 ? asked : 300;
}

// Bytes the allocator has handed out and not had back: unlike resident
// memory, this also falls when memory is freed.
qint64 heapBytes()
{
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

// The dialogs' start timers wait 150 ms each; the soak needn't.
class NoWaiting : public QObject
{
protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *form = event->type() == QEvent::Show ? qobject_cast<ui::Form *>(object) : nullptr;
        if (form && (form->objectName() == name::dlgWorking || form->objectName() == name::dlgFilter)) {
            if (auto *timer = form->findChild<QTimer *>(QString(name::EventStarter)))
                timer->start(0);
        }
        return false;
    }
};

void soak(benchmark::State &state, const QByteArray &contents)
{
    static QTemporaryDir dir;
    static int files = 0;
    const QString path = dir.filePath(QStringLiteral("soak%1.txt").arg(++files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        state.SkipWithError("can't write the soak's file");
        return;
    }
    file.close();
    // A run's progress dialog finds its status dialog by name: the idle one
    // of the other benchmarks steps aside meanwhile.
    DlgWorking *idle = idleDialog();
    idle->setObjectName(QStringLiteral("idle"));
    Quarvel *window = mainWindow();
    auto *box = window->findChild<QLineEdit *>(QString(name::txtFileName));
    auto *list = window->findChild<QListWidget *>(QString(name::lstSitesList));
    const QString before = box->text();
    NoWaiting noWaiting;
    qApp->installEventFilter(&noWaiting);
    for (auto _ : state) {
        shared() = SharedState{};
        list->clear();
        box->setText(path);
        const int last = runs(), first = qMax(1, last / 3);
        qint64 rss100 = 0, heap100 = 0, items100 = 0;
        for (int run = 1; run <= last; ++run) {
            window->btnStart_Click();
            if (run == first) {
                rss100 = residentBytes();
                heap100 = heapBytes();
                items100 = list->count();
            }
        }
        const qint64 rss300 = residentBytes(), heap300 = heapBytes();
        state.counters["mb_at_100"] = double(rss100) / 1e6;
        state.counters["mb_at_300"] = double(rss300) / 1e6;
        state.counters["rss_per_run"] = double(rss300 - rss100) / qMax(1, last - first);
        state.counters["heap_per_run"] = double(heap300 - heap100) / qMax(1, last - first);
        state.counters["items"] = double(list->count());
        if (list->count() > items100)
            state.counters["heap_per_item"] = double(heap300 - heap100) / double(list->count() - items100);
    }
    qApp->removeEventFilter(&noWaiting);
    shared() = SharedState{};
    list->clear();
    box->setText(before);
    QFile::remove(path);
    idle->setObjectName(QString::fromUtf8(name::dlgWorking));
}

void BM_SoakEmpty(benchmark::State &state)
{
    soak(state, QByteArray());
}

void BM_SoakSmall(benchmark::State &state)
{
    soak(state, QByteArray("see www.example.com now\n"));
}

} // namespace

BENCHMARK(BM_SoakEmpty)->Name("soak/empty")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_SoakSmall)->Name("soak/small")->Unit(benchmark::kSecond)->Iterations(1);
