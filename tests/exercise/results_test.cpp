// Results files: saved attempts read back as after a restart, damaged files skipped with a message naming them
// while the others are kept, file names any file system takes, and fields a spreadsheet must get whole.
#include "exercise_support.h"
#include "results_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "arraydemo-results-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

std::chrono::system_clock::time_point At(std::time_t t) { return std::chrono::system_clock::from_time_t(t); }

// A real attempt on the pairs program with a mistake shown and one corrected.
AttemptRecord PairsRecord(std::string pupil, std::time_t start) {
    FakeClock clock;
    clock.wall = At(start);
    Player player(PascalTrace(kPairsProgram));
    Attempt attempt(player, {}, clock);
    attempt.Begin();
    clock.Advance(std::chrono::seconds(300));
    FillAsScripted(attempt, {{{19, "A[3]"}, {"16"}}, {{35, "вывод"}, {"-2", "2"}}});
    return attempt.Record(std::move(pupil), "Пары");
}

// Fields a spreadsheet must keep whole: separators, quotes, a line break; and an attempt with no answer at all.
AttemptRecord AwkwardRecord() {
    AttemptRecord r;
    r.pupil = "Петров; \"Вася\"";
    r.task = "Своя программа\nвторая строка";
    r.started = At(1714600000);
    r.duration = std::chrono::seconds(7);
    r.answers.push_back({3, 9, FillWhat::Output, "вывод", "1; 2", "1 2", Outcome::Unsettled, MistakeKind::Unknown, "неверно"});
    return r;
}

AttemptRecord EmptyRecord() {
    AttemptRecord r;
    r.pupil = "Сидорова Аня";
    r.task = "Встроенная";
    r.started = At(1714500000);
    return r;
}

TEST(AttemptCsv, ReadsBackWhatItWrote) {
    UseUtc();
    for (const AttemptRecord& record : {PairsRecord("Иванова Маша", 1714557600), AwkwardRecord(), EmptyRecord()}) {
        std::ostringstream out;
        WriteAttemptCsv(record, out);
        const ReadAttempt read = ReadAttemptCsv(out.str());
        ASSERT_TRUE(read.record) << read.error;
        EXPECT_EQ(*read.record, record);
    }
}

TEST(AttemptCsv, QuotesFieldsAsTheTraceTableDoes) {
    UseUtc();
    std::ostringstream out;
    WriteAttemptCsv(AwkwardRecord(), out);
    const std::string text = out.str();
    EXPECT_NE(text.find("\r\n\"Петров; \"\"Вася\"\"\";\"Своя программа\nвторая строка\";2024-05-01 21:46:40;7;нет;"
                        "3;9;вывод;\"1; 2\";1 2;не исправлено;другая ошибка;неверно\r\n"),
              std::string::npos)
        << text;
}

TEST(AttemptCsv, AnAttemptWithoutAnswersIsOneRow) {
    UseUtc();
    std::ostringstream out;
    WriteAttemptCsv(EmptyRecord(), out);
    EXPECT_EQ(out.str().substr(out.str().find("\r\n") + 2), "Сидорова Аня;Встроенная;2024-04-30 18:00:00;0;нет;;;;;;;;\r\n");
}

TEST(ResultsFolder, SavedAttemptsReadBackAsAfterARestart) {
    UseUtc();
    TempFolder folder;
    const fs::path results = folder.path / "results";  // made on the first save
    const std::vector<AttemptRecord> records = {PairsRecord("Иванова Маша", 1714557600), AwkwardRecord(), EmptyRecord(),
                                                PairsRecord("Иванова Маша", 1714557600)};
    std::vector<fs::path> files;
    for (const auto& r : records) {
        const SavedAttempt saved = SaveAttempt(r, results);
        ASSERT_TRUE(saved.Ok()) << saved.error;
        files.push_back(saved.file);
    }
    EXPECT_EQ(files[0].filename(), "Иванова Маша — Пары — 2024-05-01 10-00-00.csv");
    EXPECT_EQ(files[3].filename(), "Иванова Маша — Пары — 2024-05-01 10-00-00 (2).csv");  // same second: a new file
    EXPECT_EQ(files[1].filename(), "Петров; _Вася_ — Своя программа_вторая строка — 2024-05-01 21-46-40.csv");
    const SavedResults read = ReadResults(results);
    EXPECT_TRUE(read.problems.empty());
    ASSERT_EQ(read.attempts.size(), 4u);
    // By start: the empty attempt, both pairs attempts, the awkward one.
    EXPECT_EQ(read.attempts[0].record, records[2]);
    EXPECT_EQ(read.attempts[1].record, records[0]);
    EXPECT_EQ(read.attempts[2].record, records[3]);
    EXPECT_EQ(read.attempts[3].record, records[1]);
    EXPECT_EQ(read.attempts[3].file, files[1]);
    EXPECT_FALSE(fs::exists(fs::path(files[0]).concat(".part")));
}

TEST(ResultsFolder, AMissingFolderHoldsNoAttempts) {
    TempFolder folder;
    const SavedResults read = ReadResults(folder.path / "nothing yet");
    EXPECT_TRUE(read.attempts.empty());
    EXPECT_TRUE(read.problems.empty());
}

