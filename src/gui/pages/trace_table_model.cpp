// Rows, texts and roles of the trace table; follows the player to show the steps performed so far.
#include "trace_table_model.h"

#include "page_cells.h"

#include "glyph_icon.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The memory panel's colours for what a step did to a cell; steps still to come in muted ones on a grey row, so
// they read as not run yet. Their text stays at least 4.5:1 on every one of these fills.
QVariant MarkBrush(Mark mark, bool pending) {
    switch (mark) {
    case Mark::Written: return QBrush(pending ? QColor(0xF4, 0xF0, 0xC8) : QColor(255, 255, 0));
    case Mark::Read: return QBrush(pending ? QColor(0xF2, 0xDD, 0xC8) : QColor(255, 194, 128));
    case Mark::Idle: break;
    }
    return pending ? QVariant(QBrush(QColor(0xF0, 0xF0, 0xF0))) : QVariant();
}

const QColor kPendingText(0x4A, 0x4A, 0x4A);
// The failed step's row: a pale red under dark red text.
const QColor kFaultRow(0xFF, 0xDE, 0xDE);
const QColor kFaultText(0x8B, 0x00, 0x00);

bool IsCodeColumn(TraceColumn kind) {
    return kind == TraceColumn::Statement || kind == TraceColumn::Output || kind == TraceColumn::Fault;
}

// A field is cut to what a row can show, and a tooltip to what a screen can; exports keep the whole text.
constexpr std::size_t kRowBytes = 200;
constexpr std::size_t kTipBytes = 2000;

}  // namespace

TraceTableModel::TraceTableModel(Player& player, QObject* parent)
    : QAbstractTableModel(parent), player_(player), table_(std::make_unique<TraceTable>(player.SharedTrace())) {
    rows_ = RowsWanted();
    currentRow_ = CurrentRow();
    player_.AddObserver(this);
}

TraceTableModel::~TraceTableModel() { player_.RemoveObserver(this); }

int TraceTableModel::RowsWanted() const { return showAll_ ? table_->RowCount() : player_.Step(); }

void TraceTableModel::SetShowAll(bool all) {
    if (all == showAll_) return;
    showAll_ = all;
    ResizeTo(RowsWanted());
}

void TraceTableModel::ResizeTo(int rows) {
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
}

void TraceTableModel::SetCellNames(CellNames names) {
    if (names == names_) return;
    names_ = std::move(names);
    table_ = std::make_unique<TraceTable>(player_.SharedTrace(), names_);
    emit headerDataChanged(Qt::Horizontal, 0, table_->ColumnCount() - 1);
}

void TraceTableModel::Reload() {
    beginResetModel();
    table_ = std::make_unique<TraceTable>(player_.SharedTrace(), names_);
    rows_ = RowsWanted();
    currentRow_ = CurrentRow();
    endResetModel();
    emit CurrentRowChanged(currentRow_);
}

void TraceTableModel::PlayerChanged(const Player&) {
    ResizeTo(RowsWanted());
    const int row = CurrentRow();
    if (row == currentRow_) return;
    // Rows between the old and the new step change from past to future or back (greyed when all are shown).
    const int from = std::max(0, std::min(row, currentRow_));
    const int to = std::min(rows_ - 1, std::max(row, currentRow_));
    currentRow_ = row;
    if (showAll_ && from <= to)
        emit dataChanged(index(from, 0), index(to, columnCount() - 1), {Qt::ForegroundRole, Qt::BackgroundRole});
    emit CurrentRowChanged(row);
}

int TraceTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TraceTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_->ColumnCount();
}

QVariant TraceTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    const int row = index.row();
    const int column = index.column();
    const TraceColumn kind = table_->KindOf(column);
    switch (role) {
    case Qt::DisplayRole: return Text(table_->ShownText(row, column, kRowBytes));
    case Qt::ToolTipRole: return IsCodeColumn(kind) ? Text(table_->ShownText(row, column, kTipBytes)) : QVariant();
    case MarkRole: return static_cast<int>(table_->MarkAt(row, column));
    case FaultRole: return row == table_->FaultRow();
    case Qt::BackgroundRole:
        if (row == table_->FaultRow() && kind != TraceColumn::Cell) return QBrush(kFaultRow);
        return MarkBrush(table_->MarkAt(row, column), IsFuture(row));
    case Qt::ForegroundRole:
        if (kind == TraceColumn::Fault) return QBrush(kFaultText);
        return IsFuture(row) ? QVariant(QBrush(kPendingText)) : QVariant();
    case Qt::DecorationRole:
        return row == table_->FaultRow() && kind == TraceColumn::Step ? QVariant(ErrorSignIcon()) : QVariant();
    case Qt::TextAlignmentRole: return ColumnAlignment(IsCodeColumn(kind));
    case Qt::FontRole: return ColumnFont(IsCodeColumn(kind));
    default: return {};
    }
}

QVariant TraceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= table_->ColumnCount()) return {};
    if (role == Qt::DisplayRole) return Text(table_->Headers()[static_cast<std::size_t>(section)]);
    return {};
}

Qt::ItemFlags TraceTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
