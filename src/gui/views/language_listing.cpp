// Painting a listing line by line: the gutter (mark, number, arrow), then the text on its background.
#include "language_listing.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

const QColor kCurrent(255, 255, 0);
const QColor kFaultBack(0xFF, 0xD6, 0xD6);
const QColor kFaultText(0x8B, 0x00, 0x00);
const QColor kBlock(0, 0, 255);
const QColor kNumber(0x90, 0x90, 0x90);
const QColor kArrow(0x20, 0x60, 0xD0);
const QColor kNote(0xC0, 0x10, 0x10);

QString Expanded(const std::string& line) {
    QString text = QString::fromStdString(line);
    text.replace(u'\t', QStringLiteral("        "));
    return text;
}

}  // namespace

LanguageListing::LanguageListing(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);  // a screen reader's user reaches each listing by Tab
}

void LanguageListing::SetLines(const std::vector<std::string>& lines, const QString& language) {
    lines_.clear();
    for (const auto& l : lines) lines_.push_back(Expanded(l));
    language_ = language;
    current_ = next_ = 0;
    block_.clear();
    notes_.clear();
    UpdateScroll();
    UpdateName();
    viewport()->update();
    updateGeometry();
}

void LanguageListing::SetStep(int current, const std::vector<int>& block, int next, bool fault) {
    if (current == current_ && block == block_ && next == next_ && fault == fault_) return;
    current_ = current;
    block_ = block;
    next_ = next;
    fault_ = fault;
    KeepInView(current_ > 0 ? current_ : next_);
    UpdateName();
    viewport()->update();
}

void LanguageListing::SetNotes(std::map<int, QString> notes) {
    notes_ = std::move(notes);
    viewport()->update();
}

QString LanguageListing::LineText(int line) const {
    return line >= 1 && line <= LineCount() ? lines_[static_cast<std::size_t>(line - 1)] : QString();
}

int LanguageListing::LineHeight() const { return QFontMetrics(font()).height() + 2; }

// A note's mark, the numbers' widest, and the arrow.
int LanguageListing::GutterWidth() const {
    const QFontMetrics fm(font());
    const int digits = QString::number(std::max(1, LineCount())).size();
    return fm.horizontalAdvance(QLatin1Char('!')) + fm.horizontalAdvance(QLatin1Char('0')) * digits + fm.height() + 6;
}

QRect LanguageListing::LineRect(int line) const {
    return QRect(0, (line - 1) * LineHeight() - verticalScrollBar()->value(), viewport()->width(), LineHeight());
}

QSize LanguageListing::sizeHint() const {
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString& l : lines_) widest = std::max(widest, fm.horizontalAdvance(l));
    const int frame = 2 * frameWidth();
    return {GutterWidth() + widest + fm.horizontalAdvance(QLatin1Char(' ')) * 2 + frame + verticalScrollBar()->sizeHint().width(),
            LineHeight() * std::max(1, LineCount()) + frame};
}

QSize LanguageListing::minimumSizeHint() const { return {GutterWidth() * 3, LineHeight() * 3}; }

void LanguageListing::UpdateScroll() {
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString& l : lines_) widest = std::max(widest, fm.horizontalAdvance(l));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(LineHeight());
    verticalScrollBar()->setRange(0, std::max(0, LineHeight() * LineCount() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, GutterWidth() + widest + 8 - viewport()->width()));
}

void LanguageListing::KeepInView(int line) {
    if (line < 1) return;
    const int top = (line - 1) * LineHeight();
    QScrollBar& bar = *verticalScrollBar();
    if (top < bar.value()) bar.setValue(top);
    else if (top + LineHeight() > bar.value() + viewport()->height()) bar.setValue(top + LineHeight() - viewport()->height());
}

void LanguageListing::UpdateName() {
    const int line = current_ > 0 ? current_ : next_;
    const QString name = line > 0 ? QStringLiteral("%1, строка %2: %3").arg(language_).arg(line).arg(LineText(line).trimmed())
                                  : QStringLiteral("%1: текст программы").arg(language_);
    if (name == accessibleName()) return;
    setAccessibleName(name);
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void LanguageListing::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QFontMetrics fm(font());
    const int height = LineHeight();
    const int gutter = GutterWidth();
    const int markWidth = fm.horizontalAdvance(QLatin1Char('!')) + 2;
    const int numbersRight = gutter - fm.height() - 2;
    const int scrollX = horizontalScrollBar()->value();
    const int first = std::max(1, verticalScrollBar()->value() / height + 1);
    const int last = std::min(LineCount(), (verticalScrollBar()->value() + viewport()->height()) / height + 1);
    for (int line = first; line <= last; ++line) {
        const QRect row = LineRect(line);
        const bool lit = line == current_;
        const bool inBlock = std::find(block_.begin(), block_.end(), line) != block_.end();
        if (lit) p.fillRect(QRect(gutter, row.top(), row.width() - gutter, row.height()), fault_ ? kFaultBack : kCurrent);
        if (notes_.count(line)) {
            p.setPen(kNote);
            QFont bold = font();
            bold.setBold(true);
            p.setFont(bold);
            p.drawText(QRect(1, row.top(), markWidth, row.height()), Qt::AlignCenter, QStringLiteral("!"));
            p.setFont(font());
        }
        p.setPen(kNumber);
        p.drawText(QRect(markWidth, row.top(), numbersRight - markWidth, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(line));
        if (line == next_) {
            // a small arrow pointing at the line the next step runs
            const int size = std::max(4, fm.height() / 3);
            const QPointF tip(gutter - 3, row.center().y());
            QPainterPath arrow;
            arrow.moveTo(tip);
            arrow.lineTo(tip.x() - size, tip.y() - size);
            arrow.lineTo(tip.x() - size, tip.y() + size);
            arrow.closeSubpath();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.fillPath(arrow, kArrow);
            p.setRenderHint(QPainter::Antialiasing, false);
        }
        p.save();
        p.setClipRect(QRect(gutter, row.top(), row.width() - gutter, row.height()));
        p.setPen(lit && fault_ ? kFaultText : inBlock ? kBlock : palette().color(QPalette::Text));
        p.drawText(QRect(gutter + 4 - scrollX, row.top(), 100000, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   lines_[static_cast<std::size_t>(line - 1)]);
        if (notes_.count(line)) {
            // the line a translation computes otherwise, underlined in red
            p.setPen(QPen(kNote, 1, Qt::DashLine));
            const int y = row.bottom() - 1;
            p.drawLine(gutter + 4 - scrollX, y, gutter + 4 - scrollX + fm.horizontalAdvance(lines_[static_cast<std::size_t>(line - 1)]), y);
        }
        p.restore();
    }
}

void LanguageListing::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScroll();
    KeepInView(current_ > 0 ? current_ : next_);
}

void LanguageListing::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateScroll();
        KeepInView(current_ > 0 ? current_ : next_);
        updateGeometry();
    }
}

bool LanguageListing::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int line = (help->pos().y() + verticalScrollBar()->value()) / LineHeight() + 1;
        const auto note = notes_.find(line);
        if (note != notes_.end()) QToolTip::showText(help->globalPos(), note->second, viewport());
        else QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
