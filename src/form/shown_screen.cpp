// The screen's last lines, read from the trace a line at a time: nothing of the output before them is touched.
#include "shown_screen.h"

#include <algorithm>

namespace {

// 1 234 567, grouped by thousands with no-break spaces from five digits on, as Russian texts write numbers.
std::string Grouped(int n) {
    std::string digits = std::to_string(n);
    if (digits.size() <= 4) return digits;
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), "\u00A0");
    return digits;
}

// "строка", "строки" or "строк", as the number asks.
std::string_view LinesWord(int n) {
    const int lastTwo = n % 100;
    const int last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return "строк";
    if (last == 1) return "строка";
    if (last >= 2 && last <= 4) return "строки";
    return "строк";
}

}  // namespace

std::string LinesAboveNote(int lines) {
    return "… выше ещё " + Grouped(lines) + " " + std::string(LinesWord(lines));
}

std::vector<std::string> ShownScreen(const Trace& trace, int k, bool closed, const ScreenLimits& limits) {
    const int total = trace.ScreenLineCount(k, closed);
    const int first = total < limits.lines + limits.slack ? 0 : (total - limits.lines) / limits.slack * limits.slack;
    std::vector<std::string> shown;
    shown.reserve(static_cast<std::size_t>(total - first + (first > 0 ? 1 : 0)));
    if (first > 0) shown.push_back(LinesAboveNote(first));
    for (ScreenLinePart& line : trace.ScreenLinesCut(k, first, total - first, limits.lineBytes, closed)) {
        if (line.cut) line.text += kLineCutMark;
        shown.push_back(std::move(line.text));
    }
    return shown;
}
