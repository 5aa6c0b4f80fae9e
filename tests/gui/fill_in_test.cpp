// "Заполни сам" through the real widgets: whole runs typed by a scripted pupil (all right, every kind of mistake
// once, wrong answers followed by the run's own state), the summary and its step links, the attempt saved and listed
// in "Результаты" after a restart, a damaged results file skipped, the accessible names of the cells to fill,
// next-line questions answered by clicks (also while guessing by steps), the run control held while filling, the
// remembered settings and pupil, practice tasks and variants in both languages, the projector's zoom, and pictures
// of a half-filled table and a summary.
#include "exercise_settings.h"
#include "exercise_support.h"
#include "fill_in.h"
#include "fill_table_model.h"
#include "fill_view.h"
#include "guess_view.h"
#include "next_line_marker.h"
#include "number_entry.h"
#include "practice_set.h"
#include "program_commands.h"
#include "projector.h"
#include "results_dialog.h"
#include "trace_tab.h"
#include "trace_table_model.h"
#include "window_support.h"
#include "zoom.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <fstream>
#include <sstream>

namespace {

const char* const kHalvesPython = R"(a = [5, -7, 9, -4]
s = 0
for i in range(4):
    a[i] = a[i] // 2
    s = s + a[i]
print(s, a[1] % 3)
)";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The window on its trace tab, the pupil's name answered without a dialog.
struct FillWindow {
    FillWindow() {
        shown.form->PageControl1->SetActivePageIndex(2);
        tab = TraceTabOf(*shown.form);
        if (tab == nullptr) qFatal("the form has no trace tab");
        Fill().AskPupilName = [this](const QString&) {
            ++asked;
            return pupil;
        };
    }
    FillIn& Fill() const { return tab->Fill(); }
    FillView& View() const { return Fill().View(); }
    DemonstrationForm& Form() const { return *shown.form; }
    Attempt& Current() const { return *Fill().Current(); }
    void Load(std::string_view source, tree::Language language, const std::string& title) {
        BuildOptions options;
        options.language = language;
        BuiltProgram built = BuildProgram(source, options);
        if (!built.Ok()) qFatal("%s", built.FirstError().c_str());
        ProgramDescription program = FileProgram(std::string(source), language, title, title);
        Form().LoadProgram(built.trace, program);
    }
    void Choose(const AttemptSettings& s) const {
        Fill().AskUnchanged().setChecked(s.askUnchanged);
        Fill().AskNextLine().setChecked(s.askNextLine);
        (s.reveal == RevealRule::OnRequest ? Fill().RevealOnRequest() : Fill().RevealAfterSecondTry()).setChecked(true);
    }

    ShownWindow shown;
    TraceTab* tab = nullptr;
    QString pupil = QStringLiteral("Иванова Маша");
    int asked = 0;
};

// Typed key by key; letters QTest cannot name (Cyrillic, the dash of a missing cell) go as text.
void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

QLabel* NoteOf(FillView& view, const FillRow& row, std::size_t index) { return view.Note(row.step, index); }

void ClickListingLine(QListWidget& listing, int line) {
    QListWidgetItem* item = listing.item(line - 1);
    listing.scrollToItem(item);
    QTest::mouseClick(listing.viewport(), Qt::LeftButton, {}, listing.visualItemRect(item).center());
}

enum class LineBy { Listing, Typing, DemonstrationListing };

// The pupil at the window: each asked line clicked (or typed), each entry of the open row typed, then Enter; a
// try "?" presses "Показать ответ". Tries come from the script, then the right answer. After a press that
// judged a scripted wrong try, onWrong hears of the cell while its note is up. Stops when row `stopAt` opens.
struct Pupil {
    Pupil(FillView& v, Attempt& a, DemonstrationForm& f, PupilScript s = {}) : view(v), attempt(a), form(f), script(std::move(s)) {}
    FillView& view;
    Attempt& attempt;
    DemonstrationForm& form;
    PupilScript script;
    LineBy lineBy = LineBy::Listing;
    int stopAt = 0;
    std::function<void(const FillRow&, std::size_t)> onWrong;
    std::map<std::pair<int, std::string>, std::size_t> used;
    int presses = 0;

    std::string Peek(int step, const FillCell& cell) {
        const auto key = std::make_pair(step, cell.name);
        const auto it = script.find(key);
        const std::size_t n = used[key];
        return it != script.end() && n < it->second.size() ? it->second[n] : cell.expected;
    }
    std::string Take(int step, const FillCell& cell) {
        std::string text = Peek(step, cell);
        ++used[std::make_pair(step, cell.name)];
        return text;
    }
    bool Scripted(int step, const FillCell& cell) const { return script.count({step, cell.name}) > 0; }

