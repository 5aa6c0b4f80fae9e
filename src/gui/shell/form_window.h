// The main window: a fixed-size dialog showing the demonstration form.
#pragma once

#include "control_views.h"
#include "demo_form.h"
#include "timer_driver.h"

#include <QWidget>

class FormWindow : public QWidget, public ControlView {
public:
    explicit FormWindow(DemonstrationForm& form);
    DemonstrationForm& Form() const { return form_; }
    const TimerDriver& Timer() const { return *timer_; }
    // Centres the window on the desktop of its screen.
    void CentreOnDesktop();

protected:
    void OnChanged(Prop prop) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    DemonstrationForm& form_;
    TimerDriver* timer_;
};
