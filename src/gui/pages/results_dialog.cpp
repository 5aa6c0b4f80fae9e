// The list is read from the results folder each time the dialog opens; a damaged file costs only its own line.
#include "results_dialog.h"

#include "guarded.h"
#include "safe_file.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <sstream>

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString StepsText(const std::vector<int>& steps) {
    QStringList list;
    for (int step : steps) list << QString::number(step);
    return list.join(QStringLiteral(", "));
}

// "старое значение — 3, соседний элемент — 1": the kinds of the first answers that were wrong.
QString KindsText(const AttemptSummary& summary) {
    QStringList kinds;
    for (int k = 0; k < kMistakeKindCount; ++k) {
        const int count = summary.byKind[static_cast<std::size_t>(k)];
        if (count > 0) kinds << QStringLiteral("%1 — %2").arg(Text(std::string(KindName(static_cast<MistakeKind>(k))))).arg(count);
    }
    return kinds.join(QStringLiteral(", "));
}

enum Column { kPupil, kTask, kStart, kTime, kRight, kWrong, kSteps, kFinished, kColumns };

}  // namespace

ResultsDialog::ResultsDialog(const QString& folder, QWidget* parent)
    : QDialog(parent),
      folder_(folder),
      where_(new QLabel(this)),
      problems_(new QLabel(this)),
      list_(new QTreeWidget(this)),
      export_(new QPushButton(QStringLiteral("Сохранить таблицу…"), this)) {
    setWindowTitle(QStringLiteral("Результаты"));
    where_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    where_->setWordWrap(true);
    problems_->setObjectName(QStringLiteral("resultsProblems"));
    problems_->setWordWrap(true);
    problems_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A note in light yellow, in a palette rather than a style sheet, so it keeps the dialog's (zoomed) type.
    QPalette note = problems_->palette();
    note.setColor(QPalette::Window, QColor(0xFF, 0xF6, 0xC8));
    note.setColor(QPalette::WindowText, Qt::black);
    problems_->setPalette(note);
    problems_->setAutoFillBackground(true);
    problems_->setFrameShape(QFrame::Box);
    problems_->setMargin(4);
    list_->setRootIsDecorated(false);
    list_->setAccessibleName(QStringLiteral("Сохранённые попытки"));
    list_->setHeaderLabels({QStringLiteral("Ученик"), QStringLiteral("Задача"), QStringLiteral("Начало"),
                            QStringLiteral("Время"), QStringLiteral("Верно с первого раза"), QStringLiteral("Ошибки"),
                            QStringLiteral("Шаги с ошибками"), QStringLiteral("До конца")});
    list_->setSortingEnabled(true);
    export_->setToolTip(QStringLiteral("Все попытки из списка одной таблицей CSV, по строке на попытку"));
    connect(export_, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Export(); }); });
    auto* open = new QPushButton(QStringLiteral("Открыть папку"), this);
    connect(open, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder_)); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    buttons->addButton(export_, QDialogButtonBox::ActionRole);
    buttons->addButton(open, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(where_);
    layout->addWidget(problems_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    Reload();
}

// Sized by its type, which a dialog from a zoomed window takes as it is first shown.
void ResultsDialog::showEvent(QShowEvent* event) {
    if (!sized_) {
        sized_ = true;
        const QFontMetrics text(font());
        resize(text.averageCharWidth() * 150, text.lineSpacing() * 26);
        for (int c = 0; c < kColumns; ++c) list_->resizeColumnToContents(c);
    }
    QDialog::showEvent(event);
}

void ResultsDialog::Reload() {
    results_ = ReadResults(QFile::encodeName(folder_).toStdString());
    where_->setText(results_.attempts.empty() ? QStringLiteral("В папке %1 нет сохранённых попыток.").arg(folder_)
                                              : QStringLiteral("Попытки из папки %1").arg(folder_));
    QStringList problems;
    for (const std::string& problem : results_.problems) problems << Text(problem);
    problems_->setText(problems.join(u'\n'));
    problems_->setAccessibleName(problems_->text());
    problems_->setVisible(!problems.isEmpty());
    list_->setSortingEnabled(false);
    list_->clear();
    for (const SavedResults::Entry& entry : results_.attempts) {
        const AttemptRecord& r = entry.record;
        const AttemptSummary s = Summarize(r);
        auto* item = new QTreeWidgetItem(list_);
        item->setText(kPupil, Text(r.pupil));
        item->setText(kTask, Text(r.task));
        item->setText(kStart, Text(LocalTimeText(r.started)));
        item->setText(kTime, Text(DurationText(r.duration)));
        item->setText(kRight, QStringLiteral("%1 из %2").arg(s.right).arg(s.answered));
        item->setText(kWrong, QString::number(s.Wrong()));
        item->setToolTip(kWrong, KindsText(s));
        item->setText(kSteps, StepsText(s.wrongSteps));
        item->setText(kFinished, r.finished ? QStringLiteral("да") : QStringLiteral("нет"));
        item->setToolTip(kTask, QString::fromStdString(entry.file.filename().string()));
    }
    list_->setSortingEnabled(true);
    list_->sortByColumn(kStart, Qt::AscendingOrder);
    for (int c = 0; c < kColumns; ++c) list_->resizeColumnToContents(c);
    export_->setEnabled(!results_.attempts.empty());
}

void ResultsDialog::Export() {
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить результаты"),
                                                QStringLiteral("результаты.csv"), QStringLiteral("Таблица CSV (*.csv)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) path += QStringLiteral(".csv");
    if (const auto why = ExportTo(path))
        QMessageBox::warning(this, QStringLiteral("Не удалось сохранить"), path + QStringLiteral(": ") + *why);
}

std::optional<QString> ResultsDialog::ExportTo(const QString& path) const {
    std::vector<AttemptRecord> records;
    for (const SavedResults::Entry& entry : results_.attempts) records.push_back(entry.record);
    std::ostringstream csv;
    WriteResultsCsv(records, csv);
    if (const auto why = WriteWholeFile(QFile::encodeName(path).toStdString(), csv.str())) return Text(*why);
    return std::nullopt;
}
