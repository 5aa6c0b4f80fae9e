// The "Запуски" page through its real widgets: the tab only for programs run over many inputs, the table at once, a
// row opened on the demonstration, questions over runs checked and explained, a search of 10^5 values that leaves the
// window answering events and stops on "Отмена", new variants, and pictures of it all.
#include "check_page.h"
#include "practice_set.h"
#include "program_commands.h"
#include "projector.h"
#include "runs_page.h"
#include "runs_table_model.h"
#include "slice_runner.h"
#include "window_support.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int kRunsTab = 4;

const PracticeTask& Task(const std::string& file) {
    for (const PracticeTask& t : PracticeTasks())
        if (t.file == file) return t;
    qFatal("no task %s", file.c_str());
}

QColor BaseOf(const QWidget& w) { return w.palette().color(QPalette::Base); }

struct CommandWindow : ShownWindow {
    CommandWindow() : commands(new ProgramCommands(*window)) {
        commands->ShowError = [this](const QString& m) { errors << m; };
    }
    ProgramCommands* commands;
    QStringList errors;
};

// A program that reads a number, with a question whose search over 10^5 values finds nothing: the slowest search.
ProgramDescription EndlessSearch() {
    ProgramDescription program = FileProgram("x = int(input())\nprint(x % 7)\n", tree::Language::Python, "поиск", "p.py");
    program.question.asks = ParseAsks("smallest-input:1..100000:9");
    program.question.text = "Наименьшее x, при котором программа напечатает 9.";
    return program;
}

}  // namespace

class RunsPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CommandWindow> shown;
    RunsPage* page = nullptr;

    DemonstrationForm& Form() const { return *shown->form; }
    QTabWidget& Pages() const { return static_cast<QTabWidget&>(View(*shown->form->PageControl1)); }
    void Open(const ProgramDescription& program) { QVERIFY(shown->commands->Load(program)); }
    void ShowRunsTab() {
        Pages().setCurrentIndex(kRunsTab);
        QVERIFY(page->Built());
    }
    // Waits for a search started by a click to end.
    void WaitForRunner() { QTRY_VERIFY_WITH_TIMEOUT(!page->Runner().Running(), 20000); }
    void SaveShot(const QString& name) {
        const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS");
        if (dir.isEmpty()) return;
        Projector* projector = ProjectorOf(*shown->window);
        for (bool full : {false, true}) {
            if (projector != nullptr) projector->SetFullScreen(full);
            QTest::qWait(60);
            shown->window->grab().save(QDir(dir).filePath(name + (full ? "-full.png" : ".png")));
        }
        if (projector != nullptr) projector->SetFullScreen(false);
        QTest::qWait(30);
    }

