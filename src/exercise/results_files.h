// Attempts on disk: one CSV file per attempt in a folder the caller names, and read back for a list.
//
// The CSV follows the trace table's: UTF-8 with a byte order mark, ';' between fields, CRLF line ends, a field
// with ';', '"' or a line break quoted with inner quotes doubled. An attempt's file has a header and one row
// per answered cell; the attempt's own fields (pupil, task, start, time, finished) repeat on every row, so
// a class's files pasted one under another stay one table a spreadsheet can filter and count.
#pragma once

#include "attempt_record.h"

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An attempt's rows. An attempt with no answer has a single row with the answer's fields empty.
void WriteAttemptCsv(const AttemptRecord& record, std::ostream& out);
// One row per attempt: the counts, each kind's count of mistakes and the steps with mistakes.
void WriteResultsCsv(const std::vector<AttemptRecord>& records, std::ostream& out);

struct ReadAttempt {
    std::optional<AttemptRecord> record;
    std::string error;  // why the text is not an attempt: "строка 3: в столбце «Шаг» не число «x»"
};
// Reads what WriteAttemptCsv wrote (with or without the byte order mark, CRLF or LF).
ReadAttempt ReadAttemptCsv(std::string_view text);

// "Иванова Маша — Задача 3 — 2024-05-01 10-15-00.csv": characters no file system takes become '_'.
std::string AttemptFileName(const AttemptRecord& record);

struct SavedAttempt {
    std::filesystem::path file;
    std::string error;  // empty when saved
    bool Ok() const { return error.empty(); }
};
// Writes the attempt as a new file in folder (made when missing); the file appears whole or not at all.
SavedAttempt SaveAttempt(const AttemptRecord& record, const std::filesystem::path& folder);

struct SavedResults {
    struct Entry {
        AttemptRecord record;
        std::filesystem::path file;
    };
    std::vector<Entry> attempts;        // by start, then pupil
    std::vector<std::string> problems;  // one per file skipped: "Файл «…» пропущен: …"
};
// Every attempt file in folder. A damaged file is skipped with a message naming it; a missing folder holds none.
SavedResults ReadResults(const std::filesystem::path& folder);

// The start of an attempt in local time: "2024-05-01 10:15:00", as spreadsheets read dates.
std::string LocalTimeText(std::chrono::system_clock::time_point time);
std::optional<std::chrono::system_clock::time_point> ParseLocalTime(std::string_view text);
