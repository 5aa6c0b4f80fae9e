// Splitting CSV text into rows of fields.
#include "csv_rows.h"

std::optional<std::vector<CsvRow>> ParseCsvRows(std::string_view text, std::string& error) {
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    bool quoted = false, wasQuoted = false;
    const auto where = [&] { return "строка " + std::to_string(rows.size() + 1) + ": "; };  // as a spreadsheet counts rows
    const auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            if (!field.empty() || wasQuoted) {
                error = where() + "кавычка посреди поля";
                return std::nullopt;
            }
            quoted = wasQuoted = true;
        } else if (c == ';') {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endField();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            if (wasQuoted) {
                error = where() + "текст после закрывающей кавычки";
                return std::nullopt;
            }
            field += c;
        }
    }
    if (quoted) {
        error = where() + "кавычка не закрыта";
        return std::nullopt;
    }
    if (!field.empty() || wasQuoted || !row.empty()) {
        endField();
        rows.push_back(std::move(row));
    }
    return rows;
}