TEST(ResultsFolder, AFileNameIsNeverEmptyNorTooLong) {
    AttemptRecord r = EmptyRecord();
    r.pupil = " .. ";
    r.task = std::string(40, 'z') + std::string("ячейка");  // cut at 60 bytes, inside no letter
    UseUtc();
    EXPECT_EQ(AttemptFileName(r), "без имени — " + std::string(40, 'z') + "ячейка — 2024-04-30 18-00-00.csv");
    r.task = std::string(59, 'z') + "я";
    EXPECT_EQ(AttemptFileName(r), "без имени — " + std::string(59, 'z') + " — 2024-04-30 18-00-00.csv");
}

struct Damage {
    std::string name;
    std::string text;
    std::string error;
};

std::ostream& operator<<(std::ostream& out, const Damage& d) { return out << d.name; }

std::string GoodCsv() {
    std::ostringstream out;
    WriteAttemptCsv(PairsRecord("Иванова Маша", 1714557600), out);
    return out.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::invalid_argument("no " + from);
    return text.replace(at, from.size(), to);
}

std::vector<Damage> Damages() {
    UseUtc();
    const std::string good = GoodCsv();
    std::ostringstream awkwardOut;
    WriteAttemptCsv(AwkwardRecord(), awkwardOut);
    const std::string awkward = awkwardOut.str();
    const std::string firstRow = "Иванова Маша;Пары;2024-05-01 10:00:00;300;да;1;5;i;1;1;верно;;";
    return {
        {"empty", "", "файл пуст"},
        {"bom only", "\xEF\xBB\xBF", "файл пуст"},
        {"cut in a quote", awkward.substr(0, awkward.find("\"1; ") + 3), "строка 2: кавычка не закрыта"},
        {"other table", "\xEF\xBB\xBFШаг;Строка;Оператор\r\n1;6;x\r\n", "это не файл результатов: другие заголовки столбцов"},
        {"header only", good.substr(0, good.find("\r\n") + 2), "нет ни одной строки после заголовков"},
        {"fields missing", Replaced(good, firstRow, "Иванова Маша;Пары"), "строка 2: полей 2 вместо 13"},
        {"step not a number", Replaced(good, firstRow, Replaced(firstRow, "да;1;", "да;x;")),
         "строка 2: в столбце «Шаг» не число «x»"},
        {"unknown outcome", Replaced(good, firstRow, Replaced(firstRow, "верно", "почти")),
         "строка 2: в столбце «Итог» неизвестное «почти»"},
        {"unknown kind", Replaced(good, "соседний элемент", "опечатка"), "в столбце «Ошибка» неизвестное «опечатка»"},
        {"another pupil", Replaced(good, "\r\nИванова Маша;Пары;2024-05-01 10:00:00;300;да;2;",
                                   "\r\nИванов Петя;Пары;2024-05-01 10:00:00;300;да;2;"),
         "строка 3: ученик, задача или время не те, что в строке 2"},
        {"bad date", Replaced(good, firstRow, Replaced(firstRow, "2024-05-01 10:00:00", "1 мая")),
         "строка 2: в столбце «Начало» не дата «1 мая»"},
        {"stray quote", Replaced(good, firstRow, Replaced(firstRow, "Пары", "Па\"ры")), "строка 2: кавычка посреди поля"},
    };
}

class DamagedFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsSkippedWithAMessageNamingItAndTheOthersAreKept) {
    const Damage& d = GetParam();
    UseUtc();
    TempFolder folder;
    const AttemptRecord kept = PairsRecord("Иванова Маша", 1714557600);
    ASSERT_TRUE(SaveAttempt(kept, folder.path).Ok());
    ASSERT_TRUE(SaveAttempt(EmptyRecord(), folder.path).Ok());
    std::ofstream(folder.path / "Петя — Пары.csv", std::ios::binary) << d.text;
    std::ofstream(folder.path / "заметки.txt", std::ios::binary) << "not a results file, not looked at";
    const SavedResults read = ReadResults(folder.path);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_TRUE(read.problems[0].starts_with("Файл «Петя — Пары.csv» повреждён и пропущен: ")) << read.problems[0];
    EXPECT_TRUE(read.problems[0].ends_with(d.error)) << read.problems[0];
    ASSERT_EQ(read.attempts.size(), 2u);
    EXPECT_EQ(read.attempts[0].record, EmptyRecord());
    EXPECT_EQ(read.attempts[1].record, kept);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedFile, testing::ValuesIn(Damages()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(ResultsCsv, KeepsAFileThatAnEditorSavedWithoutTheMarkAndWithPlainLineEnds) {
    UseUtc();
    const AttemptRecord record = PairsRecord("Иванова Маша", 1714557600);
    std::ostringstream out;
    WriteAttemptCsv(record, out);
    std::string text = out.str().substr(3);
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    const ReadAttempt read = ReadAttemptCsv(text + "\n\n");
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_EQ(*read.record, record);
}

TEST(LocalTime, ReadsBackWhatItWritesAndRefusesOtherText) {
    UseUtc();
    EXPECT_EQ(LocalTimeText(At(1714557600)), "2024-05-01 10:00:00");
    EXPECT_EQ(ParseLocalTime("2024-05-01 10:00:00"), At(1714557600));
    for (const char* bad : {"2024-05-01", "2024-13-01 10:00:00", "2024-05-01T10:00:00", "2024-05-01 24:00:00", ""})
        EXPECT_EQ(ParseLocalTime(bad), std::nullopt) << bad;
}

}  // namespace
