// Rows of an attempt: the run's texts where nothing is asked, blanks under the entries, outcomes as colours.
#include "fill_table_model.h"

#include "page_cells.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

bool IsCodeColumn(TraceColumn kind) { return kind == TraceColumn::Statement || kind == TraceColumn::Output; }

QColor StateColor(FillState state) {
    switch (state) {
    case FillState::Right: return {0xC6, 0xEF, 0xCE};      // green
    case FillState::Corrected: return {0xFF, 0xEB, 0x9C};  // amber
    case FillState::Revealed: return {0xFF, 0xC7, 0xCE};   // pink
    case FillState::Open: break;
    }
    return {0xFF, 0xC7, 0xCE};  // left open when the attempt stopped: as wrong
}

}  // namespace

QString FillStateText(FillState state) {
    switch (state) {
    case FillState::Right: return QStringLiteral("верно");
    case FillState::Corrected: return QStringLiteral("исправлено");
    case FillState::Revealed: return QStringLiteral("показан ответ");
    case FillState::Open: break;
    }
    return QStringLiteral("не заполнено");
}

FillTableModel::FillTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void FillTableModel::Follow(const Attempt* attempt, std::shared_ptr<const Trace> trace) {
    beginResetModel();
    attempt_ = attempt;
    table_ = attempt != nullptr ? std::make_unique<TraceTable>(std::move(trace)) : nullptr;
    rows_ = attempt != nullptr ? static_cast<int>(attempt->Rows().size()) : 0;
    marked_ = -1;
    endResetModel();
}

void FillTableModel::Refresh() {
    if (attempt_ == nullptr) return;
    const int rows = static_cast<int>(attempt_->Rows().size());
    if (rows_ > 0) emit dataChanged(index(rows_ - 1, 0), index(rows_ - 1, columnCount() - 1));
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
}

void FillTableModel::MarkRow(int row) {
    if (row == marked_) return;
    const int before = marked_;
    marked_ = row;
    for (int r : {before, row})
        if (r >= 0 && r < rows_) emit dataChanged(index(r, 0), index(r, columnCount() - 1), {Qt::BackgroundRole});
}

bool FillTableModel::IsOpen(int row) const {
    const FillRow* open = attempt_->Current();
    return open != nullptr && open->step == row + 1;
}

int FillTableModel::ColumnOf(const FillCell& cell) const {
    if (table_ == nullptr) return -1;
    for (int c = 0; c < table_->ColumnCount(); ++c) {
        const TraceColumn kind = table_->KindOf(c);
        if ((cell.what == FillWhat::Line && kind == TraceColumn::Line) ||
            (cell.what == FillWhat::Output && kind == TraceColumn::Output) ||
            (cell.what == FillWhat::Value && kind == TraceColumn::Cell && table_->CellOf(c) == cell.cell))
            return c;
    }
    return -1;
}

const FillCell* FillTableModel::AskedAt(int row, int column) const {
    if (attempt_ == nullptr || row < 0 || row >= rows_) return nullptr;
    const FillRow& r = attempt_->Rows()[static_cast<std::size_t>(row)];
    switch (table_->KindOf(column)) {
    case TraceColumn::Line: return r.Find(FillWhat::Line);
    case TraceColumn::Output: return r.Find(FillWhat::Output);
    case TraceColumn::Cell: return r.Find(FillWhat::Value, table_->CellOf(column));
    default: return nullptr;
    }
}

int FillTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int FillTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || table_ == nullptr ? 0 : table_->ColumnCount();
}

// The open row hides what its entries ask, and while its line is asked, which line and statement it runs.
QVariant FillTableModel::Shown(int row, int column) const {
    const FillRow& r = attempt_->Rows()[static_cast<std::size_t>(row)];
    const TraceColumn kind = table_->KindOf(column);
    if (r.LineOpen() && (kind == TraceColumn::Line || kind == TraceColumn::Statement)) return QString();
    if (const FillCell* asked = AskedAt(row, column); asked != nullptr && asked->state == FillState::Open)
        return IsOpen(row) ? QString() : Text(asked->lastAnswer);
    return Text(table_->ShownText(row, column));
}

QVariant FillTableModel::Tip(const FillCell& cell) const {
    QString tip = FillStateText(cell.state);
    if (!cell.firstAnswer.empty() && cell.state != FillState::Right)
        tip += QStringLiteral("; первый ответ: %1").arg(Text(cell.firstAnswer));
    if (cell.firstMistake) tip += QStringLiteral("\n") + Text(cell.firstMistake->Text());
    if (cell.state != FillState::Open) tip += QStringLiteral("\nответ: %1").arg(Text(cell.expected));
    return tip;
}

QVariant FillTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || attempt_ == nullptr || index.row() >= rows_) return {};
    const int row = index.row();
    const int column = index.column();
    const TraceColumn kind = table_->KindOf(column);
    const FillCell* asked = AskedAt(row, column);
    const bool open = IsOpen(row);
    switch (role) {
    case Qt::DisplayRole: return Shown(row, column);
    case FillStateRole: return asked != nullptr ? QVariant(static_cast<int>(asked->state)) : QVariant();
    case Qt::ToolTipRole:
        if (asked != nullptr && !(open && asked->state == FillState::Open)) return Tip(*asked);
        return IsCodeColumn(kind) ? Shown(row, column) : QVariant();
    case Qt::BackgroundRole:
        if (asked != nullptr && !(open && asked->state == FillState::Open)) return QBrush(StateColor(asked->state));
        if (row == marked_) return QBrush(QColor(0xFF, 0xE4, 0xB5));  // the step a link named
        return open ? QVariant(QBrush(QColor(0xE2, 0xEC, 0xFF))) : QVariant();  // the row being filled
    case Qt::TextAlignmentRole: return ColumnAlignment(IsCodeColumn(kind));
    case Qt::FontRole: return ColumnFont(IsCodeColumn(kind));
    default: return {};
    }
}

QVariant FillTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || table_ == nullptr || section < 0 || section >= table_->ColumnCount()) return {};
    if (role == Qt::DisplayRole) return Text(table_->Headers()[static_cast<std::size_t>(section)]);
    return {};
}

Qt::ItemFlags FillTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
