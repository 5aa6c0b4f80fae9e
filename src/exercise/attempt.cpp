// Opening rows, judging answers and keeping the player on the row being filled.
#include "attempt.h"

#include "check_answer.h"
#include "typed_answer.h"

#include <algorithm>
#include <sstream>

namespace {

std::string PrintedWords(std::string_view printed) {
    std::istringstream in{std::string(printed)};
    std::string text;
    for (std::string w; in >> w;) text += (text.empty() ? "" : " ") + w;
    return text;
}

FillCell MakeCell(FillWhat what, int step, std::string name, std::string expected) {
    FillCell c;
    c.what = what;
    c.accessibleName = "Шаг " + std::to_string(step) + ", " + name;
    c.name = std::move(name);
    c.expected = std::move(expected);
    return c;
}

}  // namespace

bool FillRow::Done() const {
    return std::all_of(cells.begin(), cells.end(), [](const FillCell& c) { return c.Settled(); });
}

bool FillRow::LineOpen() const { return !cells.empty() && cells.front().what == FillWhat::Line && !cells.front().Settled(); }

const FillCell* FillRow::Find(FillWhat what, int cell) const {
    for (const FillCell& c : cells) {
        if (c.what == what && c.cell == cell) return &c;
    }
    return nullptr;
}

Attempt::Attempt(Player& player, AttemptSettings settings, const Clock& clock)
    : player_(player), trace_(player.SharedTrace()), settings_(settings), clock_(clock), classifier_(trace_) {
    player_.AddObserver(this);
}

Attempt::~Attempt() { player_.RemoveObserver(this); }

const FillRow* Attempt::Current() const { return state_ == AttemptState::Filling ? &rows_.back() : nullptr; }

void Attempt::Begin() {
    if (state_ != AttemptState::Ready) return;
    state_ = AttemptState::Filling;
    begun_ = clock_.Now();
    ended_ = *begun_;
    startedWall_ = std::chrono::floor<std::chrono::seconds>(clock_.Wall());
    OpenNextRow();
}

void Attempt::Stop() {
    if (state_ == AttemptState::Filling) End(AttemptState::Stopped);
}

FillRow Attempt::BuildRow(int step) const {
    FillRow row;
    row.step = step;
    const Trace& trace = *trace_;
    const FrameKind kind = trace.KindAt(step);
    if (kind == FrameKind::Ended) return row;
    if (settings_.askNextLine)
        row.cells.push_back(MakeCell(FillWhat::Line, step, std::string(kLineName), std::to_string(trace.LineAt(step))));
    if (kind != FrameKind::Step) return row;
    const MemoryLayout& layout = trace.Layout();
    const auto writes = trace.WritesAt(step);
    for (int cell = 0; cell < layout.CellCount(); ++cell) {
        const CellValue& value = frame_.values[static_cast<std::size_t>(cell)];
        const bool written = std::any_of(writes.begin(), writes.end(), [&](const auto& w) { return w.cell == cell; });
        if (!written && !(settings_.askUnchanged && value.known)) continue;
        FillCell c = MakeCell(FillWhat::Value, step, layout.CellName(cell), value.absent ? "—" : layout.Text(value));
        c.cell = cell;
        c.value = value;
        row.cells.push_back(std::move(c));
    }
    const std::string printed = PrintedWords(trace.PrintedAt(step));
    if (!printed.empty()) row.cells.push_back(MakeCell(FillWhat::Output, step, std::string(kOutputName), printed));
    return row;
}

// Shows the step of the row just done, passes the rows with nothing to fill and opens the next one.
void Attempt::OpenNextRow() {
    const int n = trace_->StepCount();
    while (static_cast<int>(rows_.size()) < n) {
        const int step = static_cast<int>(rows_.size()) + 1;
        if (step == 1) {
            frame_ = trace_->FrameAt(1, WithScreen::No);  // only the values are asked
        } else {
            trace_->Advance(frame_, WithScreen::No);
        }
        rows_.push_back(BuildRow(step));
        if (!rows_.back().cells.empty()) {
            MovePlayerTo(step - 1);
            Notify(AttemptChange::RowOpened);
            return;
        }
    }
    MovePlayerTo(n);
    End(AttemptState::Finished);
}

void Attempt::MovePlayerTo(int step) {
    moving_ = true;
    if (step == 0) {
        const bool atStart = player_.State() == RunState::Ready && player_.Step() == 0 && player_.Shown() == trace_->Initial();
        if (!atStart) player_.Load(trace_);
    } else if (player_.Step() != step || player_.State() == RunState::Ready) {
        player_.Seek(step);
    }
    moving_ = false;
}

bool Attempt::AnswerLine(int line) {
    if (state_ != AttemptState::Filling || !rows_.back().LineOpen()) return false;
    FillCell& cell = rows_.back().cells.front();
    const int step = rows_.back().step;
    Judge(cell, std::to_string(line) == cell.expected, std::to_string(line),
          [&] { return classifier_.ForLine(step, line); });
    AfterAnswer();
    return true;
}

