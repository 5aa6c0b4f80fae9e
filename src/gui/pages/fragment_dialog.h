// The fragment dialog: a Pascal text without a program around it (as exam papers print them) is wrapped into one.
// It lists the names the fragment uses: each array's bounds come from the task's text when it names them, or are
// typed; other names are integers unless another type or a constant's value is chosen. The whole program to be
// played is shown as it changes.
#pragma once

#include "program_description.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FragmentDialog : public QDialog {
public:
    // text: the fragment as opened, applied or pasted; its declarations, if any, fill the fields first.
    FragmentDialog(QWidget* parent, const ProgramDescription& text, const std::string& taskText = {});

    // The fragment with what the fields declare, ready to load.
    ProgramDescription Wrapped() const;
    // The declarations the fields give now, as ParseDeclaration reads them.
    std::vector<std::string> Declarations() const;

    // The parts, for tests and keyboard users.
    QPlainTextEdit& TaskText() const { return *task_; }
    QLineEdit* BoundsOf(const std::string& name) const;  // an array's bounds, "1..10" or "0..10, 0..10"
    QComboBox* TypeOf(const std::string& name) const;    // integer, int64, boolean (and a constant for a scalar)
    QLineEdit* ValueOf(const std::string& name) const;   // a constant's value
    QPlainTextEdit& Preview() const { return *preview_; }
    QLabel& Problem() const { return *problem_; }
    QPushButton& WrapButton() const { return *wrap_; }
    std::vector<std::string> Names() const;

private:
    struct Row {
        std::string name;
        int indexes = 0;
        QLineEdit* bounds = nullptr;
        QComboBox* type = nullptr;
        QLineEdit* value = nullptr;
        bool boundsTyped = false;  // typed by hand: the task's text no longer fills it
    };
    QWidget* BuildNames();
    void TakeBoundsFromTask();
    void Update();
    const Row* RowOf(const std::string& name) const;

    ProgramDescription text_;
    std::vector<Row> rows_;
    QPlainTextEdit* task_ = nullptr;
    QPlainTextEdit* preview_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* wrap_ = nullptr;
};
