// The validator asks the core what the text is; a refusal keeps the text as it was.
#include "number_entry.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

NumberValidator::NumberValidator(NumberEntry& entry) : QValidator(&entry), entry_(entry) {}

namespace {
// "Tr" on the way to "True": a start of one of the language's words, in any letter case.
bool StartsAWord(const QString& text, const ValueWords& words) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    for (std::string_view word : {words.trueWord, words.falseWord})
        if (QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size())).startsWith(t, Qt::CaseInsensitive)) return true;
    return false;
}

constexpr const char* kOnlyNumbers = "только целое число";
constexpr const char* kMinusAlone = "после минуса нужны цифры";

bool IsNumberText(std::string_view t) {
    if (t.starts_with('-')) t.remove_prefix(1);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A cell's value as typed: a lone minus is not one yet; a word or a dash the cell cannot hold is refused.
TypedAnswer ParseCellEntry(const std::string& text, const ValueWords& words, bool booleans) {
    const std::string_view t = TrimBlanks(text);
    if (t == "-") return {TypedKind::Refused, {}, kMinusAlone};
    TypedAnswer typed = ParseTypedAnswer(text, words);
    if (typed.kind == TypedKind::Refused) {
        if (!booleans && !IsNumberText(t)) typed.message = kOnlyNumbers;  // a too long number keeps its own reason
        return typed;
    }
    if (typed.kind == TypedKind::Value && (typed.value.absent || (typed.value.type == ValueType::Boolean && !booleans)))
        return {TypedKind::Refused, {},
                booleans ? "нужно целое число, " + std::string(words.trueWord) + " или " + std::string(words.falseWord)
                         : std::string(kOnlyNumbers)};
    return typed;
}
}  // namespace

TypedAnswer NumberEntry::ParsedValue() const {
    return ParseCellEntry(text().toStdString(), words_.value_or(kPascalWords), booleans_);
}

QValidator::State NumberValidator::validate(QString& input, int&) const {
    if (entry_.words_) {
        const TypedAnswer typed = ParseCellEntry(input.toStdString(), *entry_.words_, entry_.booleans_);
        if (typed.kind != TypedKind::Refused) return Acceptable;
        // "-" on the way to "-5", "Tr" on the way to "True".
        if (TrimBlanks(input.toStdString()) == "-" || (entry_.booleans_ && StartsAWord(input, *entry_.words_)))
            return Intermediate;
        entry_.Refused(typed.message);
        return Invalid;
    }
    const Entry e = ParseEntry(input.toStdString());
    switch (e.kind) {
    case EntryKind::Empty:
    case EntryKind::Number: return Acceptable;
    case EntryKind::Incomplete: return Intermediate;  // "-" on the way to "-5"
    case EntryKind::Refused: break;
    }
    entry_.Refused(e.message);
    return Invalid;
}

NumberEntry::NumberEntry(QWidget* parent) : QLineEdit(parent) {
    setValidator(new NumberValidator(*this));
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnMessage) OnMessage(QString());
    });
}

void NumberEntry::Refused(const std::string& message) const {
    if (OnMessage) OnMessage(QString::fromStdString(message));
}

void NumberEntry::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnEnter) {
        OnEnter();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Qt hides the placeholder of a centred entry while it has focus, and a guess entry always has it: the prompt is
// drawn here then, just right of the caret, so an empty entry still says what it wants.
void NumberEntry::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!text().isEmpty() || placeholderText().isEmpty() || !hasFocus() || !(alignment() & Qt::AlignHCenter)) return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int caret = fontMetrics().horizontalAdvance(u' ') / 2;
    painter.drawText(area.translated(caret + fontMetrics().horizontalAdvance(placeholderText()) / 2, 0),
                     Qt::AlignCenter, placeholderText());
}
