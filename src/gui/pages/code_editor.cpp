// The gutter follows the editor's scrolling and type; an error line is a pale red band with the error sign beside its
// number, and its messages show where the mouse rests on it.
#include "code_editor.h"

#include "glyph_icon.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>
#include <set>

namespace {

const QColor kGutter(0xF0, 0xF0, 0xF0);
const QColor kNumber(0x5A, 0x5A, 0x5A);       // over 6:1 on the gutter
const QColor kErrorNumber(0x8B, 0x00, 0x00);  // over 8:1 on the gutter
const QColor kErrorBand(0xFF, 0xE0, 0xE0);

}  // namespace

class LineGutter : public QWidget {
public:
    explicit LineGutter(CodeEditor& editor) : QWidget(&editor), editor_(editor) {
        setObjectName(QStringLiteral("editorGutter"));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        editor_.PaintGutter(p, event->rect());
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const QString messages = editor_.MessagesAt(editor_.LineAtGutter(help->pos().y()));
            if (messages.isEmpty()) {
                QToolTip::hideText();
                event->ignore();
            } else {
                QToolTip::showText(help->globalPos(), messages, this);
            }
            return true;
        }
        return QWidget::event(event);
    }

private:
    CodeEditor& editor_;
};

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent), gutter_(new LineGutter(*this)) {
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::PlaceGutter);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0) {
            gutter_->scroll(0, dy);
        } else {
            gutter_->update(0, rect.y(), gutter_->width(), rect.height());
        }
    });
    PlaceGutter();
}

int CodeEditor::GutterWidth() const {
    const int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
    const QFontMetrics fm(font());
    // Room for the error sign, the number and a margin on each side.
    return fm.height() + fm.horizontalAdvance(u'9') * std::max(2, digits) + fm.horizontalAdvance(u' ') * 2;
}

void CodeEditor::PlaceGutter() {
    setViewportMargins(GutterWidth(), 0, 0, 0);
    const QRect r = contentsRect();
    gutter_->setGeometry(r.left(), r.top(), GutterWidth(), r.height());
    gutter_->update();
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    PlaceGutter();
}

void CodeEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) PlaceGutter();
}

void CodeEditor::PaintGutter(QPainter& p, const QRect& area) {
    p.fillRect(area, kGutter);
    const QList<int> lines = MarkedLines();
    const std::set<int> marked(lines.begin(), lines.end());
    const QFontMetrics fm(font());
    const int sign = fm.height() - 2;
    QFont bold = font();
    bold.setBold(true);
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > area.bottom()) break;
        if (!block.isVisible() || box.bottom() < area.top()) continue;
        const int line = block.blockNumber() + 1;
        const bool error = marked.count(line) != 0;
        const QRect row(0, static_cast<int>(box.top()), gutter_->width() - fm.horizontalAdvance(u' '), fm.height());
        if (error) PaintErrorSign(p, QRectF(1, row.top() + 1, sign, sign));
        p.setFont(error ? bold : font());
        p.setPen(error ? kErrorNumber : kNumber);
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QString::number(line));
    }
}

int CodeEditor::LineAtGutter(int y) const {
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > y) break;
        if (y < box.bottom()) return block.blockNumber() + 1;
    }
    return 0;
}

void CodeEditor::SetErrors(std::vector<tree::Diagnostic> errors) {
    errors_ = std::move(errors);
    ShowMarks();
    gutter_->update();
}

QList<int> CodeEditor::MarkedLines() const {
    std::set<int> lines;
    for (const tree::Diagnostic& d : errors_) lines.insert(d.pos.line);
    return QList<int>(lines.begin(), lines.end());
}

QString CodeEditor::MessagesAt(int line) const {
    QStringList messages;
    for (const tree::Diagnostic& d : errors_)
        if (d.pos.line == line) messages << QString::fromStdString(d.message);
    return messages.join(u'\n');
}

// One band per line with errors, however many it has.
void CodeEditor::ShowMarks() {
    QList<QTextEdit::ExtraSelection> marks;
    for (const int line : MarkedLines()) {
        const QTextBlock block = document()->findBlockByNumber(line - 1);
        if (!block.isValid()) continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(kErrorBand);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    setExtraSelections(marks);
}

void CodeEditor::GoTo(int line, int column) {
    const QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, std::clamp(column - 1, 0, block.length() - 1));
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool CodeEditor::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString messages = MessagesAt(cursorForPosition(help->pos()).blockNumber() + 1);
        if (messages.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), messages, viewport());
        }
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}