    void AnswerLine(const FillRow& row) {
        const int step = row.step;
        const bool wrong = Peek(step, row.cells.front()) != row.cells.front().expected;
        const int line = std::stoi(Take(step, row.cells.front()));
        switch (lineBy) {
        case LineBy::Listing: ClickListingLine(view.Listing(), line); break;
        case LineBy::DemonstrationListing:
            ClickRow(*form.CodeListing, line);
            break;
        case LineBy::Typing:
            Type(view.Entry(0), QString::number(line));
            QTest::keyClick(view.Entry(0), Qt::Key_Return);
            break;
        }
        if (wrong && onWrong && attempt.Current() != nullptr && attempt.Current()->step == step) onWrong(*attempt.Current(), 0);
    }

    // Empty when the run was filled to its end (or to stopAt); otherwise what went wrong.
    QString Fill() {
        for (int guard = 0; attempt.State() == AttemptState::Filling; ++guard) {
            if (guard > 50000) return QStringLiteral("the attempt does not move on");
            const FillRow& row = *attempt.Current();
            if (row.step == stopAt) return {};
            // The demonstration stands on the step before the row: its counter, and every cell as the run left it.
            const int before = row.step - 1;
            const std::string counter = "Шаг " + std::to_string(before) + " из " + std::to_string(attempt.GetTrace().StepCount());
            if (form.lblStep->Caption() != counter) return QStringLiteral("the demonstration shows %1 at row %2").arg(Q(form.lblStep->Caption())).arg(row.step);
            const Frame shown = before == 0 ? attempt.GetTrace().Initial() : attempt.GetTrace().FrameAt(before);
            for (int cell = 0; cell < attempt.GetTrace().Layout().CellCount(); ++cell) {
                if (form.CellControl(cell)->Caption() != attempt.GetTrace().Layout().Text(shown.values[static_cast<std::size_t>(cell)]))
                    return QStringLiteral("the demonstration's %1 is not the run's before row %2")
                        .arg(Q(attempt.GetTrace().Layout().CellName(cell)))
                        .arg(row.step);
            }
            if (row.LineOpen()) {
                AnswerLine(row);
                continue;
            }
            std::optional<std::size_t> reveal;
            for (std::size_t i = 0; i < row.cells.size() && !reveal; ++i) {
                if (!row.cells[i].Settled() && Peek(row.step, row.cells[i]) == "?") reveal = i;
            }
            if (reveal) {
                Take(row.step, row.cells[*reveal]);
                QPushButton* button = view.RevealButton(*reveal);
                if (button == nullptr) return QStringLiteral("no «Показать ответ» at step %1").arg(row.step);
                QTest::mouseClick(button, Qt::LeftButton);  // the row may close and the rows move
                continue;
            }
            const int step = row.step;
            std::vector<std::size_t> wrongNow;
            QLineEdit* first = nullptr;
            for (std::size_t i = 0; i < row.cells.size(); ++i) {
                const FillCell& cell = row.cells[i];
                if (cell.Settled()) continue;
                QLineEdit* entry = view.Entry(i);
                if (entry == nullptr) return QStringLiteral("no entry for %1").arg(Q(cell.accessibleName));
                const std::string text = Take(step, cell);
                if (Scripted(step, cell) && text != cell.expected) wrongNow.push_back(i);
                entry->clear();
                Type(entry, Q(text));
                if (first == nullptr) first = entry;
            }
            QTest::keyClick(first, Qt::Key_Return);
            ++presses;
            // As the event loop runs between the pupil's keys: entries let go of are deleted, now and then painted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (presses % 16 == 0) QCoreApplication::processEvents();
            const FillRow* open = attempt.Current();
            if (onWrong && open != nullptr && open->step == step)
                for (std::size_t i : wrongNow) onWrong(*open, i);
        }
        return {};
    }
};

struct ScriptedMistake {
    int step;
    std::string what;
    std::string wrong;
    MistakeKind kind;
    QString says;  // a piece of the note's sentence
};

// Every kind once over the built-in program (with its lines) and two more; floor division in Python.
struct MistakeRun {
    const char* name;
    std::string_view source;  // empty: the built-in program
    tree::Language language;
    AttemptSettings settings;
    std::vector<ScriptedMistake> mistakes;
};

