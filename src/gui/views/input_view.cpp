// The input field's widget: the pupil's edits go to the component; the read part greys, the current read is marked.
#include "input_view.h"

#include "guarded.h"
#include "system_colors.h"

#include <QAccessible>
#include <QKeyEvent>

namespace {
const QColor kReadText(0x80, 0x80, 0x80);
}  // namespace

InputMemoView::InputMemoView(TInputMemo& memo, QWidget* parent)
    : QPlainTextEdit(parent), ControlView(memo, *this), memo_(memo) {
    setLineWrapMode(NoWrap);
    setTabChangesFocus(true);  // the run control's keys stay reachable
    setAccessibleName(QStringLiteral("Ввод"));
    setToolTip(QStringLiteral("Строки, которые прочитает программа. Их можно изменить до нажатия Start."));
    ShowText();
    ShowEditable();
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!syncing_) RunGuarded(window(), [this] { memo_.Edit(toPlainText().toStdString()); });
    });
}

void InputMemoView::OnChanged(Prop prop) {
    switch (prop) {
    case Prop::Lines: ShowText(); break;
    case Prop::ReadOnly: ShowEditable(); break;
    case Prop::Position: ShowRead(); break;
    default: ControlView::OnChanged(prop); break;
    }
}

// While the text can be edited, the keys that move in it or change it are the field's, not the run's (→, Home,
// End, Page Down step the run elsewhere); function keys and Esc still work the run.
bool InputMemoView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && !isReadOnly()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool commandKey = (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35) || key->key() == Qt::Key_Escape;
        if (!commandKey && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void InputMemoView::ShowText() {
    const QString text = QString::fromStdString(memo_.Text());
    if (text == toPlainText()) return;
    syncing_ = true;
    setPlainText(text);
    syncing_ = false;
    ShowRead();
}

// Editable on white; while a run is shown it is the screen's cream and cannot change.
void InputMemoView::ShowEditable() {
    setReadOnly(memo_.ReadOnly());
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(memo_.ReadOnly() ? clCream : memo_.Color(), pal));
    setPalette(pal);
}

int InputMemoView::CharactersBefore(int bytes) const {
    const std::string& text = memo_.Text();
    const auto end = static_cast<std::size_t>(std::clamp(bytes, 0, static_cast<int>(text.size())));
    return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(end)).size());
}

void InputMemoView::ShowRead() {
    QList<QTextEdit::ExtraSelection> marks;
    const int readEnd = CharactersBefore(memo_.ReadEnd());
    const int from = memo_.CurrentFrom() >= 0 ? CharactersBefore(memo_.CurrentFrom()) : readEnd;
    const auto mark = [&](int begin, int end, const QTextCharFormat& format) {
        if (begin >= end) return;
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(begin);
        selection.cursor.setPosition(end, QTextCursor::KeepAnchor);
        selection.format = format;
        marks << selection;
    };
    QTextCharFormat read;
    read.setForeground(kReadText);
    mark(0, from, read);
    QTextCharFormat current;
    current.setBackground(ToQColor(ReadColor, palette()));
    mark(from, readEnd, current);
    setExtraSelections(marks);
    if (from < readEnd) {
        QTextCursor cursor(document());
        cursor.setPosition(readEnd);
        setTextCursor(cursor);
        ensureCursorVisible();
        setAccessibleDescription(QStringLiteral("шаг прочитал: %1").arg(toPlainText().mid(from, readEnd - from).simplified()));
    } else {
        setAccessibleDescription(memo_.ReadOnly() ? QStringLiteral("шаг ничего не прочитал") : QString());
    }
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}