SubmitResult Attempt::Submit(const std::vector<std::string>& texts) {
    SubmitResult result;
    if (state_ != AttemptState::Filling || rows_.back().LineOpen()) return result;
    FillRow& row = rows_.back();
    const ValueWords words = trace_->Layout().Words();
    std::vector<std::optional<CellValue>> values(row.cells.size());
    for (std::size_t i = 0; i < row.cells.size() && i < texts.size(); ++i) {
        if (row.cells[i].what != FillWhat::Value || row.cells[i].Settled()) continue;
        const TypedAnswer typed = ParseTypedAnswer(texts[i], words);
        if (typed.kind == TypedKind::Refused) result.refused.emplace_back(i, typed.message);
        if (typed.kind == TypedKind::Value) values[i] = typed.value;
    }
    if (!result.refused.empty()) return result;
    for (std::size_t i = 0; i < row.cells.size() && i < texts.size(); ++i) {
        FillCell& cell = row.cells[i];
        const std::string text(TrimBlanks(texts[i]));
        if (cell.Settled() || text.empty()) continue;
        if (cell.what == FillWhat::Value && values[i]) {
            const CellValue answer = *values[i];
            Judge(cell, SameValue(answer, cell.value), text, [&] { return classifier_.ForValue(row.step, cell.cell, answer); });
            result.checked = true;
        } else if (cell.what == FillWhat::Output) {
            Judge(cell, SamePrintedLine(cell.expected, text), text, [&] { return classifier_.ForOutput(row.step, text); });
            result.checked = true;
        }
    }
    if (result.checked) AfterAnswer();
    return result;
}

bool Attempt::Reveal(std::size_t index) {
    if (state_ != AttemptState::Filling || index >= rows_.back().cells.size()) return false;
    FillCell& cell = rows_.back().cells[index];
    if (!cell.CanReveal()) return false;
    cell.state = FillState::Revealed;
    AfterAnswer();
    return true;
}

void Attempt::Judge(FillCell& cell, bool right, const std::string& text, const std::function<Mistake()>& classify) {
    if (cell.firstAnswer.empty()) cell.firstAnswer = text;
    cell.lastAnswer = text;
    if (right) {
        cell.state = cell.wrongTries == 0 ? FillState::Right : FillState::Corrected;
        return;
    }
    ++cell.wrongTries;
    cell.lastMistake = classify();
    if (!cell.firstMistake) cell.firstMistake = cell.lastMistake;
    if (settings_.reveal == RevealRule::AfterSecondTry && cell.wrongTries >= 2) cell.state = FillState::Revealed;
}

void Attempt::AfterAnswer() {
    Notify(AttemptChange::RowChecked);
    if (state_ == AttemptState::Filling && rows_.back().Done()) OpenNextRow();
}

void Attempt::End(AttemptState state) {
    state_ = state;
    if (begun_) ended_ = clock_.Now();
    Notify(state == AttemptState::Abandoned ? AttemptChange::Abandoned : AttemptChange::Ended);
}

std::chrono::seconds Attempt::Elapsed() const {
    if (!begun_) return std::chrono::seconds(0);
    const auto end = state_ == AttemptState::Filling ? clock_.Now() : ended_;
    return std::chrono::floor<std::chrono::seconds>(end - *begun_);
}

AttemptRecord Attempt::Record(std::string pupil, std::string task) const {
    AttemptRecord record;
    record.pupil = std::move(pupil);
    record.task = std::move(task);
    record.started = startedWall_;
    record.duration = Elapsed();
    record.finished = state_ == AttemptState::Finished;
    for (const FillRow& row : rows_) {
        for (const FillCell& c : row.cells) {
            if (c.firstAnswer.empty()) continue;
            AnswerRecord a;
            a.step = row.step;
            a.line = trace_->LineAt(row.step);
            a.what = c.what;
            a.name = c.name;
            a.answer = c.firstAnswer;
            a.expected = c.expected;
            switch (c.state) {
            case FillState::Right: a.outcome = Outcome::Right; break;
            case FillState::Corrected: a.outcome = Outcome::Corrected; break;
            case FillState::Revealed: a.outcome = Outcome::Revealed; break;
            case FillState::Open: a.outcome = Outcome::Unsettled; break;
            }
            if (c.firstMistake) {
                a.kind = c.firstMistake->kind;
                a.message = c.firstMistake->Text();
            }
            record.answers.push_back(std::move(a));
        }
    }
    return record;
}

void Attempt::PlayerChanged(const Player& player) {
    const bool open = state_ == AttemptState::Ready || state_ == AttemptState::Filling;
    if (!moving_ && open && player.SharedTrace() != trace_) End(AttemptState::Abandoned);
}

void Attempt::AddObserver(AttemptObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void Attempt::RemoveObserver(AttemptObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Attempt::Notify(AttemptChange change) {
    const auto observers = observers_;  // an observer may add or remove observers while being told
    for (AttemptObserver* o : observers) o->AttemptChanged(*this, change);
}
