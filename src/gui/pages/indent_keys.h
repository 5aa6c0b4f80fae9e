// Keys in the editor that keep a program's indentation: Tab inserts blanks up to the next step, Shift+Tab takes a
// step off the line, Enter starts the new line as deep as the one before (a step deeper after a Python line ending
// in ":"), and Backspace in the leading blanks goes back a whole step.
#pragma once

#include "tree.h"

#include <QObject>

#include <functional>

class QPlainTextEdit;

class IndentKeys : public QObject {
public:
    // language tells the editor's language at each key: Python's step is 4 blanks, Pascal's 2.
    IndentKeys(QPlainTextEdit& editor, std::function<tree::Language()> language);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Step() const;
    void NewLine();
    void Indent();
    void Unindent();
    bool BackOverIndent();
    QPlainTextEdit& editor_;
    std::function<tree::Language()> language_;
};
