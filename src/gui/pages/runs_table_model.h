// The table of runs for a view: one row per run with its input, output, steps and how it ended; ticks for a question
// that asks which runs, the deciding runs and the run opened on the demonstration marked.
#pragma once

#include "runs_program.h"

#include <QAbstractTableModel>
#include <set>
#include <vector>

class RunsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Number, Input, Output, Steps, End, ColumnCount };

    explicit RunsTableModel(QObject* parent);

    void Clear();
    void Append(std::vector<RunRow> rows);
    const std::vector<RunRow>& Rows() const { return rows_; }
    // The runs can be ticked (a question asking which runs print something).
    void SetTickable(bool tickable);
    // Ticked runs, numbered from 1.
    std::vector<int> Ticked() const;
    // The runs "Почему?" names, numbered from 1.
    void SetDeciding(std::vector<int> rows);
    bool IsDeciding(int row) const { return deciding_.contains(row + 1); }
    // The row shown on the demonstration, -1 for none.
    void SetOpened(int row);
    int Opened() const { return opened_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QString Text(const RunRow& row, int column) const;
    void RowsChanged(int first, int last);

    std::vector<RunRow> rows_;
    std::vector<bool> ticked_;
    std::set<int> deciding_;
    bool tickable_ = false;
    int opened_ = -1;
};

// "закончилась", "ошибка: деление на ноль (строка 9)", "не закончилась за 100 000 шагов".
QString EndText(const RunOutcome& outcome);
