// A recorded run as a table: one row per step, for spreadsheets.
#pragma once

#include "trace.h"

#include <ostream>

// CSV in UTF-8 with a BOM and ";" between fields: Шаг;Строка;Оператор;<one column per cell>;Вывод.
// Cells are the layout's, in its order (for example i, A[0] … A[10]); each row holds what the cells
// show after the step ("?!" for a cell not yet set) and the text the step printed.
void WriteTraceCsv(const Trace& trace, std::ostream& out);
