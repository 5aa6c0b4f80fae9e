// Rows of runs as a Qt model; colours say what the model marks (a failed run, a deciding one, the one opened).
#include "runs_table_model.h"

#include <QBrush>
#include <QFont>

namespace {

const QColor kDecidingColor(0xFF, 0xF2, 0xB3);
const QColor kOpenedColor(0xCC, 0xE4, 0xFF);
const QColor kFaultColor(0xA0, 0x10, 0x10);

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString EndText(const RunOutcome& outcome) {
    switch (outcome.end) {
    case tree::RunEnd::Finished: return QStringLiteral("закончилась");
    case tree::RunEnd::StepLimit: return Q(outcome.error.message);
    case tree::RunEnd::RuntimeError: break;
    }
    return QStringLiteral("ошибка: %1 (строка %2)").arg(Q(outcome.error.message)).arg(outcome.error.pos.line);
}

RunsTableModel::RunsTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void RunsTableModel::Clear() {
    beginResetModel();
    rows_.clear();
    ticked_.clear();
    deciding_.clear();
    opened_ = -1;
    endResetModel();
}

void RunsTableModel::Append(std::vector<RunRow> rows) {
    if (rows.empty()) return;
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (RunRow& row : rows) rows_.push_back(std::move(row));
    ticked_.resize(rows_.size(), false);
    endInsertRows();
}

void RunsTableModel::SetTickable(bool tickable) {
    if (tickable_ == tickable) return;
    tickable_ = tickable;
    RowsChanged(0, rowCount() - 1);
}

std::vector<int> RunsTableModel::Ticked() const {
    std::vector<int> ticked;
    for (std::size_t i = 0; i < ticked_.size(); ++i)
        if (ticked_[i]) ticked.push_back(static_cast<int>(i) + 1);
    return ticked;
}

void RunsTableModel::SetDeciding(std::vector<int> rows) {
    deciding_ = std::set<int>(rows.begin(), rows.end());
    RowsChanged(0, rowCount() - 1);
}

void RunsTableModel::SetOpened(int row) {
    const int before = opened_;
    opened_ = row;
    if (before >= 0) RowsChanged(before, before);
    if (row >= 0) RowsChanged(row, row);
}

void RunsTableModel::RowsChanged(int first, int last) {
    if (last < first || rowCount() == 0) return;
    emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

int RunsTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }
int RunsTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString RunsTableModel::Text(const RunRow& row, int column) const {
    switch (column) {
    case Number: return QString::number(&row - rows_.data() + 1);
    case Input: return Q(ExamText(row.input));
    case Output: return Q(OutputOnOneLine(row.outcome.output));
    case Steps: return QString::number(row.outcome.steps);
    case End: return EndText(row.outcome);
    default: return {};
    }
}

QVariant RunsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const RunRow& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return Text(row, column);
    case Qt::AccessibleTextRole:
        return QStringLiteral("Запуск %1, ввод %2, вывод %3, %4")
            .arg(Text(row, Number), Text(row, Input), Text(row, Output), Text(row, End));
    case Qt::CheckStateRole:
        if (tickable_ && column == Number) return ticked_[static_cast<std::size_t>(index.row())] ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        if (column == End && !row.outcome.Finished()) return QBrush(kFaultColor);
        return {};
    case Qt::BackgroundRole:
        if (index.row() == opened_) return QBrush(kOpenedColor);
        if (IsDeciding(index.row())) return QBrush(kDecidingColor);
        return {};
    case Qt::FontRole:
        if (index.row() == opened_) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        return column == Number || column == Steps ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant RunsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case Number: return QStringLiteral("№");
    case Input: return QStringLiteral("Ввод");
    case Output: return QStringLiteral("Вывод");
    case Steps: return QStringLiteral("Шагов");
    case End: return QStringLiteral("Итог");
    default: return {};
    }
}

Qt::ItemFlags RunsTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (tickable_ && index.column() == Number) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool RunsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!tickable_ || role != Qt::CheckStateRole || index.column() != Number || index.row() >= rowCount()) return false;
    ticked_[static_cast<std::size_t>(index.row())] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}
