// Writing, saving and reading back attempts' CSV files.
#include "results_files.h"

#include "csv_rows.h"
#include "safe_file.h"
#include "trace_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>
#include <tuple>

namespace {

using Row = CsvRow;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::array<std::string_view, 13> kAttemptHeader = {
    "Ученик", "Задача", "Начало", "Время, с", "Закончено", "Шаг", "Строка",
    "Что", "Ответ", "Верный ответ", "Итог", "Ошибка", "Пояснение",
};
enum Column { kPupil, kTask, kStart, kSeconds, kFinished, kStep, kLine, kWhat, kAnswer, kExpected, kOutcome, kKind, kMessage };
constexpr int kAttemptFields = 5;  // the attempt's own fields, repeated on every row

void WriteRow(std::ostream& out, const Row& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out << ';';
        out << CsvField(fields[i]);
    }
    out << "\r\n";
}

std::string YesNo(bool b) { return b ? "да" : "нет"; }

Row AttemptFields(const AttemptRecord& r) {
    return {r.pupil, r.task, LocalTimeText(r.started), std::to_string(r.duration.count()), YesNo(r.finished)};
}

FillWhat WhatOfName(std::string_view name) {
    if (name == kLineName) return FillWhat::Line;
    if (name == kOutputName) return FillWhat::Output;
    return FillWhat::Value;
}

std::string StepsText(const std::vector<int>& steps) {
    std::string text;
    for (int s : steps) text += (text.empty() ? "" : ", ") + std::to_string(s);
    return text;
}

std::optional<int> WholeNumber(std::string_view text, int least) {
    int v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || v < least) return std::nullopt;
    return v;
}

// Reads one answer row into the record; an error names the column.
std::string ReadAnswer(const Row& row, AttemptRecord& record) {
    const auto number = [&](Column c, int least, int& out) -> std::string {
        const auto v = WholeNumber(row[c], least);
        if (!v) return "в столбце «" + std::string(kAttemptHeader[c]) + "» не число «" + row[c] + "»";
        out = *v;
        return {};
    };
    AnswerRecord a;
    if (auto e = number(kStep, 1, a.step); !e.empty()) return e;
    if (auto e = number(kLine, 0, a.line); !e.empty()) return e;
    a.name = row[kWhat];
    a.what = WhatOfName(a.name);
    a.answer = row[kAnswer];
    a.expected = row[kExpected];
    const auto outcome = OutcomeOfName(row[kOutcome]);
    if (!outcome) return "в столбце «Итог» неизвестное «" + row[kOutcome] + "»";
    a.outcome = *outcome;
    if (a.outcome == Outcome::Right) {
        if (!row[kKind].empty()) return "у верного ответа указана ошибка";
    } else {
        const auto kind = KindOfName(row[kKind]);
        if (!kind) return "в столбце «Ошибка» неизвестное «" + row[kKind] + "»";
        a.kind = *kind;
    }
    a.message = row[kMessage];
    record.answers.push_back(std::move(a));
    return {};
}

std::string ReadAttemptFields(const Row& row, AttemptRecord& record) {
    record.pupil = row[kPupil];
    record.task = row[kTask];
    const auto started = ParseLocalTime(row[kStart]);
    if (!started) return "в столбце «Начало» не дата «" + row[kStart] + "»";
    record.started = *started;
    const auto seconds = WholeNumber(row[kSeconds], 0);
    if (!seconds) return "в столбце «Время, с» не число «" + row[kSeconds] + "»";
    record.duration = std::chrono::seconds(*seconds);
    if (row[kFinished] != "да" && row[kFinished] != "нет") return "в столбце «Закончено» не «да» и не «нет»";
    record.finished = row[kFinished] == "да";
    return {};
}

// A part of a file name: what no file system takes becomes '_', at most 60 bytes, never empty.
std::string NamePart(std::string_view text, std::string_view ifEmpty) {
    std::string part;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        part += (u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) ? '_' : c;
    }
    constexpr std::size_t kMaxBytes = 60;
    if (part.size() > kMaxBytes) {
        std::size_t cut = kMaxBytes;
        while (cut > 0 && (static_cast<unsigned char>(part[cut]) & 0xC0) == 0x80) --cut;  // not inside a letter
        part.resize(cut);
    }
    const auto first = part.find_first_not_of(" .");
    if (first == std::string::npos) return std::string(ifEmpty);
    return part.substr(first, part.find_last_not_of(" .") - first + 1);
}

bool IsCsv(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".csv";
}

}  // namespace

