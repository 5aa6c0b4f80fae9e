// The player's transitions; every command that can do nothing now is ignored.
#include "player.h"

#include <algorithm>
#include <stdexcept>

Player::Player(std::shared_ptr<const Trace> trace) { Load(std::move(trace)); }

void Player::Load(std::shared_ptr<const Trace> trace) {
    if (!trace || trace->StepCount() < 1) throw std::invalid_argument("a run has at least one step");
    trace_ = std::move(trace);
    state_ = RunState::Ready;
    step_ = 0;
    shown_ = trace_->Initial();
    Changed();
}

int Player::NextLine() const {
    if (state_ == RunState::Ready || step_ >= StepCount()) return 0;
    return trace_->LineAt(step_ + 1);
}

bool Player::CanDo(PlayerCommand command) const {
    const bool running = state_ != RunState::Ready;
    const bool ended = state_ == RunState::Ready && step_ == StepCount();
    switch (command) {
    case PlayerCommand::Start:
    case PlayerCommand::Auto: return !running;
    case PlayerCommand::Next: return state_ == RunState::Manual;
    case PlayerCommand::Stop:
    case PlayerCommand::Pause: return running;
    case PlayerCommand::Back: return (running || ended) && step_ > 1;
    case PlayerCommand::Seek: return true;
    }
    return false;
}

void Player::Changed() {
    // A copy: an observer may add or remove observers while being told.
    const auto observers = observers_;
    for (PlayerObserver* o : observers) o->PlayerChanged(*this);
}

// Shows frame k of the run; the last frame ends it.
void Player::GoTo(int k) {
    if (k == step_ + 1 && step_ >= 1 && shown_.step == step_ && !shown_.IsRunOver()) {
        trace_->Advance(shown_, WithScreen::No);
    } else {
        shown_ = trace_->FrameAt(k, WithScreen::No);
    }
    step_ = k;
    if (shown_.IsRunOver()) state_ = RunState::Ready;
}

void Player::Start() { BeginRun(PlayerCommand::Start, RunState::Manual); }
void Player::Auto() { BeginRun(PlayerCommand::Auto, RunState::Automatic); }

// A new run: its first step is shown at once.
void Player::BeginRun(PlayerCommand command, RunState state) {
    if (!CanDo(command)) return;
    state_ = state;
    step_ = 0;
    GoTo(1);
    Changed();
}

void Player::Next() {
    if (!CanDo(PlayerCommand::Next)) return;
    GoTo(step_ + 1);
    Changed();
}

void Player::Tick() {
    if (state_ != RunState::Automatic) return;
    GoTo(step_ + 1);
    Changed();
}

void Player::Back() {
    if (!CanDo(PlayerCommand::Back)) return;
    state_ = RunState::Manual;  // in automatic mode Back pauses first; after the end it returns into the run
    GoTo(step_ - 1);
    Changed();
}

void Player::Seek(int k) {
    k = std::clamp(k, 1, StepCount());
    if (k == step_ && state_ != RunState::Ready) return;
    if (state_ == RunState::Ready) state_ = RunState::Manual;
    GoTo(k);
    Changed();
}

void Player::Stop() {
    if (!CanDo(PlayerCommand::Stop)) return;
    state_ = RunState::Ready;
    shown_ = StoppedAt(shown_);
    shown_.screen.clear();
    step_ = 0;
    Changed();
}

void Player::Pause() {
    if (!CanDo(PlayerCommand::Pause)) return;
    state_ = state_ == RunState::Automatic ? RunState::Manual : RunState::Automatic;
    Changed();
}

void Player::AddObserver(PlayerObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void Player::RemoveObserver(PlayerObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}
