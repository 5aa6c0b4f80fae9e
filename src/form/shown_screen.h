// What the screen panel shows of a run's output: its last few hundred lines, each cut after a few hundred bytes with a
// mark, under a line saying how many earlier lines it leaves out. The whole output stays in the trace and its exports.
#pragma once

#include "trace.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ScreenLimits {
    // At least `lines` of the last lines are shown, and fewer than lines + slack: the first line shown moves in
    // steps of slack, so that most steps only add lines at the bottom.
    int lines = 200;
    int slack = 100;
    std::size_t lineBytes = 500;  // a longer line is cut before the character that would pass this
};

// Ends a cut line; the trace table's exports keep the whole line.
inline constexpr std::string_view kLineCutMark = " … (строка обрезана)";

// The panel's lines for the screen of frame k (closed: as Stop shows it, with the closing message).
std::vector<std::string> ShownScreen(const Trace& trace, int k, bool closed, const ScreenLimits& limits = {});
// The first line when earlier lines are left out: "… выше ещё 1 200 строк".
std::string LinesAboveNote(int lines);
