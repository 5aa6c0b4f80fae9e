// The practice set's chooser: tasks grouped from easy to hard, one opened by a double click or Открыть.
#pragma once

#include <QDialog>

class QTreeWidget;

class PracticeDialog : public QDialog {
public:
    explicit PracticeDialog(QWidget* parent);
    // The chosen task's place in PracticeTasks(), -1 when none is chosen.
    int Chosen() const;
    QTreeWidget& Tree() const { return *tree_; }

private:
    QTreeWidget* tree_;
};
