// Long work on the window's own thread, in slices: each slice works for a few milliseconds, then the event loop
// runs (repaints, clicks, "Отмена") before the next one. The core's searches are made to stop and go on like this.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>

class SliceRunner : public QObject {
    Q_OBJECT

public:
    // Does a little; true once everything is done.
    using Work = std::function<bool()>;
    // Told after each slice, and once more at the end: finished, or cancelled.
    using Progress = std::function<void()>;
    using Done = std::function<void(bool finished)>;

    explicit SliceRunner(QObject* parent, int sliceMilliseconds = 15);
    ~SliceRunner() override;

    // Starts work (a running one is cancelled first); the first slice runs from the event loop.
    void Start(Work work, Progress progress, Done done);
    // Stops before the next slice; done hears false.
    void Cancel();
    bool Running() const { return static_cast<bool>(work_); }
    // Slices run so far, for tests that the event loop ran between them.
    int Slices() const { return slices_; }

private:
    void Slice();
    void Finish(bool finished);

    int sliceMilliseconds_;
    Work work_;
    Progress progress_;
    Done done_;
    int slices_ = 0;
    int generation_ = 0;  // a slice queued for cancelled work does nothing
};