const std::vector<MistakeRun>& MistakeRuns() {
    static const std::vector<MistakeRun> runs = {
        {"built-in, lines asked",
         {},
         tree::Language::Pascal,
         {false, true, RevealRule::AfterSecondTry},
         {{2, "A[0]", "3", MistakeKind::LaterPass, QStringLiteral("со следующего прохода цикла")},
          {23, "i", "10", MistakeKind::BoundNotPassed, QStringLiteral("выходит за границу")},
          {24, "строка", "7", MistakeKind::WrongBranch, QStringLiteral("Не та ветвь")},
          {27, "вывод", "33", MistakeKind::Unknown, QStringLiteral("неверно")},
          {49, "A[0]", "2", MistakeKind::OldValue, QStringLiteral("Ты оставил старое значение A[0]")},
          {65, "вывод", "10", MistakeKind::NeighbourElement, QStringLiteral("соседн")}}},
        {"signs",
         kSignsProgram,
         tree::Language::Pascal,
         {},
         {{2, "q", "-4", MistakeKind::NegativeDivision, QStringLiteral("div отбрасывает дробную часть")},
          {9, "вывод", "4", MistakeKind::EarlierPass, QStringLiteral("с прошлого прохода цикла")},
          {15, "s", "5", MistakeKind::StepPastBound, QStringLiteral("остаётся на последнем значении")},
          {16, "вывод", "-70000000000000000000", MistakeKind::OverflowIgnored, QStringLiteral("переполнение")}}},
        {"pairs",
         kPairsProgram,
         tree::Language::Pascal,
         {},
         {{19, "A[3]", "16", MistakeKind::NeighbourElement, QStringLiteral("соседн")},
          {35, "вывод", "-2", MistakeKind::NegativeDivision, QStringLiteral("div")}}},
        {"python",
         kHalvesPython,
         tree::Language::Python,
         {},
         {{7, "a[1]", "-3", MistakeKind::NegativeDivision, QStringLiteral("// округляет вниз")}}},
    };
    return runs;
}

void RemoveResults() { QDir(ResultsFolder()).removeRecursively(); }

