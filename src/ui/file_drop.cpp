#include "file_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace ui {

namespace {

QString firstLocalFile(const QMimeData *data)
{
    if (!data)
        return {};
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.exists() && !info.isDir())
            return info.filePath();
    }
    return {};
}

class FileDrops : public QObject
{
public:
    FileDrops(QWidget *window, std::function<void(const QString &)> onFile)
        : QObject(window), onFile_(std::move(onFile))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (firstLocalFile(drag->mimeData()).isEmpty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QString path = firstLocalFile(drop->mimeData());
            if (path.isEmpty()) {
                drop->ignore();
            } else {
                drop->acceptProposedAction();
                onFile_(path);
            }
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const QString &)> onFile_;
};

} // namespace

void acceptFileDrops(QWidget *window, std::function<void(const QString &path)> onFile)
{
    // A control that takes drops itself (a text box would type a dropped
    // file's address into itself) would keep them from the window.
    for (QWidget *control : window->findChildren<QWidget *>())
        control->setAcceptDrops(false);
    window->setAcceptDrops(true);
    window->installEventFilter(new FileDrops(window, std::move(onFile)));
}

} // namespace ui
