// Slices queued on the event loop, each bounded by a clock.
#include "slice_runner.h"

#include <QTimer>

SliceRunner::SliceRunner(QObject* parent, int sliceMilliseconds) : QObject(parent), sliceMilliseconds_(sliceMilliseconds) {}

SliceRunner::~SliceRunner() = default;

void SliceRunner::Start(Work work, Progress progress, Done done) {
    Cancel();
    work_ = std::move(work);
    progress_ = std::move(progress);
    done_ = std::move(done);
    slices_ = 0;
    const int generation = ++generation_;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == generation_) Slice();
    });
}

void SliceRunner::Cancel() {
    if (Running()) Finish(false);
}

void SliceRunner::Slice() {
    if (!work_) return;
    QElapsedTimer clock;
    clock.start();
    bool over = false;
    do {
        over = work_();
    } while (!over && clock.elapsed() < sliceMilliseconds_);
    ++slices_;
    if (progress_) progress_();
    if (over) {
        Finish(true);
        return;
    }
    const int generation = generation_;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == generation_) Slice();
    });
}

void SliceRunner::Finish(bool finished) {
    ++generation_;
    work_ = nullptr;
    const Done done = std::move(done_);
    done_ = nullptr;
    progress_ = nullptr;
    if (done) done(finished);
}
