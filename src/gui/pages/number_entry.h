// An entry for one whole number: other input is refused in place, and the entry says why.
#pragma once

#include "check_answer.h"

#include <QLineEdit>
#include <QValidator>
#include <functional>

class NumberEntry;

class NumberValidator : public QValidator {
public:
    explicit NumberValidator(NumberEntry& entry);
    State validate(QString& input, int& pos) const override;

private:
    NumberEntry& entry_;
};

class NumberEntry : public QLineEdit {
public:
    explicit NumberEntry(QWidget* parent = nullptr);
    Entry Parsed() const { return ParseEntry(text().toStdString()); }

    // Why input was refused; an empty text once input is accepted again.
    std::function<void(const QString&)> OnMessage;
    // Enter pressed, whether or not the text is a whole number yet.
    std::function<void()> OnEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class NumberValidator;
    void Refused(const std::string& message) const;
};
