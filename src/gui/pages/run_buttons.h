// The run control's buttons again on another page that shows the run: each one clicks, is enabled and is named as
// its button on the demonstration tab, and the step counter stands beside them.
#pragma once

#include "components.h"

#include <QWidget>

#include <vector>

class DemonstrationForm;
class QLabel;
class QPushButton;

class RunButtons : public QWidget, private ChangeListener {
public:
    RunButtons(DemonstrationForm& form, QWidget* parent);
    ~RunButtons() override;
    RunButtons(const RunButtons&) = delete;
    RunButtons& operator=(const RunButtons&) = delete;

    // The button standing for one of the form's run buttons.
    QPushButton& ButtonFor(const TBitBtn& button) const;
    QLabel& Counter() const { return *counter_; }

private:
    void PropertyChanged(TComponent& sender, Prop prop) override;

    struct Mirror {
        TBitBtn* button;
        QPushButton* shown;
    };
    std::vector<Mirror> mirrors_;
    TLabel* step_;
    QLabel* counter_;
};
