#pragma once

// A stand-in for the desktop's opener: an xdg-open put first on PATH that
// writes down the arguments and the environment it was given, then exits
// with the status it was made with. Or, made Missing, no opener at all.

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

class FakeOpener
{
public:
    static constexpr int Missing = -1;

    explicit FakeOpener(int status = 0) : path_(qgetenv("PATH"))
    {
        if (status != Missing) {
            QFile script(dir_.filePath(QStringLiteral("xdg-open")));
            if (!dir_.isValid() || !script.open(QIODevice::WriteOnly))
                qFatal("the stand-in opener can't be written");
            script.write(QStringLiteral("#!/bin/sh\n"
                                        "env > '%1/environment'\n"
                                        "{ echo $#; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '%1/args.part'\n"
                                        "mv '%1/args.part' '%1/arguments'\n"
                                        "exit %2\n")
                             .arg(dir_.path())
                             .arg(status)
                             .toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Missing: the folder of no opener is all there is to search.
        qputenv("PATH", QFile::encodeName(dir_.path()) + (status == Missing ? QByteArray() : ':' + path_));
        qunsetenv("BROWSER");
    }

    ~FakeOpener() { qputenv("PATH", path_); }

    // What the opener was given, once it has run: the number of arguments,
    // then each; empty if it did not run within the time.
    QStringList arguments(int waitMs = 10'000) const
    {
        QElapsedTimer waited;
        waited.start();
        const QString file = dir_.filePath(QStringLiteral("arguments"));
        while (!QFile::exists(file) && waited.elapsed() < waitMs)
            QTest::qWait(20);
        QFile record(file);
        if (!record.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QByteArray environment() const
    {
        QFile record(dir_.filePath(QStringLiteral("environment")));
        return record.open(QIODevice::ReadOnly) ? record.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QByteArray path_;
};
