// A table of runs for handouts: one line per run as text, or CSV (UTF-8 with a byte order mark, ";") like the trace
// table's.
#pragma once

#include "output_sink.h"
#include "runs_program.h"

#include <string>
#include <vector>

// "(1, 2): YES", "A = 5; (1, 0): 12 / [строка 5, позиция 12: деление на ноль]", "(3, 3): [ничего не напечатано]".
std::string RunLine(const RunsProgram& program, const RunRow& row);
// How a run ended, as the table's last column says it: "закончилась" or where and why it stopped.
std::string RunEndText(const RunOutcome& outcome);

void WriteRunsText(const RunsProgram& program, const std::vector<RunRow>& rows, OutputSink& out);
// Columns: №, Ввод, Вывод, Шагов, Итог.
void WriteRunsCsv(const RunsProgram& program, const std::vector<RunRow>& rows, OutputSink& out);
