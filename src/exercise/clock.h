// Where an attempt takes its time from: the real clocks, or a test's.
#pragma once

#include <chrono>

class Clock {
public:
    virtual ~Clock() = default;
    // For how long an attempt took: never goes back.
    virtual std::chrono::steady_clock::time_point Now() const = 0;
    // For when it began, as a date and time of day.
    virtual std::chrono::system_clock::time_point Wall() const = 0;
};

const Clock& SystemClock();
