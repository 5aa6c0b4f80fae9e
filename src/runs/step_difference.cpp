// Walking two traces side by side to the first step where they go different ways.
#include "step_difference.h"

#include <algorithm>

namespace {

int LineOf(const Trace& t, int k) { return k <= t.StepCount() && t.KindAt(k) != FrameKind::Ended ? t.LineAt(k) : 0; }
std::string PrintedOf(const Trace& t, int k) { return k <= t.StepCount() ? std::string(t.PrintedAt(k)) : std::string(); }

// "строка 7 (writeln('YES'))", "конец программы".
std::string LineText(const Trace& listing, int line) {
    if (line <= 0 || line > static_cast<int>(listing.Listing().size())) return "конец программы";
    std::string text = listing.Listing()[static_cast<std::size_t>(line - 1)];
    const auto first = text.find_first_not_of(" \t");
    text = first == std::string::npos ? std::string() : text.substr(first);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == ';')) text.pop_back();
    return "строка " + std::to_string(line) + " (" + text + ")";
}

std::string Shown(const std::string& printed) {
    std::string text = printed;
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return "«" + text + "»";
}

}  // namespace

std::optional<StepDifference> FirstDifference(const Trace& before, const Trace& after) {
    const int last = std::max(before.StepCount(), after.StepCount());
    for (int k = 1; k <= last; ++k) {
        StepDifference d;
        d.step = k;
        d.lineBefore = LineOf(before, k);
        d.lineAfter = LineOf(after, k);
        d.printedBefore = PrintedOf(before, k);
        d.printedAfter = PrintedOf(after, k);
        const bool ended = (k > before.StepCount()) != (k > after.StepCount());
        if (d.lineBefore == d.lineAfter && d.printedBefore == d.printedAfter && !ended) continue;
        if (d.lineBefore != d.lineAfter && k > 1) {
            d.decidingStep = k - 1;
            d.decidingLine = LineOf(before, k - 1);
        }
        return d;
    }
    return std::nullopt;
}

std::string DifferenceText(const StepDifference& d, const Trace& listing, const std::string& before, const std::string& after) {
    std::string text = "шаг " + std::to_string(d.step) + ": ";
    if (d.lineBefore != d.lineAfter) {
        text += "при " + before + " — " + LineText(listing, d.lineBefore) + ", при " + after + " — " +
                LineText(listing, d.lineAfter);
        if (d.decidingStep > 0)
            text += "; решила проверка на шаге " + std::to_string(d.decidingStep) + ", " + LineText(listing, d.decidingLine);
        return text;
    }
    return text + LineText(listing, d.lineBefore) + ": при " + before + " напечатано " + Shown(d.printedBefore) +
           ", при " + after + " — " + Shown(d.printedAfter);
}
