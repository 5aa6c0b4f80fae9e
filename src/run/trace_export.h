// Writing a run's trace table as CSV (for spreadsheets) and HTML (for browsers and printing), with no GUI toolkit.
#pragma once

#include "trace.h"

#include <iosfwd>
#include <string>
#include <string_view>

// CSV as a spreadsheet in a Russian locale opens it: UTF-8 with a byte order mark, ';' between fields,
// CRLF line ends. The first row names the columns (Шаг;Строка;Оператор;<each cell>;Вывод); then one row per
// step 1..N, as TraceTable describes them. The output column holds exactly what the step printed; a field with
// ';', '"' or a line break is quoted, with inner quotes doubled.
void WriteTraceCsv(const Trace& trace, std::ostream& out);

// A whole HTML page: the listing with line numbers above the table, the header row repeated on every printed
// page, written cells yellow and read cells orange, printed blanks and line breaks made visible.
void WriteTraceHtml(const Trace& trace, std::ostream& out);

// One CSV field, quoted when it needs to be.
std::string CsvField(std::string_view text);
// Text with &, <, > and " escaped for HTML.
std::string HtmlEscaped(std::string_view text);

// The legend under the title of a printed table.
inline constexpr std::string_view kTraceLegend =
    "Значения — после шага. · — пробел, ¶ — перевод строки в выводе. "
    "Жёлтым — ячейка, в которую шаг записал, оранжевым — ячейки, которые он прочитал.";
inline constexpr std::string_view kTraceTitle = "Трассировочная таблица";
