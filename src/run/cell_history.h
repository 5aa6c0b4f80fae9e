// A memory cell's story so far, in words: which step wrote its value and which steps read it.
#pragma once

#include "player.h"

#include <string>

// "A[3] = 5: записано на шаге 10 (строка 7); прочитано на шаге 44"; empty when no run is shown. Of many reads the
// first eight and the last two are named, and how many there are: "…; прочитано на шагах 2, 3, …, 30, 31 — всего
// шагов: 30".
std::string CellHistory(const Player& player, int cell);
// What an absent cell is, in words: a list's place past its end, or a name not yet assigned.
std::string AbsentText(const MemoryLayout& layout, int cell);
