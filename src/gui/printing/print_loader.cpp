// Loads the printing module once and keeps it loaded: its printer and dialog classes stay in use across prints.
#include "print_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

QString PrintModulePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libarraydemo-print.so"));
}

std::optional<QString> PrintThroughModule(QWidget* parent, const PrintJob& job, const QString& modulePath) {
    QLibrary module(modulePath);
    const auto entry = reinterpret_cast<PrintEntry>(module.resolve(kPrintEntryName));
    if (entry == nullptr) return module.errorString();
    entry(parent, job);
    return std::nullopt;
}
