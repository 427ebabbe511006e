#include "file_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "folder_access.h"

namespace ui {

namespace {

// The file a drop names, and whether its name was valid UTF-8.
struct Dropped
{
    QString path;   // empty: none
    bool notUtf8 = false;
};

Dropped firstLocalFile(const QMimeData *data)
{
    if (!data)
        return {};
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // The name's own bytes are what the address holds, its %XX undone.
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (url.host().isEmpty() && notUtf8(path, bytes))
            return {path, true};
        const QFileInfo info(path);
        if (info.exists() && !info.isDir())
            return {info.filePath(), false};
    }
    return {};
}

class FileDrops : public QObject
{
public:
    FileDrops(QWidget *window, std::function<void(const QString &)> onFile,
              std::function<void(const QString &)> onNotUtf8)
        : QObject(window), onFile_(std::move(onFile)), onNotUtf8_(std::move(onNotUtf8))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (firstLocalFile(drag->mimeData()).path.isEmpty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const Dropped file = firstLocalFile(drop->mimeData());
            if (file.path.isEmpty()) {
                drop->ignore();
            } else {
                drop->acceptProposedAction();
                (file.notUtf8 ? onNotUtf8_ : onFile_)(file.path);
            }
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const QString &)> onFile_;
    std::function<void(const QString &)> onNotUtf8_;
};

} // namespace

void acceptFileDrops(QWidget *window, std::function<void(const QString &path)> onFile,
                     std::function<void(const QString &path)> onNotUtf8)
{
    // A control that takes drops itself (a text box would type a dropped
    // file's address into itself) would keep them from the window.
    for (QWidget *control : window->findChildren<QWidget *>())
        control->setAcceptDrops(false);
    window->setAcceptDrops(true);
    window->installEventFilter(new FileDrops(window, std::move(onFile), std::move(onNotUtf8)));
}

} // namespace ui
