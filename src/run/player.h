// Plays a recorded run: the run state, a cursor into the trace, and the commands of the button bar.
#pragma once

#include "trace.h"

#include <memory>
#include <vector>

enum class RunState { Ready, Manual, Automatic };

enum class PlayerCommand { Start, Next, Stop, Auto, Pause, Back, Seek };

class Player;

class PlayerObserver {
public:
    virtual void PlayerChanged(const Player& player) = 0;

protected:
    ~PlayerObserver() = default;
};

class Player {
public:
    explicit Player(std::shared_ptr<const Trace> trace);

    const Trace& GetTrace() const { return *trace_; }
    std::shared_ptr<const Trace> SharedTrace() const { return trace_; }
    // Plays another run from Ready, as at start-up.
    void Load(std::shared_ptr<const Trace> trace);

    RunState State() const { return state_; }
    // Steps performed in the current run: 0 before a run and after Stop, N once the run ended by itself.
    int Step() const { return step_; }
    int StepCount() const { return trace_->StepCount(); }
    // What the display shows now, but for the screen: the trace gives the lines in view (ScreenLinesAt and the
    // like, for step Shown().step, closed when Shown().kind is Ended), so a jump costs no more than the values.
    const Frame& Shown() const { return shown_; }
    // The listing line the next step shows, 0 when no step follows.
    int NextLine() const;
    // Whether a command can do anything now; the buttons follow this.
    bool CanDo(PlayerCommand command) const;

    void Start();
    void Next();
    void Back();
    void Seek(int k);
    void Stop();
    void Auto();
    void Pause();
    void Tick();

    void AddObserver(PlayerObserver* observer);
    void RemoveObserver(PlayerObserver* observer);

private:
    void GoTo(int k);
    void BeginRun(PlayerCommand command, RunState state);
    void Changed();

    std::shared_ptr<const Trace> trace_;
    RunState state_ = RunState::Ready;
    int step_ = 0;
    Frame shown_;
    std::vector<PlayerObserver*> observers_;
};
