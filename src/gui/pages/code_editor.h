// A program editor with line numbers in a gutter; lines with compile errors are marked there and in the text, and
// tell their messages in a tooltip.
#pragma once

#include "tree.h"

#include <QPlainTextEdit>

#include <vector>

class CodeEditor : public QPlainTextEdit {
public:
    explicit CodeEditor(QWidget* parent);

    // Marks exactly the lines these errors are on; none clears the marks.
    void SetErrors(std::vector<tree::Diagnostic> errors);
    const std::vector<tree::Diagnostic>& Errors() const { return errors_; }
    // The marked lines, 1-based, ascending, each once.
    QList<int> MarkedLines() const;
    // The messages of a line's errors, one a line; empty for a line without errors.
    QString MessagesAt(int line) const;
    // Puts the cursor at a line and column (both 1-based) and shows it.
    void GoTo(int line, int column);

    QWidget& Gutter() const { return *gutter_; }
    // The line whose number the gutter shows at a height of the gutter, 0 for none.
    int LineAtGutter(int y) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class LineGutter;
    int GutterWidth() const;
    void PlaceGutter();
    void PaintGutter(QPainter& p, const QRect& area);
    void ShowMarks();

    QWidget* gutter_;
    std::vector<tree::Diagnostic> errors_;
};