std::optional<AttemptRecord> ReadSaved(const QString& file) {
    std::ifstream in(QFile::encodeName(file).toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ReadAttemptCsv(text.str()).record;
}

// A picture of the window in the artifacts folder, when one is given.
void SavePicture(QWidget& window, const QString& name) {
    const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QTest::qWait(30);
    window.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace

class FillInTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        RemoveResults();
        QFile::remove(ExerciseSettingsFile());
    }

    void wholeRunsTypedByThePupilNameEachMistakeAndEndInTheSummary_data() {
        QTest::addColumn<int>("run");
        for (std::size_t i = 0; i < MistakeRuns().size(); ++i) QTest::newRow(MistakeRuns()[i].name) << static_cast<int>(i);
    }
    void wholeRunsTypedByThePupilNameEachMistakeAndEndInTheSummary() {
        QFETCH(int, run);
        const MistakeRun& c = MistakeRuns()[static_cast<std::size_t>(run)];
        FillWindow w;
        if (!c.source.empty()) w.Load(c.source, c.language, c.name);
        w.Choose(c.settings);
        QVERIFY(w.Fill().Start());
        QVERIFY(w.Fill().View().isVisible());
        Pupil pupil{w.View(), w.Current(), w.Form()};
        pupil.lineBy = LineBy::Listing;
        for (const auto& m : c.mistakes) pupil.script[{m.step, m.what}] = {m.wrong};
        std::set<std::pair<int, std::string>> noted;
        int linked = 0;
        pupil.onWrong = [&](const FillRow& row, std::size_t i) {
            const FillCell& cell = row.cells[i];
            const auto m = std::find_if(c.mistakes.begin(), c.mistakes.end(),
                                        [&](const ScriptedMistake& s) { return s.step == row.step && s.what == cell.name; });
            QVERIFY(m != c.mistakes.end());
            QLabel* note = NoteOf(w.View(), row, i);
            QVERIFY2(note != nullptr, cell.accessibleName.c_str());
            QVERIFY2(note->text().contains(m->says), qPrintable(note->text()));
            // A kind the run explains names its step as a link; "неверно" has none.
            QCOMPARE(note->text().contains(QStringLiteral("href=\"step:")), m->kind != MistakeKind::Unknown);
            QCOMPARE(cell.firstMistake->kind, m->kind);
            QVERIFY(w.View().RevealButton(i) != nullptr);
            // While filling, the step a note names is shown in the table; the run stays on the open row.
            const QRegularExpressionMatch link = QRegularExpression(QStringLiteral("href=\"(step:(\\d+))\"")).match(note->text());
            if (link.hasMatch()) {
                emit note->linkActivated(link.captured(1));
                QCOMPARE(w.View().Model().MarkedRow(), link.captured(2).toInt() - 1);
                QCOMPARE(w.Form().GetPlayer().Step(), row.step - 1);
                ++linked;
            }
            noted.insert({row.step, cell.name});
        };
        const QString failure = pupil.Fill();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(noted.size(), c.mistakes.size());
        QVERIFY(linked > 0);
        QCOMPARE(w.Current().State(), AttemptState::Finished);

        const AttemptSummary s = w.Current().Summary();
        std::vector<int> steps;
        for (const auto& m : c.mistakes) steps.push_back(m.step);
        QCOMPARE(s.wrongSteps, steps);
        QCOMPARE(s.corrected, static_cast<int>(c.mistakes.size()));
        QCOMPARE(s.right + s.corrected, s.answered);
        QLabel& summary = w.View().Summary();
        QVERIFY(summary.isVisible());
        QVERIFY2(summary.text().contains(QStringLiteral("Верно с первого раза %1 из %2").arg(s.right).arg(s.answered)),
                 qPrintable(summary.text()));
        QVERIFY2(summary.text().contains(QStringLiteral("step:%1").arg(steps.back())), qPrintable(summary.text()));
        QVERIFY(w.View().Prompt().text().contains(QStringLiteral("заполнена")));
        // Every row of the run is in the table, the scripted cells marked as corrected.
        QCOMPARE(w.View().Model().rowCount(), w.Form().GetPlayer().StepCount());
        for (const auto& m : c.mistakes) {
            const FillRow& row = w.Current().Rows()[static_cast<std::size_t>(m.step - 1)];
            const FillCell* cell = nullptr;
            for (const FillCell& f : row.cells)
                if (f.name == m.what) cell = &f;
            QVERIFY(cell != nullptr);
            const QModelIndex at = w.View().Model().index(m.step - 1, w.View().Model().ColumnOf(*cell));
            QCOMPARE(at.data(FillTableModel::FillStateRole).toInt(), static_cast<int>(FillState::Corrected));
        }
        // Saved for the teacher: the pupil, the program's title and every answered cell.
        QVERIFY(!w.Fill().SavedFile().isEmpty());
        QVERIFY(w.View().Saved().text().contains(QFileInfo(w.Fill().SavedFile()).fileName()));
        const auto saved = ReadSaved(w.Fill().SavedFile());
        QVERIFY(saved.has_value());
        QCOMPARE(Q(saved->pupil), w.pupil);
        QCOMPARE(saved->task, w.Form().Program().title);
        QCOMPARE(static_cast<int>(saved->answers.size()), s.answered);
        QVERIFY(saved->finished);
        // "Все результаты…" under it lists the saved attempts.
        emit w.View().Saved().linkActivated(QStringLiteral("results"));
        QVERIFY(w.Fill().OpenResults() != nullptr && w.Fill().OpenResults()->List().topLevelItemCount() == 1);
        w.Fill().OpenResults()->close();
        // A step link of the summary opens the demonstration there.
        emit summary.linkActivated(QStringLiteral("step:%1").arg(steps.front()));
        QCOMPARE(w.Form().PageControl1->ActivePageIndex(), 0);
        QCOMPARE(w.Form().GetPlayer().Step(), steps.front());
    }

    // Two wrong tries show the right value; the run goes on from the run's own state, not the pupil's.
    void aWrongAnswerIsFollowedByTheRunsOwnState() {
        FillWindow w;
        QVERIFY(w.Fill().Start());
        Pupil pupil{w.View(), w.Current(), w.Form(), {{{2, "A[0]"}, {"7", "3"}}}};
        pupil.stopAt = 3;
        QVERIFY(pupil.Fill().isEmpty());
        const FillCell& shown = w.Current().Rows()[1].cells[0];
        QCOMPARE(shown.state, FillState::Revealed);
        QCOMPARE(w.Form().GetPlayer().Step(), 2);
        QCOMPARE(w.Form().CellControl("A[0]")->Caption(), std::string("2"));
        const QModelIndex a0 = w.View().Model().index(1, w.View().Model().ColumnOf(shown));
        QCOMPARE(a0.data().toString(), QStringLiteral("2"));
        QCOMPARE(a0.data(FillTableModel::FillStateRole).toInt(), static_cast<int>(FillState::Revealed));
        QLabel* note = w.View().Note(2, 0);
        QVERIFY(note != nullptr);
        QVERIFY2(note->text().contains(QStringLiteral("Ответ: <b>2</b>")), qPrintable(note->text()));
        // The next row stands on the right value: i := 1, pre-filled A[0] = 2.
        QCOMPARE(w.View().Model().index(2, w.View().Model().ColumnOf(shown)).data().toString(), QStringLiteral("2"));
    }

    void onRequestTheValueIsShownOnlyWhenAsked() {
        FillWindow w;
        w.Choose({false, false, RevealRule::OnRequest});
        QVERIFY(w.Fill().Start());
        Pupil pupil{w.View(), w.Current(), w.Form(), {{{2, "A[0]"}, {"7", "8", "?"}}}};
        pupil.stopAt = 3;
        QVERIFY(pupil.Fill().isEmpty());
        const FillCell& cell = w.Current().Rows()[1].cells[0];
        QCOMPARE(cell.wrongTries, 2);
        QCOMPARE(cell.state, FillState::Revealed);
        QCOMPARE(w.Form().GetPlayer().Step(), 2);
    }

    // Text that is no value is refused beside its entry and nothing is judged.
    void textThatIsNoValueIsRefusedWithoutJudging() {
        FillWindow w;
        QVERIFY(w.Fill().Start());
        QLineEdit* entry = w.View().Entry(0);
        QVERIFY(entry != nullptr);
        Type(entry, QStringLiteral("пять"));
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(w.Current().Current()->cells[0].wrongTries, 0);
        QLabel* note = w.View().Note(1, 0);
        QVERIFY(note != nullptr);
        QVERIFY2(note->text().contains(QStringLiteral("Шаг 1, i")), qPrintable(note->text()));
        QVERIFY(!entry->accessibleDescription().isEmpty());
        // Typing again takes the refusal away.
        QTest::keyClick(entry, Qt::Key_Backspace);
        QVERIFY(w.View().Note(1, 0) == nullptr);
    }

    void cellsToFillAreNamedByStepAndCell() {
        FillWindow w;
        w.Choose({true, false, RevealRule::AfterSecondTry});
        QVERIFY(w.Fill().Start());
        Pupil pupil{w.View(), w.Current(), w.Form()};
        pupil.stopAt = 12;
        QVERIFY(pupil.Fill().isEmpty());
        const FillRow& row = *w.Current().Current();
        QStringList names;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            QLineEdit* entry = w.View().Entry(i);
            QVERIFY(entry != nullptr);
            QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(entry);
            QVERIFY(a11y != nullptr);
            names << a11y->text(QAccessible::Name);
            // Each entry lies in its cell's column of the row.
            const QModelIndex at = w.View().Table().indexAt(entry->geometry().center());
            QCOMPARE(at.row(), 11);
            QCOMPARE(at.column(), w.View().Model().ColumnOf(row.cells[i]));
        }
        QCOMPARE(names, (QStringList{QStringLiteral("Шаг 12, i"), QStringLiteral("Шаг 12, A[0]"), QStringLiteral("Шаг 12, A[1]"),
                                     QStringLiteral("Шаг 12, A[2]"), QStringLiteral("Шаг 12, A[3]"), QStringLiteral("Шаг 12, A[4]"),
                                     QStringLiteral("Шаг 12, A[5]")}));
    }

    // The line is asked first: hidden in the row and on the demonstration until clicked or typed.
    void theNextLineIsAnsweredByAClickOrItsNumber() {
        FillWindow w;
        w.Choose({false, true, RevealRule::AfterSecondTry});
        QVERIFY(w.Fill().Start());
        FillTableModel& model = w.View().Model();
        QVERIFY(w.View().Prompt().text().contains(QStringLiteral("Какая строка")));
        QCOMPARE(model.index(0, 1).data().toString(), QString());
        QCOMPARE(model.index(0, 2).data().toString(), QString());
        QVERIFY(!w.View().Entry(1)->isEnabled());  // the values wait for the line
        ClickListingLine(w.View().Listing(), 6);
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("6"));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("for i := 0 to 10 do"));
        QCOMPARE(model.index(0, 1).data(FillTableModel::FillStateRole).toInt(), static_cast<int>(FillState::Right));
        QVERIFY(w.View().Entry(1)->isEnabled());
        Type(w.View().Entry(1), QStringLiteral("0"));
        QTest::keyClick(w.View().Entry(1), Qt::Key_Return);
        // Step 2 runs line 7; line 8 is where the loop's check leads the other way.
        QCOMPARE(w.Current().Current()->step, 2);
        w.Form().PageControl1->SetActivePageIndex(0);  // the demonstration follows the row: line 6 just ran
        ClickRow(*w.Form().CodeListing, 8);
        w.Form().PageControl1->SetActivePageIndex(2);
        QLabel* note = w.View().Note(2, 0);
        QVERIFY(note != nullptr);
        QVERIFY2(note->text().contains(QStringLiteral("Не та ветвь")), qPrintable(note->text()));
        QVERIFY(!NextLineShown(w.Form()));
        Type(w.View().Entry(0), QStringLiteral("7"));
        QTest::keyClick(w.View().Entry(0), Qt::Key_Return);
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("7"));
        QCOMPARE(model.index(1, 1).data(FillTableModel::FillStateRole).toInt(), static_cast<int>(FillState::Corrected));
        QVERIFY(NextLineShown(w.Form()));  // the line is known: the arrow is back
        QCOMPARE(w.Current().Rows()[1].cells[0].firstAnswer, std::string("8"));
        // And from the keyboard: the line chosen in the program's text and Enter.
        Type(w.View().Entry(1), QStringLiteral("2"));
        QTest::keyClick(w.View().Entry(1), Qt::Key_Return);
        QCOMPARE(w.Current().Current()->step, 3);
        w.View().Listing().setFocus();
        w.View().Listing().setCurrentRow(5);
        QTest::keyClick(&w.View().Listing(), Qt::Key_Return);
        QCOMPARE(w.Current().Rows()[2].cells[0].state, FillState::Right);
    }

    void guessingByStepsAsksTheNextLineByAClickOnTheListing() {
        FillWindow w;
        w.Form().PageControl1->SetActivePageIndex(0);
        GuessView* guess = GuessViewOf(w.Form());
        QVERIFY(guess != nullptr);
        guess->Toggle().setChecked(true);
        guess->LinesAction().setChecked(true);
        QVERIFY(guess->HowButton().isVisibleTo(w.shown.window.get()));
        QVERIFY(LoadGuessAsksLines());
        w.Form().bbStart->Click();
        QCOMPARE(guess->Mode().PendingLine(), std::optional<int>(2));
        QVERIFY(!NextLineShown(w.Form()));
        QVERIFY(!guess->Entry().isVisible());
        ClickRow(*w.Form().NumberListing, 7);  // the number 7 beside A[i] := 2 + i
        QCOMPARE(guess->Mode().LinesRight(), 1);
        QVERIFY(guess->Mode().Pending().has_value());  // now the value of A[0]
        QVERIFY(NextLineShown(w.Form()));
        // Before step 24 the loop's check leads to line 8; line 7 is the other way.
        w.Form().tbTimeline->MoveTo(23);
        QCOMPARE(guess->Mode().PendingLine(), std::optional<int>(24));
        ClickRow(*w.Form().CodeListing, 7);
        QCOMPARE(guess->Mode().LinesWrong(), 1);
        QVERIFY2(guess->Status().text().startsWith(QStringLiteral("Строка 7 — не та ветвь")), qPrintable(guess->Status().text()));
    }

    void theRunControlWaitsWhileThePupilFills() {
        FillWindow w;
        GuessView* guess = GuessViewOf(w.Form());
        guess->Toggle().setChecked(true);
        QVERIFY(w.Fill().Start());
        DemonstrationForm& f = w.Form();
        for (TBitBtn* b : {f.bbStart, f.bbNext, f.bbStop, f.bbAuto, f.bbPauseAuto, f.bbBack}) QVERIFY(!b->Enabled());
        QVERIFY(!f.tbTimeline->Enabled());
        QVERIFY(!guess->Toggle().isChecked() && !guess->Toggle().isEnabled());
        Pupil pupil{w.View(), w.Current(), f};
        pupil.stopAt = 5;
        QVERIFY(pupil.Fill().isEmpty());
        f.tbTimeline->MoveTo(40);  // a key or a step link would do this
        QCOMPARE(f.GetPlayer().Step(), 4);
        QCOMPARE(f.tbTimeline->Position(), 4);
        QVERIFY(!w.Fill().StartButton().isVisible() && w.Fill().StopButton().isVisible());
        QTest::mouseClick(&w.Fill().StopButton(), Qt::LeftButton);
        QCOMPARE(w.Current().State(), AttemptState::Stopped);
        QVERIFY(w.View().Prompt().text().contains(QStringLiteral("остановлено на шаге 5")));
        QVERIFY(f.bbNext->Enabled() && f.tbTimeline->Enabled());
        QVERIFY(guess->Toggle().isChecked() && guess->Toggle().isEnabled());
        const auto saved = ReadSaved(w.Fill().SavedFile());
        QVERIFY(saved.has_value());
        QVERIFY(!saved->finished);
        QCOMPARE(saved->answers.size(), std::size_t{4});
        QTest::mouseClick(&w.Fill().BackButton(), Qt::LeftButton);
        QVERIFY(w.tab->Table().isVisible() && !w.View().isVisible());
    }

    void anotherProgramEndsTheAttemptAndKeepsWhatWasFilled() {
        FillWindow w;
        QVERIFY(w.Fill().Start());
        Pupil pupil{w.View(), w.Current(), w.Form()};
        pupil.stopAt = 4;
        QVERIFY(pupil.Fill().isEmpty());
        w.Load(kHalvesPython, tree::Language::Python, "halves.py");
        QCOMPARE(w.Current().State(), AttemptState::Abandoned);
        QVERIFY(!w.Fill().Showing());
        QVERIFY(w.tab->Table().isVisible());
        QVERIFY(w.Form().bbStart->Enabled());
        const auto saved = ReadSaved(w.Fill().SavedFile());
        QVERIFY(saved.has_value());
        QCOMPARE(saved->answers.size(), std::size_t{3});
        QVERIFY(!saved->finished);
        QVERIFY(w.Fill().Start());  // and the new program can be filled in
        QCOMPARE(w.View().Model().columnCount(), w.tab->Model().columnCount());
    }

    // A finished attempt survives the window: a new window lists it; a damaged file is named and skipped.
    void savedAttemptsAreListedAfterARestartAndADamagedFileIsSkipped() {
        QString first;
        {
            FillWindow w;
            w.Load(kSignsProgram, tree::Language::Pascal, "signs.pas");
            QVERIFY(w.Fill().Start());
            Pupil pupil{w.View(), w.Current(), w.Form(), {{{2, "q"}, {"-4"}}}};
            QVERIFY(pupil.Fill().isEmpty());
            first = w.Fill().SavedFile();
            QVERIFY(QFile::exists(first));
        }
        QFile damaged(QDir(ResultsFolder()).filePath(QStringLiteral("испорчен.csv")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("\"unclosed;quote\r\n");
        damaged.close();
        FillWindow w;
        QCOMPARE(w.asked, 0);
        w.Fill().ResultsAction().trigger();
        ResultsDialog* dialog = w.Fill().OpenResults();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QCOMPARE(dialog->List().topLevelItemCount(), 1);
        QTreeWidgetItem* item = dialog->List().topLevelItem(0);
        QCOMPARE(item->text(0), w.pupil);
        QCOMPARE(item->text(1), QStringLiteral("signs.pas"));
        QCOMPARE(item->text(5), QStringLiteral("1"));
        QCOMPARE(item->text(6), QStringLiteral("2"));
        QCOMPARE(item->text(7), QStringLiteral("да"));
        QVERIFY(dialog->Problems().isVisible());
        QVERIFY2(dialog->Problems().text().contains(QStringLiteral("испорчен.csv")), qPrintable(dialog->Problems().text()));
        SavePicture(*dialog, QStringLiteral("fill-results"));
        dialog->close();
        ProjectorOf(*w.shown.window)->SetFullScreen(true);
        w.Fill().ResultsAction().trigger();
        dialog = w.Fill().OpenResults();
        QVERIFY(dialog != nullptr);
        SavePicture(*dialog, QStringLiteral("fill-results-full"));
        ProjectorOf(*w.shown.window)->SetFullScreen(false);
        // The list as one table: a header and a row per attempt; a folder in the way leaves nothing behind.
        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("класс.csv"));
        QVERIFY(!dialog->ExportTo(csv).has_value());
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        QCOMPARE(lines.size(), 3);  // header, one attempt, and the end after the last CRLF
        QVERIFY(lines[1].contains(w.pupil.toUtf8()));
        QDir(out.path()).mkdir(QStringLiteral("папка.csv"));
        QVERIFY(dialog->ExportTo(out.filePath(QStringLiteral("папка.csv"))).has_value());
        dialog->close();
    }

    void closingTheWindowWhileFillingKeepsWhatWasFilled() {
        auto w = std::make_unique<FillWindow>();
        QVERIFY(w->Fill().Start());
        Pupil pupil(w->View(), w->Current(), w->Form());
        pupil.stopAt = 6;
        QVERIFY(pupil.Fill().isEmpty());
        w.reset();
        const SavedResults results = ReadResults(QFile::encodeName(ResultsFolder()).toStdString());
        QCOMPARE(results.attempts.size(), std::size_t{1});
        QVERIFY(!results.attempts.front().record.finished);
        QCOMPARE(results.attempts.front().record.answers.size(), std::size_t{5});
    }

    void settingsAndThePupilAreRemembered() {
        {
            FillWindow w;
            QVERIFY(w.Fill().Start());
            QCOMPARE(w.asked, 1);
            w.Fill().Stop();
            QVERIFY(w.Fill().Start());
            QCOMPARE(w.asked, 1);
            w.Fill().Stop();
            w.Choose({true, true, RevealRule::OnRequest});
        }
        FillWindow w;
        QVERIFY(w.Fill().AskUnchanged().isChecked());
        QVERIFY(w.Fill().AskNextLine().isChecked());
        QVERIFY(w.Fill().RevealOnRequest().isChecked());
        QVERIFY(w.Fill().Start());
        QCOMPARE(w.asked, 0);
        QCOMPARE(w.Fill().Pupil(), w.pupil);
        const AttemptSettings s = w.Current().Settings();
        QVERIFY(s.askUnchanged && s.askNextLine && s.reveal == RevealRule::OnRequest);
        QVERIFY(w.Current().Current()->LineOpen());
    }

    // Every practice task in Pascal and in Python, and variants, filled in right to the end through the widgets.
    void practiceTasksAndVariantsFillToTheEnd() {
        FillWindow w;
        auto& commands = *new ProgramCommands(*w.shown.window);
        QStringList errors;
        commands.ShowError = [&errors](const QString& message) { errors << message; };
        const auto& tasks = PracticeTasks();
        int filled = 0;
        int variants = 0;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            for (tree::Language language : {tree::Language::Pascal, tree::Language::Python}) {
                if (language == tree::Language::Python && tasks[i].pythonSource.empty()) continue;
                QVERIFY2(commands.Load(tasks[i].Description(language)), qPrintable(errors.join(u'\n')));
                if (i % 8 == 3 && commands.NewVariant(i)) ++variants;  // a variant now and then
                w.Choose({i % 5 == 0, i % 3 == 0, RevealRule::AfterSecondTry});
                QVERIFY(w.Fill().Start());
                Pupil pupil{w.View(), w.Current(), w.Form()};
                pupil.lineBy = i % 2 == 0 ? LineBy::Listing : LineBy::Typing;
                const QString failure = pupil.Fill();
                QVERIFY2(failure.isEmpty(), qPrintable(Q(tasks[i].file) + QStringLiteral(": ") + failure));
                QCOMPARE(w.Current().State(), AttemptState::Finished);
                const AttemptSummary s = w.Current().Summary();
                QVERIFY2(s.answered > 0 && s.right == s.answered, tasks[i].file.c_str());
                QCOMPARE(w.View().Model().rowCount(), w.Form().GetPlayer().StepCount());
                ++filled;
            }
        }
        QVERIFY(filled >= 60);
        QVERIFY(variants >= 4);
    }

    // Full screen zooms the filling view with the window: its type, rows and entries grow; pictures of it.
    void readableInTheProjectorView() {
        FillWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.shown.window.get()));
        w.Choose({false, false, RevealRule::OnRequest});
        QVERIFY(w.Fill().Start());
        Pupil pupil{w.View(), w.Current(), w.Form(), {{{2, "A[0]"}, {"3"}}, {{14, "A[6]"}, {"5"}}}};
        pupil.stopAt = 14;
        QVERIFY(pupil.Fill().isEmpty());
        Type(w.View().Entry(0), QStringLiteral("5"));
        QTest::keyClick(w.View().Entry(0), Qt::Key_Return);  // a wrong answer standing, its note under the table
        QVERIFY(w.View().Note(14, 0) != nullptr);
        const int normalRow = w.View().Table().rowHeight(0);
        const int normalText = QFontInfo(w.View().Entry(0)->font()).pixelSize();
        SavePicture(*w.shown.window, QStringLiteral("fill-half"));
        Projector* projector = ProjectorOf(*w.shown.window);
        projector->SetFullScreen(true);
        QTest::qWait(50);
        const double zoom = ZoomOf(*w.shown.window);
        QVERIFY2(zoom > 1.5, qPrintable(QString::number(zoom)));
        QVERIFY(w.View().Table().rowHeight(0) >= normalRow * 1.4);
        QVERIFY(QFontInfo(w.View().Entry(0)->font()).pixelSize() >= normalText * 1.4);
        QVERIFY(QFontInfo(w.View().Note(14, 0)->font()).pixelSize() >= normalText * 1.4);
        if (projector->Hint() != nullptr) projector->Hint()->hide();  // the picture without the passing note
        SavePicture(*w.shown.window, QStringLiteral("fill-half-full"));
        Pupil rest{w.View(), w.Current(), w.Form()};
        QVERIFY(rest.Fill().isEmpty());
        QVERIFY(w.View().Summary().isVisible());
        SavePicture(*w.shown.window, QStringLiteral("fill-summary-full"));
        projector->SetFullScreen(false);
        SavePicture(*w.shown.window, QStringLiteral("fill-summary"));
    }
};

int main(int argc, char* argv[]) {
    // Settings and saved attempts go to folders of this run, set before Qt first asks where they live.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    UseUtc();
    QApplication app(argc, argv);
    FillInTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "fill_in_test.moc"
