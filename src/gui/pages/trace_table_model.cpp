// Rows, texts and roles of the trace table; follows the player to show the steps performed so far.
#include "trace_table_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The memory panel's colours for what a step did to a cell.
QVariant MarkBrush(Mark mark) {
    switch (mark) {
    case Mark::Written: return QBrush(QColor(255, 255, 0));
    case Mark::Read: return QBrush(QColor(255, 194, 128));
    case Mark::Idle: break;
    }
    return {};
}

bool IsCodeColumn(TraceColumn kind) { return kind == TraceColumn::Statement || kind == TraceColumn::Output; }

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

void TraceTableModel::Reload() {
    beginResetModel();
    table_ = std::make_unique<TraceTable>(player_.SharedTrace());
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
    if (showAll_ && from <= to) emit dataChanged(index(from, 0), index(to, columnCount() - 1), {Qt::ForegroundRole});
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
    case Qt::BackgroundRole: return MarkBrush(table_->MarkAt(row, column));
    case Qt::ForegroundRole: return IsFuture(row) ? QVariant(QBrush(QColor(140, 140, 140))) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(IsCodeColumn(kind) ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    case Qt::FontRole:
        if (IsCodeColumn(kind)) {
            QFont mono;  // only the family: the size stays the view's
            mono.setFamily(QStringLiteral("Liberation Mono"));
            return mono;
        }
        return {};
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
