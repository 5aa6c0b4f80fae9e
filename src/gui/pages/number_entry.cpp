// The validator asks the core what the text is; a refusal keeps the text as it was.
#include "number_entry.h"

#include <QKeyEvent>

NumberValidator::NumberValidator(NumberEntry& entry) : QValidator(&entry), entry_(entry) {}

QValidator::State NumberValidator::validate(QString& input, int&) const {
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
