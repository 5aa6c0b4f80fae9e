// The editor's indentation keys, as a filter on its key presses.
#include "indent_keys.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {
int LeadingBlanks(const QString& line) {
    int n = 0;
    while (n < line.size() && line[n] == u' ') ++n;
    return n;
}
}  // namespace

IndentKeys::IndentKeys(QPlainTextEdit& editor, std::function<tree::Language()> language)
    : QObject(&editor), editor_(editor), language_(std::move(language)) {
    editor_.installEventFilter(this);
}

int IndentKeys::Step() const { return language_() == tree::Language::Python ? 4 : 2; }

bool IndentKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &editor_ || event->type() != QEvent::KeyPress || editor_.isReadOnly()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods != Qt::NoModifier) return false;
        NewLine();
        return true;
    case Qt::Key_Tab:
        if (mods != Qt::NoModifier) return false;
        Indent();
        return true;
    case Qt::Key_Backtab:
        Unindent();
        return true;
    case Qt::Key_Backspace: return mods == Qt::NoModifier && BackOverIndent();
    default: return false;
    }
}

void IndentKeys::NewLine() {
    QTextCursor cursor = editor_.textCursor();
    const QString line = cursor.block().text();
    const QString before = line.left(cursor.positionInBlock());
    int depth = LeadingBlanks(line);
    if (language_() == tree::Language::Python && before.trimmed().endsWith(u':')) depth += Step();
    cursor.insertText(QStringLiteral("\n") + QString(depth, u' '));
    editor_.setTextCursor(cursor);
}

// With a selection, every selected line goes a step deeper; without, blanks up to the next step.
void IndentKeys::Indent() {
    QTextCursor cursor = editor_.textCursor();
    if (!cursor.hasSelection()) {
        const int column = cursor.positionInBlock();
        cursor.insertText(QString(Step() - column % Step(), u' '));
        return;
    }
    QTextBlock block = editor_.document()->findBlock(cursor.selectionStart());
    const QTextBlock last = editor_.document()->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    for (;; block = block.next()) {
        QTextCursor at(block);
        at.insertText(QString(Step(), u' '));
        if (block == last) break;
    }
    cursor.endEditBlock();
}

void IndentKeys::Unindent() {
    QTextCursor cursor = editor_.textCursor();
    QTextBlock block = editor_.document()->findBlock(cursor.selectionStart());
    const QTextBlock last = editor_.document()->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    for (;; block = block.next()) {
        const int blanks = std::min(LeadingBlanks(block.text()), Step());
        QTextCursor at(block);
        at.setPosition(block.position() + blanks, QTextCursor::KeepAnchor);
        at.removeSelectedText();
        if (block == last) break;
    }
    cursor.endEditBlock();
}

// In the leading blanks, Backspace removes back to the previous step; elsewhere it is an ordinary Backspace.
bool IndentKeys::BackOverIndent() {
    QTextCursor cursor = editor_.textCursor();
    if (cursor.hasSelection()) return false;
    const int column = cursor.positionInBlock();
    if (column == 0 || LeadingBlanks(cursor.block().text()) < column) return false;
    const int remove = (column - 1) % Step() + 1;
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, remove);
    cursor.removeSelectedText();
    return true;
}
