// Clicks on the demonstration tab's listing as answers: while a question about the next line stands, a click on a
// line (its text or its number) gives that line.
#pragma once

#include <QObject>
#include <functional>

class DemonstrationForm;

class ListingClicks : public QObject {
public:
    explicit ListingClicks(DemonstrationForm& form, QObject* parent = nullptr);
    ~ListingClicks() override;

    // Clicks go to onLine from now on, the pointer shows a hand over the listing.
    void Arm(std::function<void(int line)> onLine);
    void Disarm();
    bool Armed() const { return static_cast<bool>(onLine_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int LineAt(QObject* panel, int y) const;
    void SetPointer(bool hand);

    DemonstrationForm& form_;
    std::function<void(int)> onLine_;
};
