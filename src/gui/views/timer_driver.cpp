// Each enable starts a fresh interval; a disabled timer leaves no Qt timer running.
#include "timer_driver.h"

#include "guarded.h"

#include <QWidget>

TimerDriver::TimerDriver(TTimer& timer, QWidget* owner) : QObject(owner), timer_(timer) {
    clock_.setInterval(timer_.Interval);
    clock_.setTimerType(Qt::PreciseTimer);
    connect(&clock_, &QTimer::timeout, this, [this, owner] { RunGuarded(owner, [this] { timer_.Tick(); }); });
    timer_.AddListener(this);
    PropertyChanged(timer_, Prop::Enabled);
}

TimerDriver::~TimerDriver() { timer_.RemoveListener(this); }

void TimerDriver::PropertyChanged(TComponent&, Prop prop) {
    if (prop != Prop::Enabled) return;
    if (timer_.Enabled()) {
        clock_.start();
    } else {
        clock_.stop();
    }
}
