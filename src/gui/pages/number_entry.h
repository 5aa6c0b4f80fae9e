// An entry for one whole number, or for any value a memory cell holds: other input is refused in place, and the
// entry says why.
#pragma once

#include "check_answer.h"
#include "typed_answer.h"

#include <optional>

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
    // From now on the entry takes a cell's value: a whole number of any length, and with booleans the language's
    // TRUE/FALSE (True/False in Python).
    void AcceptValues(const ValueWords& words, bool booleans) {
        words_ = words;
        booleans_ = booleans;
    }
    // The value typed, when the entry takes values: a lone minus or a word the cell cannot hold is refused, saying why.
    TypedAnswer ParsedValue() const;

    // Why input was refused; an empty text once input is accepted again.
    std::function<void(const QString&)> OnMessage;
    // Enter pressed, whether or not the text is a whole number yet.
    std::function<void()> OnEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class NumberValidator;
    void Refused(const std::string& message) const;
    std::optional<ValueWords> words_;  // none: whole numbers in 32 bits only
    bool booleans_ = false;
};