std::string LocalTimeText(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::optional<std::chrono::system_clock::time_point> ParseLocalTime(std::string_view text) {
    // "YYYY-MM-DD HH:MM:SS" exactly.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto part = [&](std::size_t at, std::size_t length) { return WholeNumber(text.substr(at, length), 0); };
    const auto year = part(0, 4), month = part(5, 2), day = part(8, 2), hour = part(11, 2), minute = part(14, 2),
               second = part(17, 2);
    if (!year || !month || !day || !hour || !minute || !second || *month < 1 || *month > 12 || *day < 1 || *day > 31 ||
        *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    std::tm local{};
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *minute;
    local.tm_sec = *second;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

void WriteAttemptCsv(const AttemptRecord& record, std::ostream& out) {
    out << kBom;
    WriteRow(out, Row(kAttemptHeader.begin(), kAttemptHeader.end()));
    const Row own = AttemptFields(record);
    if (record.answers.empty()) {
        Row row = own;
        row.resize(kAttemptHeader.size());
        WriteRow(out, row);
    }
    for (const AnswerRecord& a : record.answers) {
        Row row = own;
        const bool wrong = a.WasWrong();
        row.insert(row.end(), {std::to_string(a.step), std::to_string(a.line), a.name, a.answer, a.expected,
                               std::string(OutcomeName(a.outcome)), wrong ? std::string(KindName(a.kind)) : std::string(),
                               a.message});
        WriteRow(out, row);
    }
}

void WriteResultsCsv(const std::vector<AttemptRecord>& records, std::ostream& out) {
    out << kBom;
    Row header{"Ученик", "Задача", "Начало", "Время, с", "Закончено", "Ответов", "Верно с первого раза",
               "Исправлено", "Показано", "Не исправлено", "Строк спрошено", "Строк верно"};
    for (int k = 0; k < kMistakeKindCount; ++k) header.emplace_back(KindName(static_cast<MistakeKind>(k)));
    header.emplace_back("Шаги с ошибками");
    WriteRow(out, header);
    for (const AttemptRecord& r : records) {
        const AttemptSummary s = Summarize(r);
        Row row = AttemptFields(r);
        for (int v : {s.answered, s.right, s.corrected, s.revealed, s.unsettled, s.linesAnswered, s.linesRight})
            row.push_back(std::to_string(v));
        for (int count : s.byKind) row.push_back(std::to_string(count));
        row.push_back(StepsText(s.wrongSteps));
        WriteRow(out, row);
    }
}

ReadAttempt ReadAttemptCsv(std::string_view text) {
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    if (text.empty()) return {std::nullopt, "файл пуст"};
    std::string error;
    auto rows = ParseCsvRows(text, error);
    if (!rows) return {std::nullopt, error};
    // Blank lines an editor may leave are not rows.
    std::erase_if(*rows, [](const Row& row) { return row.size() == 1 && row.front().empty(); });
    if (rows->empty() || !std::equal(kAttemptHeader.begin(), kAttemptHeader.end(), rows->front().begin(), rows->front().end()))
        return {std::nullopt, "это не файл результатов: другие заголовки столбцов"};
    if (rows->size() < 2) return {std::nullopt, "нет ни одной строки после заголовков"};
    AttemptRecord record;
    for (std::size_t i = 1; i < rows->size(); ++i) {
        const Row& row = (*rows)[i];
        const std::string where = "строка " + std::to_string(i + 1) + ": ";
        if (row.size() != kAttemptHeader.size())
            return {std::nullopt, where + "полей " + std::to_string(row.size()) + " вместо " + std::to_string(kAttemptHeader.size())};
        if (i == 1) {
            if (auto e = ReadAttemptFields(row, record); !e.empty()) return {std::nullopt, where + e};
        } else if (!std::equal(row.begin(), row.begin() + kAttemptFields, (*rows)[1].begin())) {
            return {std::nullopt, where + "ученик, задача или время не те, что в строке 2"};
        }
        const bool noAnswer = std::all_of(row.begin() + kStep, row.end(), [](const std::string& f) { return f.empty(); });
        if (noAnswer && rows->size() == 2) break;
        if (auto e = ReadAnswer(row, record); !e.empty()) return {std::nullopt, where + e};
    }
    return {std::move(record), {}};
}

std::string AttemptFileName(const AttemptRecord& record) {
    std::string when = LocalTimeText(record.started);
    std::replace(when.begin(), when.end(), ':', '-');
    return NamePart(record.pupil, "без имени") + " — " + NamePart(record.task, "без названия") + " — " + when + ".csv";
}

SavedAttempt SaveAttempt(const AttemptRecord& record, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return {{}, "не удалось создать папку результатов «" + folder.string() + "»"};
    const std::string name = AttemptFileName(record);
    const std::string stem = name.substr(0, name.size() - 4);
    fs::path file = folder / name;
    for (int n = 2; fs::exists(file, ec); ++n) file = folder / (stem + " (" + std::to_string(n) + ").csv");
    std::ostringstream csv;
    WriteAttemptCsv(record, csv);
    if (const auto why = WriteWholeFile(file.string(), csv.str()))
        return {{}, "не удалось записать файл «" + file.filename().string() + "»: " + *why};
    return {file, {}};
}

SavedResults ReadResults(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    SavedResults results;
    std::error_code ec;
    if (!fs::exists(folder, ec)) return results;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsCsv(it->path())) files.push_back(it->path());
    }
    if (ec) results.problems.push_back("Папку результатов «" + folder.string() + "» не удалось прочитать");
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string name = file.filename().string();
        if (!in && !in.eof()) {
            results.problems.push_back("Файл «" + name + "» не удалось прочитать, он пропущен");
            continue;
        }
        ReadAttempt read = ReadAttemptCsv(text.str());
        if (!read.record) {
            results.problems.push_back("Файл «" + name + "» повреждён и пропущен: " + read.error);
            continue;
        }
        results.attempts.push_back({std::move(*read.record), file});
    }
    std::stable_sort(results.attempts.begin(), results.attempts.end(), [](const auto& a, const auto& b) {
        return std::tie(a.record.started, a.record.pupil) < std::tie(b.record.started, b.record.pupil);
    });
    return results;
}
