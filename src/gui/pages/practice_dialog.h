// The practice set's chooser: tasks grouped from easy to hard, one opened by a double click or Открыть, in the
// language chosen above the list.
#pragma once

#include "tree.h"

#include <QDialog>

class QRadioButton;
class QTreeWidget;

class PracticeDialog : public QDialog {
public:
    explicit PracticeDialog(QWidget* parent);
    // The chosen task's place in PracticeTasks(), -1 when none is chosen.
    int Chosen() const;
    QTreeWidget& Tree() const { return *tree_; }
    // The language the tasks open in: Паскаль or Python, the one last chosen at first.
    tree::Language Language() const;
    QRadioButton& PythonChoice() const { return *python_; }
    QRadioButton& PascalChoice() const { return *pascal_; }

private:
    QTreeWidget* tree_;
    QRadioButton* pascal_;
    QRadioButton* python_;
};
