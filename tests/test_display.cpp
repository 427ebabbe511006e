// Whether a WAYLAND_DISPLAY socket is taken for a compositor: only when what
// listens on it answers a sync request as one. Each case listens on a socket
// of its own and behaves as the row says.
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "display.h"

namespace {

enum class Listener { Compositor, ClosesAtOnce, SaysOtherThings, Silent, None };

// Listens on path and serves one connection as `how` says; nothing for None.
class FakeDisplay
{
public:
    FakeDisplay(const QByteArray &path, Listener how) : how_(how)
    {
        if (how == Listener::None)
            return;
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd_, 1) != 0)
            qFatal("can't listen on %s", path.constData());
        server_ = std::thread([this] { serve(); });
    }

    ~FakeDisplay()
    {
        if (server_.joinable())
            server_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    void serve()
    {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0)
            return;
        uint32_t request[3] = {};
        switch (how_) {
        case Listener::Compositor:
            // wl_display.sync(new callback 2): the callback's done, then the
            // display's delete_id, as a compositor sends them.
            if (::recv(client, request, sizeof request, MSG_WAITALL) == ssize_t(sizeof request)) {
                const uint32_t answer[6] = {request[2], 12u << 16, 7, 1, (12u << 16) | 1, request[2]};
                ::send(client, answer, sizeof answer, MSG_NOSIGNAL);
            }
            break;
        case Listener::SaysOtherThings: {
            // An X server's refusal of a client that isn't one.
            const char refusal[8] = {0, 22, 11, 0, 0, 0, 6, 0};
            ::send(client, refusal, sizeof refusal, MSG_NOSIGNAL);
            ::recv(client, request, sizeof request, 0);
            break;
        }
        case Listener::Silent:
            // Reads, and never answers: the check gives up after its wait
            // and closes its end.
            ::recv(client, request, sizeof request, MSG_WAITALL);
            ::recv(client, request, sizeof request, 0);
            break;
        case Listener::ClosesAtOnce:
        case Listener::None:
            break;
        }
        ::close(client);
    }

    Listener how_;
    int fd_ = -1;
    std::thread server_;
};

} // namespace

class TestDisplay : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_SOCKET");
        qputenv("QT_QPA_PLATFORM", "wayland");
    }

    void waylandSocket_data()
    {
        QTest::addColumn<Listener>("listener");
        QTest::addColumn<QString>("problem");   // what the one phrase says, or empty
        QTest::newRow("a compositor") << Listener::Compositor << QString();
        QTest::newRow("closes at once") << Listener::ClosesAtOnce << QStringLiteral("is no Wayland compositor");
        QTest::newRow("says other things") << Listener::SaysOtherThings
                                           << QStringLiteral("is no Wayland compositor");
        QTest::newRow("never answers") << Listener::Silent << QStringLiteral("is no Wayland compositor");
        QTest::newRow("nothing listens") << Listener::None << QStringLiteral("could not be reached");
    }

    void waylandSocket()
    {
        QFETCH(Listener, listener);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("wayland-test")));
        qputenv("WAYLAND_DISPLAY", path);
        FakeDisplay display(path, listener);

        const ui::DisplayChoice choice = ui::chooseDisplay();
        if (problem.isEmpty()) {
            QVERIFY2(choice.problems.isEmpty(), qPrintable(choice.problems.join(u'|')));
        } else {
            QCOMPARE(choice.problems.size(), 1);
            QVERIFY2(choice.problems.first().contains(problem), qPrintable(choice.problems.first()));
            QVERIFY2(choice.problems.first().contains(QString::fromLocal8Bit(path)), qPrintable(choice.problems.first()));
        }
    }
};

QTEST_APPLESS_MAIN(TestDisplay)
#include "test_display.moc"
