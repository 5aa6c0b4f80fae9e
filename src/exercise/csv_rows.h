// Reading CSV as our files write it (RFC 4180 with ';'), for results files read back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using CsvRow = std::vector<std::string>;

// Quoted fields may hold ';', doubled quotes and line breaks; CRLF or LF ends a row. None, with error set
// ("строка 3: кавычка не закрыта", rows counted as a spreadsheet counts them), when the text breaks the rules.
std::optional<std::vector<CsvRow>> ParseCsvRows(std::string_view text, std::string& error);
