// Qt's file dialog takes its sizes and dates from the system's locale and names folders in English whatever the
// translation; a proxy over its list says them in Russian, and the columns widen to their contents once a folder is read.
#include "file_dialogs.h"

#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace {

// The dialog's columns: name, size, type, date modified.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

class RussianFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || index.column() == 0) return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case kSizeColumn: return info.isDir() ? QString() : RussianFileSize(info.size());
        case kTypeColumn:
            if (info.isDir()) return QStringLiteral("Папка");
            break;
        case kDateColumn: return QLocale(QLocale::Russian, QLocale::Russia).toString(info.lastModified(), QLocale::ShortFormat);
        default: break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Once a folder is read, its list shows every column whole.
void WidenColumnsWhenRead(QFileDialog& dialog) {
    auto* files = dialog.findChild<QFileSystemModel*>();
    auto* details = dialog.findChild<QTreeView*>();
    if (files == nullptr || details == nullptr) return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
        for (int c = 0; c < details->header()->count(); ++c) details->resizeColumnToContents(c);
    });
}

// The places on the left ("Компьютер", home) as wide as their names once the dialog is shown in its type.
class WideSidebar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* sidebar = static_cast<QWidget*>(watched)->findChild<QListView*>(QStringLiteral("sidebar"));
        if (sidebar == nullptr) return false;
        const int needed = static_cast<QAbstractItemView*>(sidebar)->sizeHintForColumn(0) + 2 * sidebar->frameWidth() +
                           sidebar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sidebar);
        sidebar->setMinimumWidth(std::max(sidebar->minimumWidth(), needed));
        return false;
    }
};

QString Word(qint64 n, const char* one, const char* few, const char* many) {
    const qint64 last = n % 10;
    const qint64 lastTwo = n % 100;
    if (last == 1 && lastTwo != 11) return QString::fromUtf8(one);
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return QString::fromUtf8(few);
    return QString::fromUtf8(many);
}

}  // namespace

QString RussianFileSize(qint64 bytes) {
    if (bytes < 1024) return QStringLiteral("%1 %2").arg(bytes).arg(Word(bytes, "байт", "байта", "байт"));
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const char* units[] = {"КБ", "МБ", "ГБ", "ТБ"};
    double size = static_cast<double>(bytes) / 1024;
    int unit = 0;
    while (size >= 1024 && unit < 3) {
        size /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(russian.toString(size, 'f', size < 10 ? 1 : 0), QString::fromUtf8(units[unit]));
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode,
                                            const QString& filters, const QString& suggested) {
    auto dialog = std::make_unique<QFileDialog>(parent, title, suggested, filters);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setProxyModel(new RussianFileColumns(dialog.get()));
    WidenColumnsWhenRead(*dialog);
    dialog->installEventFilter(new WideSidebar(dialog.get()));
    return dialog;
}

QString AskOpenPath(QWidget* parent, const QString& title, const QString& filters) {
    const auto dialog = MakeFileDialog(parent, title, QFileDialog::AcceptOpen, filters);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    return dialog->selectedFiles().front();
}

QString AskSavePath(QWidget* parent, const QString& title, const QString& suggested, const QString& filters,
                    QString* chosenFilter) {
    const auto dialog = MakeFileDialog(parent, title, QFileDialog::AcceptSave, filters, suggested);
    if (chosenFilter != nullptr && !chosenFilter->isEmpty()) dialog->selectNameFilter(*chosenFilter);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    if (chosenFilter != nullptr) *chosenFilter = dialog->selectedNameFilter();
    return dialog->selectedFiles().front();
}
