// Loads qtbase_ru from Qt's translation directory, whatever the system locale: the program speaks only Russian.
#include "qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

bool LoadQtRussianTexts(QCoreApplication& app) {
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ru"), directory) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    std::fprintf(stderr,
                 "array-demo: Qt's Russian texts (qtbase_ru) are missing from %s; install the package "
                 "qt6-translations-l10n, menus and dialogs stay in English until then\n",
                 qUtf8Printable(directory));
    return false;
}
