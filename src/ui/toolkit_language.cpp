#include "toolkit_language.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace ui {

void useToolkitLanguage()
{
    static QPointer<QTranslator> installed;
    delete installed.data();   // also takes it out of the application

    // The windows are laid out by the design, left to right, whatever the
    // language: a translation for a right-to-left language would otherwise
    // mirror the captions' alignment.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);

    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;   // none for this language: Qt's words as they are
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

} // namespace ui
