// The trace table as a Qt model over the player's run: rows are built on demand, so a long run costs nothing.
#pragma once

#include "player.h"
#include "trace_table.h"

#include <QAbstractTableModel>
#include <memory>

class TraceTableModel : public QAbstractTableModel, private PlayerObserver {
    Q_OBJECT

public:
    // What the step did to a cell (a Mark as int): the views colour it.
    static constexpr int MarkRole = Qt::UserRole + 1;
    // Whether the row is the step that failed (a bool).
    static constexpr int FaultRole = Qt::UserRole + 2;

    explicit TraceTableModel(Player& player, QObject* parent = nullptr);
    ~TraceTableModel() override;

    // Takes the player's run afresh: another program was loaded.
    void Reload();
    // By default only the steps performed so far are rows, so the table never gives the answer away.
    void SetShowAll(bool all);
    bool ShowsAll() const { return showAll_; }
    // The row of the step the player shows, -1 when no run is under way.
    int CurrentRow() const { return player_.Step() - 1; }
    // Whether a row's step is still to come in the current run.
    bool IsFuture(int row) const { return row > CurrentRow(); }
    const TraceTable& Table() const { return *table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The player moved; row is CurrentRow().
    void CurrentRowChanged(int row);

private:
    void PlayerChanged(const Player& player) override;
    int RowsWanted() const;
    void ResizeTo(int rows);

    Player& player_;
    std::unique_ptr<TraceTable> table_;
    bool showAll_ = false;
    int rows_ = 0;
    int currentRow_ = -1;
};
