// Runs a component timer on a Qt timer: it ticks only while the component is enabled.
#pragma once

#include "components.h"

#include <QObject>
#include <QTimer>

class TimerDriver : public QObject, public ChangeListener {
public:
    TimerDriver(TTimer& timer, QWidget* owner);
    ~TimerDriver() override;
    void PropertyChanged(TComponent& sender, Prop prop) override;
    const QTimer& Clock() const { return clock_; }

private:
    TTimer& timer_;
    QTimer clock_;
};
