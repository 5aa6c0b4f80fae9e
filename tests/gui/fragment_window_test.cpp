// Fragments in the window: a Pascal text without a program around it is offered to be wrapped; the dialog takes the
// bounds from the task's text or as typed; the wrapped program plays as Free Pascal runs it, the listing keeps the
// fragment's own lines and the copy tab holds the whole program.
#include "fpc_check.h"
#include "fragment_dialog.h"
#include "fragment_program.h"
#include "program_commands.h"
#include "program_editor.h"
#include "window_support.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

namespace {

void SaveShot(QWidget& widget, const QString& name) {
    QCoreApplication::processEvents();
    const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS", QDir::tempPath());
    widget.grab().save(dir + "/" + name + ".png");
}

struct CommandWindow : ShownWindow {
    CommandWindow() : commands(new ProgramCommands(*window)) {
        commands->ShowError = [this](const QString& m) { errors << m; };
    }
    ProgramCommands* commands;
    QStringList errors;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines = ScreenLines(text);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

struct ExamFragment {
    const char* task;
    const char* fragment;
    const char* input;
};

const std::vector<ExamFragment> kFragments = {
    {"Значения элементов двумерного массива A[1..10, 1..10] задаются с помощью следующего фрагмента программы. "
     "Сколько элементов массива будут равны 1?",
     "for i := 1 to 10 do\n  for k := 1 to 10 do\n    if i > k then\n      A[i, k] := 1\n    else\n      A[i, k] := 0;\n", ""},
    {"Ниже представлен фрагмент программы, обрабатывающий массив Dat[0..9], в котором все элементы равны индексу.",
     "for k := 0 to 9 do\n  Dat[k] := k;\nfor k := 0 to 8 do\n  Dat[k] := Dat[k + 1];\nfor k := 0 to 9 do\n  write(Dat[k], ' ');", ""},
    {"В программе описан одномерный целочисленный массив А[1..10] (буква А набрана по-русски).",
     "for i := 1 to 10 do\n  A[i] := (i * 7) mod 11;\nm := A[1];\nfor i := 2 to 10 do\n  if A[i] > m then\n    m := A[i];\nwriteln(m);", ""},
    {"Массив A[1..6] заполняется с клавиатуры. Что выведет фрагмент при вводе 4 7 -2 5 -1 3?",
     "for i := 1 to 6 do\n  read(A[i]);\nk := 0;\nfor i := 1 to 6 do\nbegin\n  if A[i] < 0 then\n    break;\n  inc(k);\nend;\n"
     "writeln(k, ' ', i);", "4 7 -2 5 -1 3\n"},
};

}  // namespace

class FragmentWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }

    void examFragmentsAreWrappedAndPlayed_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < kFragments.size(); ++i) QTest::newRow(std::to_string(i).c_str()) << static_cast<int>(i);
    }

    // Pasted into the window: the dialog takes the bounds from the task's text and shows the whole program; the
    // window plays it with the fragment's own lines, the task's text as the question, the whole program on the copy
    // tab, and the run as Free Pascal runs the whole program.
    void examFragmentsAreWrappedAndPlayed() {
        QFETCH(int, index);
        const ExamFragment& f = kFragments[static_cast<std::size_t>(index)];
        CommandWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        int asked = 0;
        w.commands->AskFragment = [&](const ProgramDescription& text, const std::string&) -> std::optional<ProgramDescription> {
            ++asked;
            FragmentDialog dialog(w.window.get(), text);
            [&] { QVERIFY2(!dialog.WrapButton().isEnabled(), "no bounds yet"); }();
            dialog.TaskText().setPlainText(QString::fromUtf8(f.task));
            [&] { QVERIFY2(dialog.WrapButton().isEnabled(), qPrintable(dialog.Problem().text())); }();
            const pascal::WrappedFragment expected =
                pascal::WrapFragment(f.fragment, pascal::ArraysInTaskText(f.task));
            [&] { QCOMPARE(dialog.Preview().toPlainText().toStdString(), expected.program); }();
            if (index == 0) {
                dialog.show();
                (void)QTest::qWaitForWindowExposed(&dialog);
                SaveShot(dialog, "fragment-dialog");
            }
            ProgramDescription wrapped = dialog.Wrapped();
            wrapped.input = f.input;
            return wrapped;
        };
        QVERIFY(w.commands->OpenText(QString::fromUtf8(f.fragment)));
        QCOMPARE(asked, 1);
        QVERIFY(w.errors.isEmpty());
        DemonstrationForm& form = *w.form;
        QVERIFY(form.Program().fragment);
        QCOMPARE(form.QuestionLabel->Caption(), std::string(f.task));
        const Trace& trace = form.GetPlayer().GetTrace();
        QCOMPARE(trace.Listing(), Lines(f.fragment));
        QCOMPARE(form.CodeListing->Count(), static_cast<int>(Lines(f.fragment).size()));
        QCOMPARE(form.Memo1->Lines.All(), Lines(form.Program().wholeProgram));
        const FpcRun fpc = CompileAndRunWithFpc(form.Program().wholeProgram, &trace.Layout(), f.input);
        QVERIFY2(fpc.ran, fpc.log.c_str());
        Play(form, std::string("E"));
        if (index == 0) SaveShot(*w.window, "fragment-played");
        std::vector<CellValue> cells;
        for (int cell = 0; cell < trace.Layout().CellCount(); ++cell)
            cells.push_back(form.CellText(cell) == "?!" ? CellValue{} : CellValue::Int(std::stoll(form.CellText(cell))));
        QVERIFY(FinalArrays(trace, cells) == fpc.arrays);
        form.bbNext->Click();
        std::vector<std::string> screen = ScreenLines(fpc.output);
        AddScreenLine(screen, kClosingMessage);
        QCOMPARE(form.mOut->Lines.All(), screen);
        // Every step shows a line of the fragment.
        for (int k = 1; k < trace.StepCount(); ++k) QVERIFY(trace.LineAt(k) >= 1 && trace.LineAt(k) <= static_cast<int>(trace.Listing().size()));
    }

    // Without a task's text the bounds are typed; a scalar may be another type or a constant; a wrong bound says so.
    void boundsTypesAndConstantsAreTyped() {
        CommandWindow w;
        const std::string fragment = "for i := 1 to N do\n  B[i] := i * i;\nf := B[N] > 50;\n";
        ProgramDescription text = EditedProgram(fragment, tree::Language::Pascal);
        FragmentDialog dialog(w.window.get(), text);
        QCOMPARE(dialog.Names(), (std::vector<std::string>{"i", "N", "B", "f"}));
        QVERIFY(dialog.BoundsOf("i") == nullptr && dialog.BoundsOf("B") != nullptr);
        QVERIFY(!dialog.WrapButton().isEnabled());
        QVERIFY(dialog.Problem().text().contains("B"));
        dialog.BoundsOf("B")->setFocus();
        QTest::keyClicks(dialog.BoundsOf("B"), "1..x");
        QVERIFY(!dialog.WrapButton().isEnabled());
        QVERIFY2(dialog.Problem().text().contains("не понимаю объявление"), qPrintable(dialog.Problem().text()));
        dialog.BoundsOf("B")->clear();
        QTest::keyClicks(dialog.BoundsOf("B"), "1..8");
        // f takes a comparison: as an integer it is a compile error on the fragment's line 3.
        QVERIFY(!dialog.WrapButton().isEnabled());
        QVERIFY2(dialog.Problem().text().contains("строка 3"), qPrintable(dialog.Problem().text()));
        dialog.TypeOf("f")->setCurrentText("boolean");
        QVERIFY2(dialog.WrapButton().isEnabled(), qPrintable(dialog.Problem().text()));
        dialog.TypeOf("N")->setCurrentText("константа =");
        QVERIFY(dialog.ValueOf("N")->isEnabled());
        QTest::keyClicks(dialog.ValueOf("N"), "8");
        QCOMPARE(dialog.Declarations(), (std::vector<std::string>{"N = 8", "B[1..8]", "f: boolean"}));
        // A task's text no longer changes bounds typed by hand.
        dialog.TaskText().setPlainText("Дан массив B[0..3].");
        QCOMPARE(dialog.BoundsOf("B")->text(), QString("1..8"));
        QVERIFY(dialog.Preview().toPlainText().contains("N = 8;"));
        QVERIFY(w.commands->Load(dialog.Wrapped()));
        Play(*w.form, std::string("E"));
        QCOMPARE(w.form->CellText(w.form->Layout().CellOf("f")), std::string("TRUE"));
        QCOMPARE(w.form->CellText(w.form->Layout().CellOf("B", 8)), std::string("64"));
        // Its variants keep the fragment's lines and declarations.
        QVERIFY(w.commands->NewVariant(5));
        QVERIFY(w.form->Program().fragment);
        QCOMPARE(Lines(w.form->Program().source).size(), Lines(fragment).size());
        QCOMPARE(w.form->Program().declarations, (std::vector<std::string>{"N = 8", "B[1..8]", "f: boolean"}));
        QCOMPARE(w.form->GetPlayer().GetTrace().Listing(), Lines(w.form->Program().source));
    }

    // Applying a fragment in the editor, or opening one from a file, offers the dialog; declining keeps the program.
    void theEditorAndFilesOfferTheDialog() {
        CommandWindow w;
        int asked = 0;
        w.commands->AskFragment = [&](const ProgramDescription&, const std::string&) -> std::optional<ProgramDescription> {
            ++asked;
            return std::nullopt;
        };
        const auto before = w.form->GetPlayer().SharedTrace();
        ProgramEditor& editor = w.commands->Editor();
        w.form->PageControl1->SetActivePageIndex(1);
        editor.Edit();
        editor.Editor().setPlainText("s := 0;\nfor i := 1 to 5 do\n  s := s + i;");
        QVERIFY(!editor.Apply());
        QCOMPARE(asked, 1);
        QVERIFY(editor.MarkedLines().isEmpty());
        QCOMPARE(w.form->GetPlayer().SharedTrace(), before);
        QTemporaryDir dir;
        const QString path = dir.filePath("fragment.pas");
        std::ofstream(path.toStdString()) << "x := 5;\nwriteln(x * 2);\n";
        QVERIFY(!w.commands->Open(path));
        QCOMPARE(asked, 2);
        w.commands->AskFragment = [&](const ProgramDescription& text, const std::string&) -> std::optional<ProgramDescription> {
            return FragmentDialog(w.window.get(), text).Wrapped();
        };
        QVERIFY(w.commands->Open(path));
        QVERIFY(w.window->windowTitle().contains("fragment.pas"));
        QCOMPARE(w.form->GetPlayer().GetTrace().Output(), std::string_view("10\n"));
    }

    // array-demo --fragment FILE [--declare …] [--task …]: loaded at once when the declarations make a program, else
    // the dialog asks for the rest with what was given filled in.
    void theCommandLinesFragmentOpens() {
        QTemporaryDir dir;
        const QString path = dir.filePath("exam.pas");
        std::ofstream(path.toStdString()) << "for i := 1 to 5 do\n  A[i] := i * i;\nwriteln(A[5] + N);\n";
        CommandWindow w;
        int asked = 0;
        std::vector<std::string> filled;
        bool complete = true;  // the pupil fills in what is missing, or declines
        w.commands->AskFragment = [&](const ProgramDescription& text, const std::string& task) -> std::optional<ProgramDescription> {
            ++asked;
            FragmentDialog dialog(w.window.get(), text, task);
            filled = {dialog.BoundsOf("A")->text().toStdString(), dialog.TypeOf("N")->currentText().toStdString(),
                      dialog.ValueOf("N")->text().toStdString()};
            if (!complete) return std::nullopt;
            dialog.BoundsOf("A")->setText("1..5");
            dialog.ValueOf("N")->setText("7");
            return dialog.Wrapped();
        };
        QVERIFY(w.commands->OpenFragment(path, {"N = 3"}, "Дан массив A[1..5]."));
        QCOMPARE(asked, 0);
        QCOMPARE(w.form->GetPlayer().GetTrace().Output(), std::string_view("28\n"));
        QCOMPARE(w.form->QuestionLabel->Caption(), std::string("Дан массив A[1..5]."));
        QVERIFY(w.commands->OpenFragment(path, {"N = 3"}, ""));
        QCOMPARE(asked, 1);
        QCOMPARE(filled, (std::vector<std::string>{"", "константа =", "3"}));
        QCOMPARE(w.form->GetPlayer().GetTrace().Output(), std::string_view("32\n"));
        complete = false;
        const auto before = w.form->GetPlayer().SharedTrace();
        QVERIFY(!w.commands->OpenFragment(path, {}, ""));
        QCOMPARE(filled, (std::vector<std::string>{"", "integer", ""}));
        QCOMPARE(w.form->GetPlayer().SharedTrace(), before);
        QVERIFY(w.errors.isEmpty());
    }

private:
    QTemporaryDir config_;
};

QTEST_MAIN(FragmentWindowTest)
#include "fragment_window_test.moc"