private slots:
    void init() {
        shown = std::make_unique<CommandWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(shown->window.get()));
        page = shown->window->findChild<RunsPage*>();
        QVERIFY(page != nullptr);
    }
    void cleanup() { shown.reset(); }

    // The built-in program reads nothing: its window stays as it was, the runs tab hidden and nothing built.
    void tabShowsOnlyForProgramsRunOverManyInputs() {
        QCOMPARE(Pages().count(), 6);  // the last, "Как в экзамене", for any program but the built-in one
        QCOMPARE(Pages().tabText(kRunsTab), QStringLiteral("Запуски"));
        QVERIFY(!Pages().isTabVisible(kRunsTab));
        QVERIFY(!page->Built());
        Open(Task("33-runs-or-count.pas").Description());
        QVERIFY(Pages().isTabVisible(kRunsTab));
        ShowRunsTab();
        Open(FileProgram("begin writeln(1) end.\n", tree::Language::Pascal, "t", "t.pas"));
        QVERIFY(!Pages().isTabVisible(kRunsTab));
        QCOMPARE(Pages().currentIndex(), 0);  // the hidden tab gives way to the demonstration
        Open(FileProgram("var x: integer;\nbegin readln(x); writeln(x * 2) end.\n", tree::Language::Pascal, "r", "r.pas"));
        QVERIFY(Pages().isTabVisible(kRunsTab));  // a program that reads is run over the pupil's inputs
    }

    void tableShowsEveryRunAtOnce() {
        const PracticeTask& task = Task("33-runs-or-count.pas");
        Open(task.Description());
        ShowRunsTab();
        QCOMPARE(page->Question().text(), QString::fromStdString(task.question.text));
        QVERIFY(page->List().isReadOnly());
        QCOMPARE(page->Model().rowCount(), 9);
        const QStringList outputs{"NO", "YES", "YES", "YES", "NO", "YES", "YES", "NO", "NO"};
        for (int r = 0; r < 9; ++r) {
            QCOMPARE(page->Model().index(r, RunsTableModel::Output).data().toString(), outputs[r]);
            QCOMPARE(page->Model().index(r, RunsTableModel::End).data().toString(), QStringLiteral("закончилась"));
        }
        QCOMPARE(page->Model().index(4, RunsTableModel::Input).data().toString(), QStringLiteral("(−11, −12)"));
        QVERIFY(!page->Parameter().isVisible());
    }

    // A pupil's own list for a program that reads: parsed as pasted, refused where it is wrong, a failed run marked.
    void pupilsListRunsAndAFaultIsMarked() {
        Open(FileProgram("var a, b: integer;\nbegin\n  readln(a);\n  readln(b);\n  writeln(a div b);\nend.\n", tree::Language::Pascal,
                         "d", "d.pas"));
        ShowRunsTab();
        QVERIFY(!page->List().isReadOnly());
        QVERIFY(!page->Answer().isVisible());
        page->List().setText(QStringLiteral("(7, 2); (1, x)"));
        page->RunList();
        QVERIFY(page->ListError().isVisible());
        QCOMPARE(page->ListError().text(), QStringLiteral("строка 1, позиция 13: ожидалось число, а встретилось «x»"));
        QCOMPARE(page->List().cursorPosition(), 12);
        page->List().setText(QStringLiteral("(7, 2); (1, 0)"));
        QTest::keyClick(&page->List(), Qt::Key_Return);
        QVERIFY(!page->ListError().isVisible());
        QCOMPARE(page->Model().rowCount(), 2);
        QCOMPARE(page->Model().index(0, RunsTableModel::Output).data().toString(), QStringLiteral("3"));
        QCOMPARE(page->Model().index(1, RunsTableModel::End).data().toString(),
                 QStringLiteral("ошибка: деление на ноль (строка 5)"));
        QVERIFY(page->Model().index(1, RunsTableModel::End).data(Qt::ForegroundRole).isValid());
        SaveShot(QStringLiteral("runs-pupils-list"));
    }

    // The row's run replaces the shown program through the one program-changed event: the demonstration, the trace
    // and the check page follow it; the runs page keeps its table and marks the row.
    void aRowOpensItsRunOnTheDemonstration() {
        Open(Task("33-runs-or-count.pas").Description());
        ShowRunsTab();
        const QModelIndex row = page->Model().index(2, RunsTableModel::Input);
        page->Table().setCurrentIndex(row);
        QTest::keyClick(&page->Table(), Qt::Key_Return);
        QCOMPARE(Pages().currentIndex(), 0);
        QCOMPARE(Form().Program().input, std::string("1\n12\n"));
        QCOMPARE(std::string(Form().GetPlayer().GetTrace().Output()), std::string("YES\n"));
        QVERIFY(Pages().isTabVisible(kRunsTab));
        QCOMPARE(page->Model().rowCount(), 9);
        QCOMPARE(page->Model().Opened(), 2);
        Form().bbStart->Click();
        Form().bbNext->Click();  // the pupil steps through the opened run as through any
        QCOMPARE(Form().Shown().step, 2);
        // Проверь себя asks what this run prints.
        auto* check = shown->window->findChild<CheckPage*>();
        Pages().setCurrentIndex(3);
        QCOMPARE(check->LineCount(), std::size_t{1});
        check->LineEntry(0).setText(QStringLiteral("YES"));
        check->Check();
        QCOMPARE(check->Summary().text(), QStringLiteral("Вывод: верно 1 строка из 1"));
    }

    void countIsCheckedAndWhyNamesTheRunsThatPrint() {
        Open(Task("33-runs-or-count.pas").Description());
        ShowRunsTab();
        QVERIFY(!page->WhyButton().isEnabled());
        page->Answer().setText(QStringLiteral("4"));
        QTest::mouseClick(&page->CheckButton(), Qt::LeftButton);
        QCOMPARE(page->Verdict().text(), QStringLiteral("Неверно"));
        QCOMPARE(BaseOf(page->Answer()), QColor(0xFF, 0xC7, 0xCE));
        page->Answer().setText(QStringLiteral("5"));
        QTest::keyClick(&page->Answer(), Qt::Key_Return);
        QCOMPARE(page->Verdict().text(), QStringLiteral("Верно"));
        QCOMPARE(BaseOf(page->Answer()), QColor(0xC6, 0xEF, 0xCE));
        QVERIFY(page->WhyButton().isEnabled());
        QTest::mouseClick(&page->WhyButton(), Qt::LeftButton);
        for (int r = 0; r < 9; ++r) QCOMPARE(page->Model().IsDeciding(r), QList<int>({1, 2, 3, 5, 6}).contains(r));
        QVERIFY(page->Explanation().toPlainText().contains(QStringLiteral("«YES» печатают запуски 2, 3, 4, 6, 7 — всего 5 запусков.")));
        SaveShot(QStringLiteral("runs-count-checked"));
        emit page->Explanation().anchorClicked(QUrl(QStringLiteral("open:4")));
        QCOMPARE(Form().Program().input, std::string("11\n12\n"));
        QCOMPARE(page->Model().Opened(), 3);
    }

    void whichRunsAreTicked() {
        Open(Task("35-runs-which-even.pas").Description());
        ShowRunsTab();
        for (int r : {0, 2, 4}) page->Model().setData(page->Model().index(r, RunsTableModel::Number), Qt::Checked, Qt::CheckStateRole);
        page->Check();
        QVERIFY(page->Verdict().text().contains(QStringLiteral("не все")));
        page->Model().setData(page->Model().index(7, RunsTableModel::Number), Qt::Checked, Qt::CheckStateRole);
        page->Check();
        QCOMPARE(page->Verdict().text(), QStringLiteral("Верно"));
        page->Answer().setText(QStringLiteral("1, 3, 5, 8, 2"));  // a typed answer counts before the ticks
        page->Check();
        QVERIFY(page->Verdict().text().contains(QStringLiteral("не печатают")));
    }

    // The parameter's value is the pupil's to try: the table follows it, and a run opened shows that value written in.
    void parameterValueRerunsTheTable() {
        Open(Task("37-runs-smallest-a.pas").Description());
        ShowRunsTab();
        QVERIFY(page->Parameter().isVisible());
        QCOMPARE(page->Parameter().value(), 0);
        QCOMPARE(page->Model().index(7, RunsTableModel::Output).data().toString(), QStringLiteral("YES"));
        page->Parameter().setValue(10);
        QCOMPARE(page->Model().index(7, RunsTableModel::Output).data().toString(), QStringLiteral("NO"));
        page->OpenRow(7);
        QVERIFY(Form().Program().source.find("A := 10;") != std::string::npos);
        QCOMPARE(std::string(Form().GetPlayer().GetTrace().Output()), std::string("NO\n"));
        QCOMPARE(page->Parameter().value(), 10);  // still the pupil's choice
    }

    // "Почему?" for a smallest A: the runs at A = 9 and A = 10 side by side, the step where they part linked.
    void searchedAnswerIsCheckedAndWhyShowsTheNeighboursRuns() {
        Open(Task("37-runs-smallest-a.pas").Description());
        ShowRunsTab();
        page->Answer().setText(QStringLiteral("9"));
        QTest::mouseClick(&page->CheckButton(), Qt::LeftButton);
        WaitForRunner();
        QCOMPARE(page->Verdict().text(), QStringLiteral("Неверно: при A = 9 «YES» печатают 7 запусков, а нужно ровно 5"));
        page->Answer().setText(QStringLiteral("10"));
        QTest::mouseClick(&page->CheckButton(), Qt::LeftButton);
        QCOMPARE(page->Verdict().text(), QStringLiteral("Верно"));  // the search's answer is kept
        QTest::mouseClick(&page->WhyButton(), Qt::LeftButton);
        const QString why = page->Explanation().toPlainText();
        QVERIFY2(why.contains(QStringLiteral("При A = 9 «YES» печатают 7 запусков, при A = 10 — 5 запусков")), qPrintable(why));
        QVERIFY(why.contains(QStringLiteral("решила проверка на шаге 4, строка 8")));
        QCOMPARE(page->Parameter().value(), 10);  // the table turns to the answer, the runs that part marked
        for (int r = 0; r < 9; ++r) QCOMPARE(page->Model().IsDeciding(r), r == 7 || r == 8);
        SaveShot(QStringLiteral("runs-smallest-why"));
        emit page->Explanation().anchorClicked(QUrl(QStringLiteral("pair:0:7:5")));
        QVERIFY(Form().Program().source.find("A := 9;") != std::string::npos);
        QCOMPARE(Form().Program().input, std::string("10\n10\n"));
        QCOMPARE(Form().Shown().step, 5);
        QCOMPARE(Pages().currentIndex(), 0);
    }

    // 10^5 values: the window handles its events between slices, shows progress, and "Отмена" stops the search.
    void searchKeepsTheWindowAnsweringAndCancels() {
        Open(EndlessSearch());
        ShowRunsTab();
        page->Answer().setText(QStringLiteral("5"));
        QTest::mouseClick(&page->CheckButton(), Qt::LeftButton);
        QVERIFY(page->Runner().Running());
        bool heard = false, searching = false;
        QTimer::singleShot(30, this, [&] {
            heard = true;
            searching = page->Runner().Running();
        });
        QTRY_VERIFY_WITH_TIMEOUT(heard, 5000);
        QVERIFY2(searching, "a timer event waited for the whole search");
        QTRY_VERIFY(page->Progress().value() > 0);
        QVERIFY(page->Progress().isVisible());
        QVERIFY(!page->CheckButton().isEnabled());
        if (!qEnvironmentVariable("ARRAYDEMO_ARTIFACTS").isEmpty()) {
            QTest::qWait(20);
            shown->window->grab().save(QDir(qEnvironmentVariable("ARRAYDEMO_ARTIFACTS")).filePath("runs-searching.png"));
        }
        QVERIFY(page->Runner().Slices() >= 1);
        QTest::mouseClick(&page->CancelButton(), Qt::LeftButton);
        const int ran = page->Runner().Slices();
        QVERIFY(!page->Runner().Running());
        QVERIFY(!page->Progress().isVisible());
        QVERIFY(page->CheckButton().isEnabled());
        QVERIFY2(page->Verdict().text().startsWith(QStringLiteral("Поиск остановлен: проверено значений")), qPrintable(page->Verdict().text()));
        QVERIFY(!page->Verdict().text().contains(QStringLiteral("из 100000 из")));
        QTest::qWait(50);
        QCOMPARE(page->Runner().Slices(), ran);  // nothing ran after the cancel
    }

    void newVariantGivesNewRuns() {
        const PracticeTask& task = Task("34-runs-and-count.pas");
        Open(task.Description());
        ShowRunsTab();
        const QString before = page->List().text();
        QVERIFY(shown->commands->NewVariant(7));
        QVERIFY(Form().Program().variant);
        QVERIFY(page->List().text() != before);
        QCOMPARE(page->Model().rowCount(), 9);
        QCOMPARE(page->List().text(), QString::fromStdString(Form().Program().runs));
        QVERIFY(Form().Program().question.text.find(Form().Program().runs) != std::string::npos);
    }

    // A run opened with another parameter value is still its task: a new variant starts from the task's own text.
    void newVariantFromAnOpenedRunWithAnotherParameter() {
        Open(Task("38-runs-largest-a.pas").Description());
        ShowRunsTab();
        page->Parameter().setValue(5);
        page->OpenRow(0);
        QVERIFY(Form().Program().source.find("A := 5;") != std::string::npos);
        QVERIFY(shown->commands->NewVariant(11));
        QVERIFY(shown->errors.isEmpty());
        QCOMPARE(Form().Program().source, std::string(Task("38-runs-largest-a.pas").source));
        QVERIFY(Form().Program().variant);
    }
};

QTEST_MAIN(RunsPageTest)
#include "runs_page_test.moc"
