// "Угадай по шагам": while stepping by hand, the pupil guesses each array element a step is about to write.
#pragma once

#include "player.h"
#include "question.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The step about to be shown writes this cell with this value.
struct GuessQuestion {
    int step = 0;
    int cell = 0;
    CellValue value;
    friend bool operator==(const GuessQuestion&, const GuessQuestion&) = default;
};

// How a question was settled: the pupil's value right or wrong, or Next pressed instead.
enum class GuessOutcome : std::uint8_t { Right, Wrong, GivenUp };

// The last question settled, while the step it asked about is the one shown: the view marks the cell.
struct GuessVerdict {
    int step = 0;
    int cell = 0;
    GuessOutcome outcome = GuessOutcome::Right;
    friend bool operator==(const GuessVerdict&, const GuessVerdict&) = default;
};

// Follows the player without changing how it plays: a question stands only in manual stepping, before a
// step not shown yet in this run; Back, the timeline and automatic mode pass over it. A new run starts
// the count afresh. Array elements are asked, as in the exam; scalars only when the program's question names them
// (otherwise they are the loop's business).
class GuessMode : private PlayerObserver {
public:
    explicit GuessMode(Player& player);
    ~GuessMode();
    GuessMode(const GuessMode&) = delete;
    GuessMode& operator=(const GuessMode&) = delete;

    bool IsOn() const { return on_; }
    void SetOn(bool on);
    // The question of the program played: the scalars it names are asked too.
    void SetQuestion(Question question);

    // The question standing before the next step, if any: the view shows an entry over its cell.
    const std::optional<GuessQuestion>& Pending() const { return pending_; }
    // The pupil's guess for the pending question: counted, then the step is shown. False when none stands.
    bool Answer(const CellValue& value);
    bool Answer(std::int64_t value) { return Answer(CellValue::Int(value)); }

    // Next-line prediction: before each step not shown yet, the line that runs is asked first (a click on the
    // listing), then the step's value question, if any.
    bool AsksNextLine() const { return askLine_; }
    void SetAskNextLine(bool on);
    // The step whose line is asked, while that question stands.
    const std::optional<int>& PendingLine() const { return pendingLine_; }
    // The pupil's line for the pending line question: counted, then the step's value question stands or the
    // step is shown. False when none stands.
    bool AnswerLine(int line);
    int LinesRight() const { return linesRight_; }
    int LinesWrong() const { return linesWrong_; }
    int LinesGivenUp() const { return linesGivenUp_; }

    int Right() const { return right_; }
    int Wrong() const { return wrong_; }
    int GivenUp() const { return givenUp_; }  // Next pressed instead of answering
    int Asked() const { return right_ + wrong_ + givenUp_; }
    // The last verdict while the run goes on; the summary ("Верно 17 из 22") once it has ended by itself.
    std::string Status() const;
    // The question settled by the step shown, if the player shows it.
    std::optional<GuessVerdict> ShownVerdict() const;
    // Whether the pending question is the first of the run: the view says what to do.
    bool FirstQuestion() const { return pending_.has_value() && Asked() == 0; }

    // Told after every change of the question, the counts or the status.
    std::function<void()> OnChange;

private:
    void PlayerChanged(const Player& player) override;
    void Update();
    bool Asks(const MemoryLayout& layout, int cell) const;
    void ResetCounts();
    void Notify();

    Player& player_;
    bool on_ = false;
    Question question_;
    std::optional<GuessQuestion> pending_;
    int furthest_ = 0;  // the furthest step shown in this run
    int right_ = 0;
    int wrong_ = 0;
    int givenUp_ = 0;
    bool askLine_ = false;
    std::optional<int> pendingLine_;
    int lineAnsweredFor_ = 0;  // the step whose line question is answered
    int linesRight_ = 0;
    int linesWrong_ = 0;
    int linesGivenUp_ = 0;
    std::string verdict_;
    std::optional<GuessVerdict> last_;
    RunState lastState_;
    int lastStep_;
};
