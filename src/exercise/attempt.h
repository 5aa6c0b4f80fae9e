// "Заполни сам": the pupil fills in the trace table one row at a time and each row is checked cell by cell.
//
// Row k is step k. Its cells to fill are what the step changes (each memory cell it writes, and what it prints
// when that has any words), and, when asked, the line that runs: that one comes first, and the row's line and
// statement stay hidden until it is settled. Every other cell is filled in from the run, unless the strict
// form asks for every known cell too. A wrong cell keeps its mistake's sentence; it shows the right value
// when the pupil asks, or by itself after a second wrong try. Once every cell of a row is settled the
// player shows that step, so the run goes on from the right state whatever the pupil typed, and the next
// row with something to fill opens; rows with nothing to fill (a condition's check, the end) pass as shown.
// While row k is open the player stands at step k - 1 (before the run for row 1): the window's buttons
// should stay disabled while the attempt is filling.
#pragma once

#include "attempt_record.h"
#include "clock.h"
#include "mistake.h"
#include "player.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class RevealRule : std::uint8_t {
    OnRequest,       // the right value only when the pupil asks for it after a wrong try
    AfterSecondTry,  // and by itself after a second wrong try
};

struct AttemptSettings {
    bool askUnchanged = false;  // the strict school form: every known cell of every row
    bool askNextLine = false;   // before each step: which line runs next
    RevealRule reveal = RevealRule::AfterSecondTry;
};

enum class FillState : std::uint8_t { Open, Right, Corrected, Revealed };

struct FillCell {
    FillWhat what = FillWhat::Value;
    int cell = -1;             // the memory cell of a value, -1 otherwise
    std::string name;          // "A[3]", "вывод", "строка"
    std::string accessibleName;  // "Шаг 12, A[3]"
    CellValue value;           // the right value of a memory cell
    std::string expected;      // the right answer as text: the value as the language writes it ("—" for a cell
                               // that is not there), the printed words, or the line number
    FillState state = FillState::Open;
    int wrongTries = 0;
    std::string firstAnswer;   // as typed; empty until the first try. The first answer is the one scored
    std::string lastAnswer;
    std::optional<Mistake> firstMistake;
    std::optional<Mistake> lastMistake;  // what the view says under a wrong cell

    bool Settled() const { return state != FillState::Open; }
    bool CanReveal() const { return state == FillState::Open && wrongTries > 0; }
};

struct FillRow {
    int step = 0;
    std::vector<FillCell> cells;  // the line first when asked, then memory cells in layout order, then the output
    bool Done() const;
    // The line question stands: the row's line and statement, and the player's next-line arrow, stay hidden.
    bool LineOpen() const;
    // The cell of a memory cell, the output or the line; none when the row does not ask it.
    const FillCell* Find(FillWhat what, int cell = -1) const;
};

enum class AttemptState : std::uint8_t { Ready, Filling, Finished, Stopped, Abandoned };

// What changed: a new row to fill (and the rows passed before it), answers judged in the open row, the attempt
// over (to the end or stopped), the player given another program.
enum class AttemptChange : std::uint8_t { RowOpened, RowChecked, Ended, Abandoned };

class Attempt;

class AttemptObserver {
public:
    virtual void AttemptChanged(const Attempt& attempt, AttemptChange change) = 0;

protected:
    ~AttemptObserver() = default;
};

struct SubmitResult {
    bool checked = false;  // some answer was judged
    std::vector<std::pair<std::size_t, std::string>> refused;  // cells whose text is no value, and why; none judged
};

class Attempt : private PlayerObserver {
public:
    Attempt(Player& player, AttemptSettings settings = {}, const Clock& clock = SystemClock());
    ~Attempt();
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    // Puts the player before the run, starts the clock and opens the first row with something to fill.
    void Begin();
    // Ends the attempt where it stands; the summary says it was not filled to the end.
    void Stop();

    AttemptState State() const { return state_; }
    const AttemptSettings& Settings() const { return settings_; }
    const Trace& GetTrace() const { return *trace_; }
    const MistakeClassifier& Classifier() const { return classifier_; }

    // Rows for steps 1..k so far (Rows()[k - 1] is step k); the last one is being filled while Filling.
    const std::vector<FillRow>& Rows() const { return rows_; }
    const FillRow* Current() const;

    // The pupil's line for the open row's line question (a click on the listing). False when none stands.
    bool AnswerLine(int line);
    // The texts typed into the open row, one per cell in row order (the line's and settled cells' are ignored,
    // an empty text leaves its cell open). Nothing is judged while the line question stands or when some
    // text is not a value.
    SubmitResult Submit(const std::vector<std::string>& texts);
    // Shows the right value of a cell of the open row answered wrong. False when that cell cannot be shown.
    bool Reveal(std::size_t index);

    std::chrono::system_clock::time_point Started() const { return startedWall_; }
    // Whole seconds from Begin to the end, or to now while filling.
    std::chrono::seconds Elapsed() const;
    // Every cell answered so far, for the results file.
    AttemptRecord Record(std::string pupil, std::string task) const;
    AttemptSummary Summary() const { return Summarize(Record({}, {})); }

    void AddObserver(AttemptObserver* observer);
    void RemoveObserver(AttemptObserver* observer);

private:
    void PlayerChanged(const Player& player) override;
    FillRow BuildRow(int step) const;
    void OpenNextRow();
    void AfterAnswer();
    void Judge(FillCell& cell, bool right, const std::string& text, const std::function<Mistake()>& classify);
    void MovePlayerTo(int step);
    void End(AttemptState state);
    void Notify(AttemptChange change);

    Player& player_;
    std::shared_ptr<const Trace> trace_;
    AttemptSettings settings_;
    const Clock& clock_;
    MistakeClassifier classifier_;
    AttemptState state_ = AttemptState::Ready;
    std::vector<FillRow> rows_;
    Frame frame_;  // the frame of the last row's step
    std::optional<std::chrono::steady_clock::time_point> begun_;
    std::chrono::steady_clock::time_point ended_{};
    std::chrono::system_clock::time_point startedWall_{};
    bool moving_ = false;  // the player moves on the attempt's own command
    std::vector<AttemptObserver*> observers_;
};
