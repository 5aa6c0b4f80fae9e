// Counting a finished attempt.
#include "attempt_record.h"

#include <algorithm>

namespace {

constexpr std::array<std::string_view, 4> kOutcomeNames = {"верно", "исправлено", "показано", "не исправлено"};

std::string TwoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string_view OutcomeName(Outcome outcome) { return kOutcomeNames[static_cast<std::size_t>(outcome)]; }

std::optional<Outcome> OutcomeOfName(std::string_view name) {
    for (std::size_t i = 0; i < kOutcomeNames.size(); ++i) {
        if (kOutcomeNames[i] == name) return static_cast<Outcome>(i);
    }
    return std::nullopt;
}

AttemptSummary Summarize(const AttemptRecord& record) {
    AttemptSummary s;
    s.duration = record.duration;
    s.finished = record.finished;
    for (const AnswerRecord& a : record.answers) {
        ++s.answered;
        const bool line = a.what == FillWhat::Line;
        s.linesAnswered += line ? 1 : 0;
        switch (a.outcome) {
        case Outcome::Right:
            ++s.right;
            s.linesRight += line ? 1 : 0;
            continue;
        case Outcome::Corrected: ++s.corrected; break;
        case Outcome::Revealed: ++s.revealed; break;
        case Outcome::Unsettled: ++s.unsettled; break;
        }
        ++s.byKind[static_cast<std::size_t>(a.kind)];
        if (s.wrongSteps.empty() || s.wrongSteps.back() != a.step) s.wrongSteps.push_back(a.step);
    }
    std::sort(s.wrongSteps.begin(), s.wrongSteps.end());
    s.wrongSteps.erase(std::unique(s.wrongSteps.begin(), s.wrongSteps.end()), s.wrongSteps.end());
    return s;
}

std::string DurationText(std::chrono::seconds duration) {
    const long long total = std::max<long long>(0, duration.count());
    if (total < 60) return std::to_string(total) + " с";
    return std::to_string(total / 60) + " мин " + TwoDigits(total % 60) + " с";
}

std::vector<TextPiece> SummaryPieces(const AttemptSummary& s) {
    std::vector<TextPiece> pieces;
    std::string text = "Верно с первого раза " + std::to_string(s.right) + " из " + std::to_string(s.answered) + ".";
    if (s.corrected + s.revealed > 0)
        text += " Исправлено " + std::to_string(s.corrected) + ", показано " + std::to_string(s.revealed) + ".";
    if (s.linesAnswered > 0)
        text += "\nСтроки: верно " + std::to_string(s.linesRight) + " из " + std::to_string(s.linesAnswered) + ".";
    std::string kinds;
    for (int k = 0; k < kMistakeKindCount; ++k) {
        const int count = s.byKind[static_cast<std::size_t>(k)];
        if (count > 0)
            kinds += (kinds.empty() ? "" : ", ") + std::string(KindName(static_cast<MistakeKind>(k))) + " — " +
                     std::to_string(count);
    }
    if (!kinds.empty()) text += "\nОшибки: " + kinds + ".";
    if (!s.wrongSteps.empty()) {
        text += "\nШаги с ошибками: ";
        for (std::size_t i = 0; i < s.wrongSteps.size(); ++i) {
            pieces.push_back({text + (i == 0 ? "" : ", "), 0});
            text.clear();
            pieces.push_back({std::to_string(s.wrongSteps[i]), s.wrongSteps[i]});
        }
        text = ".";
    }
    text += "\nВремя: " + DurationText(s.duration) + ".";
    if (!s.finished) text += "\nТаблица заполнена не до конца.";
    pieces.push_back({text, 0});
    return pieces;
}
