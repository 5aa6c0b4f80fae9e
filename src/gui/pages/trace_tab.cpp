// The trace table page: a table view over the run's model, and its save and print buttons.
#include "trace_tab.h"

#include "sheet_page.h"
#include "control_views.h"
#include "file_dialogs.h"
#include "fill_in.h"
#include "guarded.h"
#include "print_loader.h"
#include "run_buttons.h"
#include "trace_document.h"
#include "trace_table.h"
#include "trace_table_model.h"
#include "zoomed_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The current step's row is tinted instead of covered by the selection colour, so its marks stay visible.
class TraceRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!(option.state & QStyle::State_Selected)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_Selected;
        if (!index.data(Qt::BackgroundRole).isValid()) painter->fillRect(option.rect, QColor(204, 228, 255));
        QStyledItemDelegate::paint(painter, plain, index);
        painter->save();
        painter->setPen(QPen(option.palette.highlight().color(), 2));
        painter->drawLine(option.rect.topLeft() + QPoint(0, 1), option.rect.topRight() + QPoint(0, 1));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

ControlView* SheetOf(const DemonstrationForm& form) { return ViewOf(*form.TraceSheet); }

}  // namespace

TraceTab::TraceTab(DemonstrationForm& form, QWidget* parent)
    : QWidget(parent),
      form_(form),
      model_(new TraceTableModel(form.GetPlayer(), this)),
      view_(new QTableView(this)),
      showAll_(new QCheckBox(QStringLiteral("Показать все шаги"), this)),
      save_(new QPushButton(QStringLiteral("Сохранить…"), this)),
      print_(new QPushButton(QStringLiteral("Печать…"), this)) {
    // Stepped from here as on the demonstration: the run's buttons and counter, then the table's own commands.
    buttons_ = new RunButtons(form, this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(buttons_);
    bar->addStretch();
    bar->addWidget(showAll_);
    bar->addSpacing(12);
    bar->addWidget(save_);
    bar->addWidget(print_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(view_);
    fill_ = new FillIn(form, *bar, bar->indexOf(save_), *column, {buttons_, showAll_, view_, save_, print_});

    view_->setModel(model_);
    view_->setItemDelegate(new TraceRowDelegate(view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();  // the step column numbers the rows
    // Rows of one height and columns sized without reading rows: a long run costs no pass over its steps.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setAccessibleName(QStringLiteral("Трассировочная таблица"));

    connect(model_, &TraceTableModel::CurrentRowChanged, this, &TraceTab::FollowRun);
    connect(view_, &QAbstractItemView::clicked, this, &TraceTab::JumpTo);
    connect(view_, &QAbstractItemView::activated, this, &TraceTab::JumpTo);
    connect(showAll_, &QCheckBox::toggled, this, [this](bool all) {
        model_->SetShowAll(all);
        FollowRun(model_->CurrentRow());
    });
    connect(save_, &QPushButton::clicked, this, [this] { RunGuarded(window(), [this] { Save(); }); });
    connect(print_, &QPushButton::clicked, this, [this] { RunGuarded(window(), [this] { Print(); }); });

    SizeRows();
    SizeColumns();
    connect(model_, &QAbstractItemModel::modelReset, this, &TraceTab::SizeColumns);
    FollowRun(model_->CurrentRow());
    form_.AddProgramListener(this);
    if (ProgramLanguages* languages = LanguagesOf(form_)) {
        languages->AddListener(this);
        LanguageChanged(*languages);
    }
}

TraceTab::~TraceTab() {
    form_.RemoveProgramListener(this);
    if (ProgramLanguages* languages = LanguagesOf(form_)) languages->RemoveListener(this);
}

CellNames TraceTab::Names() const {
    const ProgramLanguages* languages = LanguagesOf(form_);
    return languages != nullptr && languages->Chosen() != languages->Own() ? languages->CellNames() : CellNames{};
}

void TraceTab::LanguageChanged(ProgramLanguages&) {
    model_->SetCellNames(Names());
    SizeColumns();
}

void TraceTab::ProgramChanged(DemonstrationForm&) { model_->Reload(); }

// Zoomed with the window: the rows and columns follow the type.
void TraceTab::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        SizeRows();
        SizeColumns();
    }
}

void TraceTab::SizeRows() {
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + ZoomedFor(*this, 6));
}

// Widths from the headers, the listing and the widest value a cell shows, never from a pass over the rows.
void TraceTab::SizeColumns() {
    const TraceTable& table = model_->Table();
    const QFontMetrics text = view_->fontMetrics();
    QFont monoFont = view_->font();
    monoFont.setFamily(QStringLiteral("Liberation Mono"));
    const QFontMetrics mono(monoFont);
    const int padding = 2 * text.horizontalAdvance(u'0') + ZoomedFor(*this, 8);
    // The statements are in a fixed-pitch font: the line of most characters is the widest (the first 128 will do).
    std::string widest;
    std::size_t most = 0;
    for (const std::string& line : table.GetTrace().Listing()) {
        bool cut = false;
        std::string statement = Trimmed(CutText(line, 4 * 128, cut));
        const auto characters = static_cast<std::size_t>(std::count_if(
            statement.begin(), statement.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        if (characters > most) {
            most = characters;
            widest = std::move(statement);
        }
    }
    const int statement = mono.horizontalAdvance(QString::fromStdString(widest));
    for (int c = 0; c < table.ColumnCount() - 1; ++c) {
        int width = text.horizontalAdvance(QString::fromStdString(table.Headers()[static_cast<std::size_t>(c)]));
        switch (table.KindOf(c)) {
        case TraceColumn::Step:
            width = std::max(width, text.horizontalAdvance(QString::number(table.RowCount())));
            if (table.FaultRow() >= 0) width += view_->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view_) + 4;
            break;
        case TraceColumn::Line:
            width = std::max(width, text.horizontalAdvance(QString::number(table.GetTrace().Listing().size())));
            break;
        case TraceColumn::Statement: width = std::max(width, std::min(statement, 320)); break;
        case TraceColumn::Output: width = std::max(width, mono.horizontalAdvance(QStringLiteral("··········"))); break;
        default: width = std::max(width, text.horizontalAdvance(QStringLiteral("-0000"))); break;
        }
        view_->setColumnWidth(c, width + padding);
    }
}

void TraceTab::FollowRun(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        view_->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

void TraceTab::JumpTo(const QModelIndex& index) {
    if (!index.isValid() || index.row() + 1 == form_.GetPlayer().Step()) return;
    RunGuarded(window(), [this, step = index.row() + 1] { form_.tbTimeline->MoveTo(step); });
}

void TraceTab::Save() {
    const QString csv = QStringLiteral("Таблица CSV (*.csv)");
    const QString html = QStringLiteral("Страница HTML (*.html)");
    const QString pdf = QStringLiteral("Документ PDF (*.pdf)");
    QString filter = csv;
    QString path = AskSavePath(this, QStringLiteral("Сохранить трассировочную таблицу"), QStringLiteral("трассировка.csv"),
                               QStringList{csv, html, pdf}.join(QStringLiteral(";;")), &filter);
    if (path.isEmpty()) return;
    // A name typed without an ending takes the chosen format's.
    if (!TraceFormatOf(path))
        path += filter == pdf    ? QStringLiteral(".pdf")
                : filter == html ? QStringLiteral(".html")
                                 : QStringLiteral(".csv");
    SaveTo(path);
}

namespace {

// Shown only when the work takes more than a moment; the window keeps painting meanwhile.
void SetUpProgress(QProgressDialog& progress, const QString& title) {
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
}

// Moves the dialog on (which also handles events); false once "Отмена" was pressed.
bool Advance(QProgressDialog& progress, int done, int total) {
    progress.setValue(total > 0 ? static_cast<int>(1000LL * done / total) : 0);
    return !progress.wasCanceled();
}

}  // namespace

bool TraceTab::SaveTo(const QString& path) {
    QProgressDialog progress(QStringLiteral("Сохраняется трассировочная таблица…"), QStringLiteral("Отмена"), 0, 1000, this);
    SetUpProgress(progress, QStringLiteral("Сохранение"));
    const std::shared_ptr<const Trace> trace = form_.GetPlayer().SharedTrace();  // kept even if another program loads
    const auto why = WriteTraceFile(*trace, path, [&progress](int done, int total) {
        return Advance(progress, done, total);
    }, Names());
    if (why && *why != QString::fromUtf8(kExportCancelled.data(), static_cast<qsizetype>(kExportCancelled.size())))
        QMessageBox::warning(this, QStringLiteral("Не удалось сохранить"), path + QStringLiteral(": ") + *why);
    return !why;
}

void TraceTab::Print() {
    PrintJob job;
    job.setUp = [](QPagedPaintDevice& printer) { UseTracePageLayout(printer); };
    job.print = [this](QPagedPaintDevice& printer, const std::function<void()>& abort) {
        return PrintOn(printer, abort);
    };
    if (const auto why = PrintThroughModule(this, job))
        QMessageBox::warning(this, QStringLiteral("Печать недоступна"), *why);
}

bool TraceTab::PrintOn(QPagedPaintDevice& printer, const std::function<void()>& abort) {
    QProgressDialog progress(QStringLiteral("Трассировочная таблица печатается…"), QStringLiteral("Отмена"), 0, 1000, this);
    SetUpProgress(progress, QStringLiteral("Печать"));
    const std::shared_ptr<const Trace> trace = form_.GetPlayer().SharedTrace();
    bool cancelled = false;
    const int pages = PaintTraceTable(*trace, printer, [&](int done, int total) {
        if (Advance(progress, done, total)) return true;
        cancelled = true;
        abort();  // the pages painted so far are not printed
        return false;
    }, Names());
    return pages > 0 && !cancelled;
}

TraceTab* TraceTabOf(DemonstrationForm& form) {
    ControlView* sheet = SheetOf(form);
    if (sheet == nullptr) return nullptr;
    QWidget& page = sheet->Widget();
    if (auto* tab = page.findChild<TraceTab*>(QString(), Qt::FindDirectChildrenOnly)) return tab;
    auto* tab = FillSheet<TraceTab>(*sheet, 4, form);  // the page's own client stays empty below it
    tab->show();
    return tab;
}

void InstallTraceTab(DemonstrationForm& form) {
    ControlView* sheet = SheetOf(form);
    if (sheet == nullptr) return;
    // Built when first shown, so the window opens as fast as before.
    WhenFirstShown(sheet->Widget(), [&form] { TraceTabOf(form); });
}
