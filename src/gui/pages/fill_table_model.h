// The trace table as the pupil fills it in: the rows of an attempt so far, the open row's asked cells left blank
// for their entries, and every answered cell marked by how it ended.
#pragma once

#include "attempt.h"
#include "trace_table.h"

#include <QAbstractTableModel>
#include <memory>

class FillTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The FillState of a cell the attempt asks in that row (as int); nothing for other cells.
    static constexpr int FillStateRole = Qt::UserRole + 2;

    explicit FillTableModel(QObject* parent = nullptr);

    // Shows an attempt over that run from its first row (none: an empty table).
    void Follow(const Attempt* attempt, std::shared_ptr<const Trace> trace);
    // The attempt opened rows or judged answers: new rows appear, the last one is drawn again.
    void Refresh();

    // A row a step link pointed to, tinted until another is (-1: none).
    void MarkRow(int row);
    int MarkedRow() const { return marked_; }

    const TraceTable* Table() const { return table_.get(); }
    // The column of a cell to fill; -1 when the table has none for it.
    int ColumnOf(const FillCell& cell) const;
    // The asked cell a field of the table shows, if any.
    const FillCell* AskedAt(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool IsOpen(int row) const;
    QVariant Shown(int row, int column) const;
    QVariant Tip(const FillCell& cell) const;

    const Attempt* attempt_ = nullptr;
    std::unique_ptr<TraceTable> table_;
    int rows_ = 0;
    int marked_ = -1;
};

// "верно", "исправлено", "показан ответ", "не заполнено": how a cell ended, as its tooltip starts.
QString FillStateText(FillState state);
