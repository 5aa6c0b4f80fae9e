// Questions before writing steps, and the counts of the answers.
#include "guess_mode.h"

#include <algorithm>

GuessMode::GuessMode(Player& player) : player_(player), lastState_(player.State()), lastStep_(player.Step()) {
    player_.AddObserver(this);
}

GuessMode::~GuessMode() { player_.RemoveObserver(this); }

void GuessMode::SetOn(bool on) {
    if (on == on_) return;
    on_ = on;
    Update();
    Notify();
}

void GuessMode::SetAskNextLine(bool on) {
    if (on == askLine_) return;
    askLine_ = on;
    Update();
    Notify();
}

void GuessMode::SetQuestion(Question question) {
    if (question == question_) return;
    question_ = std::move(question);
    Update();
    Notify();
}

bool GuessMode::Asks(const MemoryLayout& layout, int cell) const {
    const Variable& v = layout.VariableOf(cell);
    return v.IsArray() || question_.NamesVariable(v.name);
}

void GuessMode::ResetCounts() {
    right_ = wrong_ = givenUp_ = 0;
    linesRight_ = linesWrong_ = linesGivenUp_ = 0;
    lineAnsweredFor_ = 0;
    furthest_ = 0;
    verdict_.clear();
    last_.reset();
}

bool GuessMode::Answer(const CellValue& value) {
    if (!pending_) return false;
    const GuessQuestion q = *pending_;
    pending_.reset();  // answered: showing the step is not giving up
    const std::string name = player_.GetTrace().Layout().CellName(q.cell);
    const auto& layout = player_.GetTrace().Layout();
    const bool right = q.value == value;
    if (right) {
        ++right_;
        verdict_ = name + ": верно";
    } else {
        ++wrong_;
        verdict_ = name + ": неверно, записано " + layout.Text(q.value);
    }
    last_ = GuessVerdict{q.step, q.cell, right ? GuessOutcome::Right : GuessOutcome::Wrong};
    player_.Next();
    return true;
}

bool GuessMode::AnswerLine(int line) {
    if (!pendingLine_) return false;
    const int step = *pendingLine_;
    pendingLine_.reset();
    lineAnsweredFor_ = step;
    const int actual = player_.GetTrace().LineAt(step);
    if (line == actual) {
        ++linesRight_;
        verdict_ = "Строка " + std::to_string(actual) + ": верно";
    } else {
        ++linesWrong_;
        verdict_ = "Строка " + std::to_string(line) + ": неверно, выполняется строка " + std::to_string(actual);
    }
    Update();
    if (pending_) {
        Notify();
    } else {
        player_.Next();
    }
    return true;
}

std::string GuessMode::Status() const {
    if (!on_) return {};
    const bool endedByItself = player_.State() == RunState::Ready && player_.Step() == player_.StepCount();
    const int lines = linesRight_ + linesWrong_ + linesGivenUp_;
    if (endedByItself && Asked() + lines > 0) {
        const std::string values = "верно " + std::to_string(right_) + " из " + std::to_string(Asked());
        if (lines == 0) return "В" + values.substr(std::string("в").size());
        const std::string linesRight = "верно " + std::to_string(linesRight_) + " из " + std::to_string(lines);
        return Asked() == 0 ? "Строки: " + linesRight : "Значения: " + values + "; строки: " + linesRight;
    }
    return verdict_;
}

std::optional<GuessVerdict> GuessMode::ShownVerdict() const {
    if (!on_ || !last_ || player_.Step() != last_->step || player_.State() == RunState::Ready) return std::nullopt;
    return last_;
}

void GuessMode::PlayerChanged(const Player& player) {
    // Leaving Ready at the first step or after Stop begins a new run; Back from the end returns into the old one.
    if (lastState_ == RunState::Ready && player.State() != RunState::Ready && (lastStep_ == 0 || player.Step() == 1))
        ResetCounts();
    // Showing the asked step without an answer (Next, or the timeline onto it) gives the question up.
    if (pending_ && player.Step() == pending_->step) {
        ++givenUp_;
        verdict_ = player.GetTrace().Layout().CellName(pending_->cell) + ": не угадано, записано " +
                   player.GetTrace().Layout().Text(pending_->value);
        last_ = GuessVerdict{pending_->step, pending_->cell, GuessOutcome::GivenUp};
    }
    if (pendingLine_ && player.Step() == *pendingLine_) {
        ++linesGivenUp_;
        verdict_ = "Строка не угадана: выполнена строка " + std::to_string(player.GetTrace().LineAt(*pendingLine_));
    }
    lastState_ = player.State();
    lastStep_ = player.Step();
    Update();
    Notify();
}

void GuessMode::Update() {
    pending_.reset();
    pendingLine_.reset();
    furthest_ = std::max(furthest_, player_.Step());
    const int next = player_.Step() + 1;
    if (!on_ || player_.State() != RunState::Manual || next > player_.StepCount() || next <= furthest_) return;
    const Trace& trace = player_.GetTrace();
    if (trace.KindAt(next) != FrameKind::Step) return;
    if (askLine_ && lineAnsweredFor_ != next) {
        pendingLine_ = next;
        return;
    }
    for (const auto& w : trace.WritesAt(next)) {
        // A place a list gives up (pop) holds nothing to guess.
        if (w.value.absent || !Asks(trace.Layout(), w.cell)) continue;
        pending_ = GuessQuestion{next, w.cell, w.value};
        return;
    }
}

void GuessMode::Notify() {
    if (OnChange) OnChange();
}
