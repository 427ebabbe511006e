/*
 * Drives the folder picker as a user would and checks what it leaves in the main window's file
 * name box. One temporary tree and one main window serve the whole run: the tree is made once, and
 * before each test the current folder and the text are put back. Most picker tests hand a function
 * to browse(), which runs it while the modal picker is open; the function copies out what it sees,
 * and the comparisons follow once the picker has closed. The folder and file lists are also tested
 * on their own, without the picker.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "browse_dirs.h"
#include "dir_list.h"
#include "drive_list.h"
#include "file_list.h"
#include "gui_test_base.h"
#include "main_window.h"
#include "message_path.h"

using namespace ui;

namespace {

// The texts of the rows from top to bottom, so one comparison covers content, order and count.
QStringList names(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Looks a folder up by the full path kept in the item's user data, because the visible text is the
// bare name and can occur twice along the chain. Gives null when the folder isn't listed.
QListWidgetItem *folderItem(DirList *list, const QString &path)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == QDir::cleanPath(path))
            return list->item(i);
    return nullptr;
}

// The point is in viewport coordinates, which is why the mouse events below go to viewport() and
// not to the list itself.
QPoint centreOf(QListWidget *list, QListWidgetItem *item)
{
    return list->visualItemRect(item).center();
}

// A null item is ignored, so a failed lookup ends in a failed comparison later instead of a crash
// inside the picker. The case where nothing is selected uses this on purpose.
void clickItem(QListWidget *list, QListWidgetItem *item)
{
    if (item)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(list, item));
}

// QTest's double-click sends the double-click event alone; a real one comes
// after a click, and the item views ignore it otherwise.
void dblClickItem(QListWidget *list, QListWidgetItem *item)
{
    if (!item)
        return;
    // Worked out once, before the first click: opening a folder may refill the list, so the item
    // isn't touched again after this.
    const QPoint at = centreOf(list, item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// The next control that Tab moves to, as Qt looks for it.
QWidget *nextTabStop(QWidget *w)
{
    // Walks the focus chain, which is a ring, and skips whatever Tab would skip: widgets without
    // tab focus, hidden ones and disabled ones. Coming back to w means there is no other stop, and
    // the result is null.
    for (QWidget *next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(w->window()) && next->isEnabled())
            return next;
    return nullptr;
}

// Picks a drive the way the user does: the combo box raises activated.
void pickDrive(QComboBox *drives, const QString &name)
{
    // A name the combo box doesn't list is added first, so a test can offer any folder, even a
    // missing one, as a drive.
    int i = drives->findText(name);
    if (i < 0) {
        drives->addItem(name);
        i = drives->count() - 1;
    }
    // Setting the index from code doesn't raise activated, which Qt keeps for picks by the user,
    // so it is emitted by hand.
    drives->setCurrentIndex(i);
    emit drives->activated(i);
}

// The root of the volume that holds path, in native form. When the system reports no volume for
// the path, the file system's root stands in.
QString nativeRootOf(const QString &path)
{
    const QString root = QStorageInfo(path).rootPath();
    return QDir::toNativeSeparators(root.isEmpty() ? QDir::rootPath() : root);
}

} // namespace

// The tests share main_ and the folder tree, so a test that adds folders must remove them again:
// several others compare the complete listing of top_.
class TestBrowseDirs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir tmp_;
    QString top_;        // the temporary tree, as the process names its current folder
    QString savedCwd_;
    Quarvel *main_ = nullptr;
    QLineEdit *txt_ = nullptr;
    QPushButton *browse_ = nullptr;

    // An empty rel gives top_ with a separator at its end, which is the text expected when Select
    // is pressed with no file chosen.
    QString at(const QString &rel) const { return QDir::toNativeSeparators(top_ + u'/' + rel); }

    // Presses Browse with act queued to run inside the picker. Returns once the
    // picker is gone; if act left it open, it is closed here so no test hangs.
    bool browse(const std::function<void(BrowseDirs *)> &act)
    {
        // Stays false when no picker was found, so callers wrap the call in QVERIFY. A failed
        // QVERIFY inside act would only leave act, not the test, so act should copy values out and
        // let the caller compare them.
        bool ran = false;
        // Queued before the click, because click() comes back only after the picker has closed;
        // the timer fires in the picker's own event loop. That also keeps the captured locals
        // alive while act runs.
        QTimer::singleShot(0, main_, [&] {
            auto *dlg = qobject_cast<BrowseDirs *>(form(QString(name::BrowseDirs)));
            if (!dlg)
                return;
            ran = true;
            act(dlg);
            // act may already have closed the picker through Select, Cancel or a double-click, and
            // then it must not be unloaded again. The dialog object itself has to outlive act for
            // this check.
            if (!dlg->isUnloaded())
                dlg->unload();
        });
        browse_->click();
        return ran;
    }

    template <class T>
    static T *child(BrowseDirs *dlg, const char *name)
    {
        return dlg->findChild<T *>(QString::fromUtf8(name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        QDir root(tmp_.path());
        QVERIFY(root.mkpath(QStringLiteral("sub")));
        QVERIFY(root.mkpath(QStringLiteral("other")));
        // The names are chosen for the sorting checks: by character code "Beta.txt" would come
        // before "alpha.txt", since B is 66 and a is 97. The folder "sub" is likewise made before
        // "other", so creation order can't pass for name order.
        for (const char *name : {"alpha.txt", "Beta.txt", ".hidden", "sub/inner.txt", "other/b.txt"}) {
            QFile f(root.filePath(QString::fromUtf8(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        savedCwd_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(tmp_.path()));
        // Read back instead of taken from tmp_, because the system may name the same folder
        // differently, for example when the temporary path runs through a symbolic link.
        top_ = QDir::currentPath();

        main_ = new Quarvel;
        main_->show();
        txt_ = main_->findChild<QLineEdit *>(QString(name::txtFileName));
        browse_ = main_->findChild<QPushButton *>(QString(name::btnBrowse));
        QVERIFY(txt_ && browse_);
    }

    void cleanupTestCase()
    {
        delete main_;
        // Leaves the tree before tmp_ removes it, since some systems refuse to delete a process's
        // current folder.
        QDir::setCurrent(savedCwd_);
    }

    void init()
    {
        // Some tests end with the process in another folder or in a deleted one, so each test
        // starts by going back to top_.
        QVERIFY(QDir::setCurrent(top_));
        // A marker that no pick can produce: if it is still there, nothing was written to the box.
        txt_->setText(QStringLiteral("before"));
    }

    // The lists on their own, started at the current folder.
    void listsStartAtCurrentFolder()
    {
        DirList dirs;
        QCOMPARE(dirs.path(), QDir::toNativeSeparators(top_));
        QVERIFY(QDir(dirs.item(0)->data(Qt::UserRole).toString()).isRoot());
        QCOMPARE(dirs.currentItem(), folderItem(&dirs, top_));
        const int topRow = dirs.row(folderItem(&dirs, top_));
        // With top_ at /tmp/x the rows are /, tmp, x, other, sub: topRow is 2 and the count 5.
        QCOMPARE(dirs.count(), topRow + 3);   // then its two subfolders, in name order
        QCOMPARE(dirs.item(topRow + 1), folderItem(&dirs, top_ + "/other"));
        QCOMPARE(dirs.item(topRow + 2), folderItem(&dirs, top_ + "/sub"));
        // Each folder by its name alone: the root, then the chain down, then the subfolders.
        QStringList expected{QDir::toNativeSeparators(QDir::rootPath())};
        // The split drops the empty part before the leading slash, so /tmp/x gives tmp and x; the
        // root was put in separately above.
        expected << QDir::fromNativeSeparators(top_).split(u'/', Qt::SkipEmptyParts) << "other" << "sub";
        QCOMPARE(names(&dirs), expected);

        // Every file, hidden ones included, no folders, by name whatever the case.
        FileList files;
        QCOMPARE(files.path(), QDir::toNativeSeparators(top_));
        QCOMPARE(names(&files), (QStringList{".hidden", "alpha.txt", "Beta.txt"}));
        QCOMPARE(files.fileName(), QString());

        DriveList drives;
        QCOMPARE(drives.drive(), nativeRootOf(top_));
        QVERIFY(drives.findText(QDir::toNativeSeparators(QDir::rootPath())) >= 0);
    }

    // The names carry no indentation; it is painted instead, one step
    // further for each folder down the chain, and the subfolders one more.
    void foldersIndentedAsPainted()
    {
        DirList dirs;
        dirs.resize(400, 600);
        dirs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dirs));
        const QImage shown = dirs.viewport()->grab().toImage();
        // Where a row's icon or highlight begins: the first column unlike the viewport's left edge.
        const auto inkFrom = [&](int row) {
            // Scans column by column from the left and compares each pixel with the one at the
            // viewport's left edge on the same line. A row that looks the same all the way across
            // gives -1.
            const QRect r = dirs.visualItemRect(dirs.item(row));
            for (int x = r.left(); x < r.right(); ++x) {
                for (int y = r.top(); y <= r.bottom(); ++y) {
                    if (shown.pixel(x, y) != shown.pixel(0, y))
                        return x;
                }
            }
            return -1;
        };
        const int topRow = dirs.row(folderItem(&dirs, top_));
        QVERIFY(inkFrom(0) >= 0);
        for (int row = 1; row <= topRow; ++row)
            QVERIFY2(inkFrom(row) > inkFrom(row - 1), qPrintable(dirs.item(row)->text()));
        QVERIFY(inkFrom(topRow + 1) > inkFrom(topRow));
        // Both subfolders sit at the same depth, so their indentation must be equal.
        QCOMPARE(inkFrom(topRow + 2), inkFrom(topRow + 1));
    }

    // A failed setPath must change nothing: path and rows stay, Change isn't raised, and failed
    // comes exactly once with the path as it was passed and the reason. The file list is held to
    // the same rule.
    void setPathToMissingFolderFails()
    {
        const QString missing = top_ + "/nope";
        DirList dirs;
        QSignalSpy changed(&dirs, &DirList::Change);
        QSignalSpy failed(&dirs, &DirList::failed);
        dirs.setPath(missing);
        QCOMPARE(dirs.path(), QDir::toNativeSeparators(top_));
        QVERIFY(folderItem(&dirs, top_ + "/sub"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.value(0).value(0).toString(), missing);
        QCOMPARE(failed.value(0).value(1).value<FolderProblem>(), FolderProblem::Missing);

        FileList files;
        QSignalSpy filesFailed(&files, &FileList::failed);
        files.setPath(missing);
        QCOMPARE(files.path(), QDir::toNativeSeparators(top_));
        QCOMPARE(files.count(), 3);
        QCOMPARE(filesFailed.count(), 1);
        QCOMPARE(filesFailed.at(0).at(0).toString(), missing);
        QCOMPARE(filesFailed.at(0).at(1).value<FolderProblem>(), FolderProblem::Missing);
    }

    void design()
    {
        QString caption;
        QWidget *focus = nullptr;
        QList<QWidget *> chain;
        bool anyDefault = false;
        QVERIFY(browse([&](BrowseDirs *dlg) {
            caption = dlg->windowTitle();
            focus = dlg->focusWidget();
            for (const char *control : {name::dirBrowseDirs, name::btnSelect, name::btnCancel, name::driveBrowseDrives, name::lstFiles})
                chain << child<QWidget>(dlg, control);
            // A default button, or an auto-default one in a dialog, can take the Enter key, which
            // the lists need for opening a folder or picking a file.
            for (auto *b : dlg->findChildren<QPushButton *>())
                anyDefault |= b->isDefault() || b->autoDefault();
            // Checks each neighbouring pair of the expected order. The null test comes first, so a
            // control that wasn't found counts as out of order and isn't followed.
            bool ordered = true;
            for (int i = 0; i + 1 < chain.size(); ++i)
                ordered &= chain[i] && nextTabStop(chain[i]) == chain[i + 1];
            // An empty chain carries the failure out of the function, where QVERIFY2 can report
            // it.
            if (!ordered)
                chain.clear();
        }));
        QCOMPARE(caption, QStringLiteral("SeLecT dirREtorY"));
        QVERIFY2(!chain.isEmpty(), "tab order");
        // The picker has closed by now; these pointers are only compared, never followed.
        QCOMPARE(focus, chain.first());
        QVERIFY(!anyDefault);
    }

    void designTable_data()
    {
        QTest::addColumn<DesignRow>("row");
        // The row's name doubles as the control's object name. No enclosing frame is given, so
        // each control must be a direct child of the dialog. The caption is compared only for the
        // buttons; the lists have none.
        const auto row = [](const char *name, const char *kind, QRect twips, const char *caption = "") {
            QTest::newRow(name) << DesignRow{name, kind, twips, caption};
        };
        row(name::dirBrowseDirs, "ui::DirList", {0, 120, 3315, 3405});
        row(name::btnSelect, "QPushButton", {3390, 3555, 975, 375}, "&Select");
        row(name::btnCancel, "QPushButton", {4740, 3555, 975, 375}, "&Cancel");
        row(name::driveBrowseDrives, "ui::DriveList", {0, 3585, 3345, 315});
        row(name::lstFiles, "ui::FileList", {3375, 120, 2325, 3375});
    }

    void designTable()
    {
        QFETCH(DesignRow, row);
        // Built directly and never shown, since the geometry is already set by the constructor.
        BrowseDirs dialog;
        checkDesignRow(&dialog, row);
    }

    void pick_data()
    {
        QTest::addColumn<QString>("folder");   // empty: where the picker opens
        QTest::addColumn<QString>("file");     // empty: select nothing
        QTest::addColumn<QString>("how");      // "select", "double-click", or "Enter" after typing the name
        QTest::addColumn<QString>("expected");

        const QString sep = QDir::separator();
        QTest::newRow("select") << QString() << "alpha.txt" << "select" << at("alpha.txt");
        QTest::newRow("double-click same file") << QString() << "alpha.txt" << "double-click" << at("alpha.txt");
        QTest::newRow("Enter on same file") << QString() << "alpha.txt" << "Enter" << at("alpha.txt");
        QTest::newRow("Enter on another") << QString() << "Beta.txt" << "Enter" << at("Beta.txt");
        QTest::newRow("hidden file") << QString() << ".hidden" << "double-click" << at(".hidden");
        // With no file chosen the result is the folder, a separator and an empty name, so the text
        // ends in the separator.
        QTest::newRow("nothing selected") << QString() << QString() << "select" << at("") ;
        QTest::newRow("subfolder") << top_ + "/sub" << "inner.txt" << "select" << at("sub") + sep + "inner.txt";
    }

    void pick()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, how);
        QFETCH(QString, expected);

        QPointer<BrowseDirs> picker;
        QVERIFY(browse([&](BrowseDirs *dlg) {
            picker = dlg;
            auto *files = child<FileList>(dlg, name::lstFiles);
            // Only the folder list is told to move; the file list has to follow by itself for the
            // lookup below to find anything.
            if (!folder.isEmpty())
                child<DirList>(dlg, name::dirBrowseDirs)->setPath(folder);
            // Looked up after the folder change, because the rows belong to the folder shown at
            // that moment.
            const auto found = files->findItems(file, Qt::MatchExactly);
            QListWidgetItem *item = file.isEmpty() || found.isEmpty() ? nullptr : found.first();
            if (how == "double-click") {
                dblClickItem(files, item);
            } else if (how == "Enter") {
                QTest::keyClicks(files, file);   // typed: the cursor goes to it, nothing is picked yet
                // Enter is sent only if typing really reached the wanted file. Otherwise nothing
                // is picked, browse() closes the picker and the text stays "before", which fails
                // the comparison.
                if (files->currentItem() == item)
                    QTest::keyClick(files, Qt::Key_Return);
            } else {
                clickItem(files, item);
                QTest::mouseClick(child<QPushButton>(dlg, name::btnSelect), Qt::LeftButton);
            }
        }));
        QCOMPARE(txt_->text(), expected);
        // The dialog may be deleted a little after it closes, so this waits with events running
        // until the guarded pointer turns null.
        QTRY_VERIFY(!picker);
    }

    // Nothing is trimmed: the root folder already ends in a separator.
    void pickInRootFolder()
    {
        QString name;
        QVERIFY(browse([&](BrowseDirs *dlg) {
            auto *dirs = child<DirList>(dlg, name::dirBrowseDirs);
            dblClickItem(dirs, dirs->item(0));   // the root, at the top of the chain
            auto *files = child<FileList>(dlg, name::lstFiles);
            // The root folder may hold no files. Then nothing is selected and name stays empty,
            // which the expected text allows for.
            if (files->count() > 0) {
                name = files->item(0)->text();
                clickItem(files, files->item(0));
            }
            QTest::mouseClick(child<QPushButton>(dlg, name::btnSelect), Qt::LeftButton);
        }));
        const QString root = QDir::toNativeSeparators(QDir::rootPath());
        // On Unix this makes two slashes in a row: a file named x in the root gives //x, and no
        // file at all gives //.
        QCOMPARE(txt_->text(), root + QDir::separator() + name);
    }

    void leaveText_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close box") << true;
    }

    void leaveText()
    {
        QFETCH(bool, closeBox);
        QPointer<BrowseDirs> picker;
        QVERIFY(browse([&](BrowseDirs *dlg) {
            picker = dlg;
            auto *files = child<FileList>(dlg, name::lstFiles);
            // A file is selected first, so that a picker which wrongly accepted on closing would
            // change the text.
            clickItem(files, files->findItems("alpha.txt", Qt::MatchExactly).value(0));
            if (closeBox)
                dlg->close();
            else
                QTest::mouseClick(child<QPushButton>(dlg, name::btnCancel), Qt::LeftButton);
        }));
        QTRY_VERIFY(!picker);
        QCOMPARE(txt_->text(), QStringLiteral("before"));
    }

    void listsFollow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("expectedFiles");   // empty: not checked

        QTest::newRow("folder double-clicked") << "dblclick" << top_ + "/sub" << QStringList{"inner.txt"};
        QTest::newRow("folder typed, opened by Enter") << "enter" << top_ + "/other" << QStringList{"b.txt"};
        // The temporary tree's parent holds whatever the system keeps there, so only the paths are
        // compared for this row.
        QTest::newRow("parent double-clicked") << "dblclick" << QFileInfo(top_).absolutePath() << QStringList{};
        // Another drive than the one shown; any folder serves as its root.
        QTest::newRow("drive change") << "drive" << top_ + "/other" << QStringList{"b.txt"};
    }

    void listsFollow()
    {
        QFETCH(QString, how);
        QFETCH(QString, target);
        QFETCH(QStringList, expectedFiles);

        QString dirPath, filePath;
        QStringList fileNames;
        QVERIFY(browse([&](BrowseDirs *dlg) {
            auto *dirs = child<DirList>(dlg, name::dirBrowseDirs);
            auto *files = child<FileList>(dlg, name::lstFiles);
            // Unused for the drive row, which goes through the combo box instead.
            QListWidgetItem *item = folderItem(dirs, target);
            if (how == "dblclick") {
                dblClickItem(dirs, item);
            } else if (how == "enter") {
                QTest::keyClicks(dirs, QFileInfo(target).fileName());   // found by its name as typed
                QTest::keyClick(dirs, Qt::Key_Return);
            } else {
                pickDrive(child<QComboBox>(dlg, name::driveBrowseDrives), QDir::toNativeSeparators(target));
            }
            // Read while the picker is still open; browse() closes it as soon as this function
            // ends.
            dirPath = dirs->path();
            filePath = files->path();
            fileNames = names(files);
        }));
        QCOMPARE(dirPath, QDir::toNativeSeparators(QDir::cleanPath(target)));
        QCOMPARE(filePath, dirPath);
        if (!expectedFiles.isEmpty())
            QCOMPARE(fileNames, expectedFiles);
    }

    // The combo box reports a pick of the entry already shown too; that is
    // no drive change, so the lists stay in their folder.
    void sameDriveKeepsFolder()
    {
        QString dirPath, filePath;
        // Starts at a value no count can have, so 0 afterwards means it was really measured.
        int changes = -1;
        QVERIFY(browse([&](BrowseDirs *dlg) {
            auto *dirs = child<DirList>(dlg, name::dirBrowseDirs);
            // Moves away from the starting folder first; otherwise a jump back to the drive's root
            // or current folder could go unnoticed.
            dblClickItem(dirs, folderItem(dirs, top_ + "/sub"));
            // Attached after the double-click, so the change made by that step isn't counted.
            QSignalSpy changed(dirs, &DirList::Change);
            auto *drives = child<QComboBox>(dlg, name::driveBrowseDrives);
            pickDrive(drives, drives->currentText());
            changes = changed.count();
            dirPath = dirs->path();
            filePath = child<FileList>(dlg, name::lstFiles)->path();
        }));
        QCOMPARE(changes, 0);
        QCOMPARE(dirPath, at("sub"));
        QCOMPARE(filePath, dirPath);
    }

    void secondBrowseStartsAtCurrentFolder()
    {
        // The first visit ends in another folder with a successful pick. That must neither move
        // the process's current folder nor be remembered, so the second picker opens at top_
        // again.
        QVERIFY(browse([&](BrowseDirs *dlg) {
            auto *dirs = child<DirList>(dlg, name::dirBrowseDirs);
            auto *files = child<FileList>(dlg, name::lstFiles);
            dblClickItem(dirs, folderItem(dirs, top_ + "/sub"));
            dblClickItem(files, files->findItems("inner.txt", Qt::MatchExactly).value(0));
        }));
        QCOMPARE(txt_->text(), at("sub") + QDir::separator() + "inner.txt");
        QCOMPARE(QDir::currentPath(), top_);

        QString dirPath, filePath, drive;
        QVERIFY(browse([&](BrowseDirs *dlg) {
            dirPath = child<DirList>(dlg, name::dirBrowseDirs)->path();
            filePath = child<FileList>(dlg, name::lstFiles)->path();
            drive = child<DriveList>(dlg, name::driveBrowseDrives)->drive();
            QTest::mouseClick(child<QPushButton>(dlg, name::btnCancel), Qt::LeftButton);
        }));
        QCOMPARE(dirPath, QDir::toNativeSeparators(top_));
        QCOMPARE(filePath, dirPath);
        QCOMPARE(drive, nativeRootOf(top_));
    }

    // When the system can't give the current folder, the picker opens in the
    // home folder, else in the root, instead of climbing an empty path for ever.
    void lostCurrentFolder_data()
    {
        QTest::addColumn<bool>("tooLong");    // else the folder was deleted
        QTest::addColumn<bool>("haveHome");
        QTest::newRow("deleted, home folder") << false << true;
        QTest::newRow("deleted, no home folder") << false << false;
        QTest::newRow("path too long, home folder") << true << true;
    }

    void lostCurrentFolder()
    {
#ifndef Q_OS_UNIX
        QSKIP("a current folder that is gone is a Unix matter here");
#else
        QFETCH(bool, tooLong);
        QFETCH(bool, haveHome);
        // The second name is never created, so HOME then points nowhere and the picker has to fall
        // back to the root.
        const QString home = top_ + (haveHome ? "/other" : "/no-such-home");
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home));
        // Runs on every way out, including a failed check, so later tests don't inherit the
        // changed HOME.
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", savedHome); });

        // A path too long is made with relative steps, as Qt would need the
        // very path that the system won't give.
        const QByteArray name(200, 'd');
        // Counts the folders entered so far, so the clean-up climbs out of and removes just as
        // many, even when the loop below stops halfway.
        int depth = 0;
        const auto cleanUp = qScopeGuard([&] {
            for (; depth > 0; --depth) {
                if (chdir("..") != 0 || rmdir(name.constData()) != 0)
                    qWarning("can't remove a test folder");
            }
        });
        QVERIFY(QDir::setCurrent(top_));
        if (tooLong) {
            // 25 names of 200 characters, each with its separator, come to 5025 characters, beyond
            // the 4096 that Linux allows for a path.
            for (; depth < 25; ++depth)
                QVERIFY(mkdir(name.constData(), 0700) == 0 && chdir(name.constData()) == 0);
        } else {
            QVERIFY(mkdir("gone", 0700) == 0 && chdir("gone") == 0);
            // Unix lets a folder be removed while a process stands in it; the process then has a
            // current folder without a name. The next init() leads out of it.
            QVERIFY(rmdir(qPrintable(top_ + "/gone")) == 0);
        }
        // Makes sure the situation really came about; without it the checks below would test an
        // ordinary start.
        QCOMPARE(QDir::currentPath(), QString());

        const QString expected = QDir::toNativeSeparators(haveHome ? home : QDir::rootPath());
        QString dirPath, filePath, drive, firstFolder;
        QStringList fileNames;
        QVERIFY(browse([&](BrowseDirs *dlg) {
            auto *dirs = child<DirList>(dlg, name::dirBrowseDirs);
            auto *files = child<FileList>(dlg, name::lstFiles);
            dirPath = dirs->path();
            firstFolder = dirs->item(0)->text();
            filePath = files->path();
            fileNames = names(files);
            drive = child<DriveList>(dlg, name::driveBrowseDrives)->drive();
        }));
        QCOMPARE(dirPath, expected);
        // The chain must still begin at the root, whichever folder the picker fell back to.
        QCOMPARE(firstFolder, QDir::toNativeSeparators(QDir::rootPath()));
        QCOMPARE(filePath, expected);
        if (haveHome)
            QCOMPARE(fileNames, QStringList{"b.txt"});
        QCOMPARE(drive, nativeRootOf(expected));
#endif
    }

    // Started in a folder whose name isn't valid UTF-8, beside a folder
    // named as Qt decodes that name: the picker opens in the home folder and
    // says so, never in the other folder.
    void startFolderNotUtf8()
    {
#ifndef Q_OS_UNIX
        QSKIP("names as bytes are a Unix matter here");
#else
        const QString home = top_ + "/other";
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home));
        // The byte e9 opens a three-byte sequence in UTF-8, and here nothing follows it, so the
        // name can't be decoded. Qt puts U+FFFD in its place, which is exactly the name of the
        // second folder.
        const QByteArray bad = QFile::encodeName(top_) + "/caf\xe9";
        const QString lookalike = top_ + "/caf\uFFFD";
        QVERIFY(mkdir(bad.constData(), 0700) == 0);
        QVERIFY(QDir().mkdir(lookalike));
        // The process steps back to top_ before the two folders are removed, and HOME is restored
        // as well.
        const auto cleanUp = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            QDir::setCurrent(top_);
            rmdir(bad.constData());
            QDir().rmdir(lookalike);
        });
        QVERIFY(chdir(bad.constData()) == 0);
        QCOMPARE(QDir::currentPath(), lookalike);   // what Qt makes of it

        // The message may come up after the function has started, so the function waits up to five
        // seconds for the catcher to record it before the picker is closed.
        MessageCatcher catcher;
        QString dirPath, filePath;
        QVERIFY(browse([&](BrowseDirs *dlg) {
            dirPath = child<DirList>(dlg, name::dirBrowseDirs)->path();
            filePath = child<FileList>(dlg, name::lstFiles)->path();
            (void)QTest::qWaitFor([&] { return !catcher.texts.isEmpty(); }, 5000);
        }));
        QCOMPARE(dirPath, QDir::toNativeSeparators(home));
        QCOMPARE(filePath, dirPath);
        QCOMPARE(catcher.texts, QStringList{QString("The folder Quarvel was started in has a name that isn't valid "
                                                    "UTF-8, so Quarvel can't name it. The lists show %1 instead.")
                                                .arg(messagePath(QDir::toNativeSeparators(home)))});
#endif
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("folderName");
        QTest::newRow("folder removed meanwhile") << "removed" << "gone";
        QTest::newRow("folder without permissions") << "locked" << "locked";
        QTest::newRow("drive that can't be read") << "drive" << "no-such-drive";
        // Such a long name puts the size of the message box to the test: the box must still fit on
        // its screen.
        QTest::newRow("drive named by 5000 characters") << "drive" << QString(5000, u'n');
    }

    void unreadable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, folderName);
        const QString folder = top_ + u'/' + folderName;
        if (kind == "locked") {
#ifdef Q_OS_UNIX
            // The superuser can read a folder whatever its permissions say, so the locked row
            // couldn't fail as it should.
            if (geteuid() == 0)
                QSKIP("root reads every folder");
#else
            QSKIP("permissions are a Unix matter here");
#endif
        }
        // The drive rows need a folder that doesn't exist, so nothing is made for them.
        if (kind != "drive")
            QVERIFY(QDir().mkdir(folder));
        if (kind == "locked")
            QVERIFY(QFile::setPermissions(folder, {}));
        // Gives the locked folder its permissions back and removes it. In the rows where there is
        // no folder left, both calls fail and their results are ignored.
        const auto cleanUp = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir().rmdir(folder);
        });

        MessageCatcher catcher;
        QString dirPath, filePath, drive;
        QStringList fileNames;
        QVERIFY(browse([&](BrowseDirs *dlg) {
            auto *dirs = child<DirList>(dlg, name::dirBrowseDirs);
            auto *files = child<FileList>(dlg, name::lstFiles);
            if (kind == "drive") {
                pickDrive(child<QComboBox>(dlg, name::driveBrowseDrives), QDir::toNativeSeparators(folder));
            } else {
                // Found before the folder is deleted: the list still shows the row, and the
                // double-click then opens something that is gone.
                QListWidgetItem *item = folderItem(dirs, folder);
                if (kind == "removed")
                    QDir().rmdir(folder);
                dblClickItem(dirs, item);
            }
            dirPath = dirs->path();
            filePath = files->path();
            fileNames = names(files);
            drive = child<DriveList>(dlg, name::driveBrowseDrives)->drive();
        }));
        // One failure must give one message, although the folder list and the file list both
        // depend on the same folder.
        QCOMPARE(catcher.texts.size(), 1);
        QCOMPARE(catcher.fitted, QList<bool>{true});
        const QString message = catcher.texts.first();
        QVERIFY2(message.contains(messagePath(QDir::toNativeSeparators(folder))), qPrintable(message));
        QVERIFY2(message.contains("can't be read: "), qPrintable(message));
        // After the message everything stands as before. For the drive rows this means the combo
        // box, which pickDrive had set to the unreadable entry, must show the earlier drive again.
        QCOMPARE(dirPath, QDir::toNativeSeparators(top_));
        QCOMPARE(filePath, dirPath);
        QCOMPARE(fileNames, (QStringList{".hidden", "alpha.txt", "Beta.txt"}));
        QCOMPARE(drive, nativeRootOf(top_));
    }
};

QTEST_MAIN(TestBrowseDirs)
#include "test_browse_dirs.moc"
