#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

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
            const QRect screen = box->screen()->availableGeometry();
            fitted << (box->frameGeometry().width() <= screen.width() && box->frameGeometry().height() <= screen.height());
            box->accept();
        });
        timer_.start();
    }

    QStringList texts;
    QList<bool> fitted;   // each box fitted on its screen

private:
    QTimer timer_;
};

// Writes bytes into a file under dir and gives its path.
inline QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + '/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("can't write %s", qPrintable(path));
    return path;
}
