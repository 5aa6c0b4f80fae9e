// Python wherever a Pascal program goes in the window, and the exam's Pascal values: files opened and dropped, the
// editor, check yourself with booleans, big integers and lists, and the practice set in the language chosen once.
#include "check_page.h"
#include "guess_view.h"
#include "number_entry.h"
#include "practice_dialog.h"
#include "practice_set.h"
#include "program_commands.h"
#include "program_editor.h"
#include "program_highlighter.h"
#include "trace_tab.h"
#include "trace_table_model.h"
#include "window_support.h"

#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTreeWidget>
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
    CheckPage& Check() const {
        static_cast<QTabWidget&>(View(*form->PageControl1)).setCurrentIndex(3);
        return *window->findChild<CheckPage*>();
    }
    ProgramCommands* commands;
    QStringList errors;
};

int TaskNamed(const std::string& file) {
    const auto& tasks = PracticeTasks();
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (tasks[i].file == file) return static_cast<int>(i);
    qFatal("no task %s", file.c_str());
}

ProgramDescription Asking(const std::string& source, tree::Language language, const std::string& asks) {
    ProgramDescription program = FileProgram(source, language, "t", language == tree::Language::Python ? "t.py" : "t.pas");
    program.question = {"Задание: определить значения.", ParseAsks(asks)};
    return program;
}

void WriteFile(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

// The colour the editor gives the word at a line and column.
QColor ColourAt(QPlainTextEdit& editor, int line, int column) {
    const QTextBlock block = editor.document()->findBlockByNumber(line);
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (column >= range.start && column < range.start + range.length) return range.format.foreground().color();
    return {};
}

const char* const kPascalValues = R"(program values;
var
  i: integer;
  p: int64;
  f: boolean;
  B: array[1..3] of boolean;
begin
  p := 1;
  for i := 1 to 3 do
  begin
    p := p * 100000;
    B[i] := odd(i);
  end;
  f := p > 1000000;
end.
)";

const char* const kPythonValues = R"(a = []
for i in range(5):
    a.append(i * 3)
a.pop()
a.pop()
big = 3 ** 50
ok = a[1] > 2
)";

const char* const kPython = "s = 0\nfor i in range(4):\n    s += i\nprint(s)\n";

}  // namespace

class LanguagesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }

    void checkYourselfTakesWhatTheCellsHold_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("python");
        QTest::addColumn<QString>("asks");
        QTest::addColumn<QStringList>("names");    // the fields asked, in order
        QTest::addColumn<QStringList>("answers");  // a right answer for each, as a pupil may type it
        QTest::addColumn<QStringList>("wrong");    // another answer for each
        QTest::addColumn<int>("stillRight");       // how many of those are right all the same
        QTest::newRow("pascal int64 and booleans")
            << kPascalValues << false << "variable:p,variable:f,array:B" << QStringList{"p", "f", "B[1]", "B[2]", "B[3]"}
            << QStringList{"1000000000000000", "true", "TRUE", "False", "TRUE"}
            << QStringList{"1000000000000001", "FALSE", "FALSE", "TRUE", "1"} << 0;
        // The list's places past its final length are absent: not asked.
        QTest::newRow("python list, big integer, boolean")
            << kPythonValues << true << "array:a,variable:big,variable:ok" << QStringList{"a[0]", "a[1]", "a[2]", "big", "ok"}
            << QStringList{"0", "3", "6", "717897987691852588770249", "True"}
            << QStringList{"0", "3", "9", "717897987691852588770248", "False"} << 2;
    }

    // Integers of any length and the language's TRUE/FALSE are answers; a list's absent places are not asked.
    void checkYourselfTakesWhatTheCellsHold() {
        QFETCH(QString, source);
        QFETCH(bool, python);
        QFETCH(QString, asks);
        QFETCH(QStringList, names);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, wrong);
        QFETCH(int, stillRight);
        CommandWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.commands->Load(Asking(source.toStdString(), python ? tree::Language::Python : tree::Language::Pascal,
                                        asks.toStdString())));
        CheckPage& page = w.Check();
        QCOMPARE(page.CellCount(), static_cast<std::size_t>(names.size()));
        for (std::size_t i = 0; i < page.CellCount(); ++i) {
            QCOMPARE(page.CellEntry(i).accessibleName(), names[static_cast<int>(i)]);
            page.CellEntry(i).setFocus();
            QTest::keyClicks(&page.CellEntry(i), answers[static_cast<int>(i)]);
            QCOMPARE(page.CellEntry(i).text(), answers[static_cast<int>(i)]);  // typed, not refused
        }
        page.Check();
        QCOMPARE(page.Summary().text(), QStringLiteral("Верно %1 из %1").arg(names.size()));
        SaveShot(*w.window, QStringLiteral("check-values-%1").arg(python ? "python" : "pascal"));
        for (std::size_t i = 0; i < page.CellCount(); ++i) page.CellEntry(i).setText(wrong[static_cast<int>(i)]);
        page.Check();
        QCOMPARE(page.Summary().text(), QStringLiteral("Верно %1 из %2").arg(stillRight).arg(names.size()));
    }

    // A Python twin of a practice task asks what the task asks, and its run's values are right answers.
    void checkYourselfOnAPythonTask() {
        CommandWindow w;
        const int index = TaskNamed("19-histogram.pas");
        w.commands->OpenTask(index, tree::Language::Python);
        QCOMPARE(w.form->Program().language, tree::Language::Python);
        CheckPage& page = w.Check();
        const std::vector<CellValue> finals = w.form->GetPlayer().GetTrace().FinalValues();
        QVERIFY(page.CellCount() >= 5);
        for (std::size_t i = 0; i < page.CellCount(); ++i) {
            QVERIFY(page.CellEntry(i).accessibleName().startsWith("C["));
            page.CellEntry(i).setText(QString::fromStdString(std::to_string(finals[static_cast<std::size_t>(
                w.form->Layout().CellOf("C", static_cast<std::int32_t>(i)))].value)));
        }
        page.Check();
        QCOMPARE(page.Summary().text(), QStringLiteral("Верно %1 из %1").arg(page.CellCount()));
    }

    // The editor in Python: its keywords coloured (Pascal's words are plain names there), Enter keeps the indentation
    // and goes a step deeper after ":", Tab inserts blanks, Backspace takes a step back; an error is marked on its
    // line; Применить plays the Python program; Сохранить как… offers .py.
    void theEditorWritesPython() {
        CommandWindow w;
        QVERIFY(w.commands->Load(FileProgram(kPython, tree::Language::Python, "p", "p.py")));
        ProgramEditor& editor = w.commands->Editor();
        w.form->PageControl1->SetActivePageIndex(1);
        editor.Edit();
        QCOMPARE(editor.Highlighter().Language(), tree::Language::Python);
        QCOMPARE(editor.SuggestedFileName(), QString("program.py"));
        QPlainTextEdit& text = editor.Editor();
        QCoreApplication::processEvents();
        const QColor keyword = ColourAt(text, 1, 0);  // "for"
        QVERIFY(keyword.isValid());
        QCOMPARE(ColourAt(text, 1, 6), keyword);   // "in"
        QCOMPARE(ColourAt(text, 1, 9), keyword);   // "range"
        QVERIFY(ColourAt(text, 0, 0) != keyword);  // "s"
        QVERIFY(editor.Highlighter().IsKeyword("elif") && editor.Highlighter().IsKeyword("True"));
        QVERIFY(!editor.Highlighter().IsKeyword("begin") && !editor.Highlighter().IsKeyword("true"));
        // Typing a loop: the body indented, then back out.
        text.setPlainText("");
        text.setFocus();
        QTest::keyClicks(&text, "if s > 0:");
        QTest::keyClick(&text, Qt::Key_Return);
        QTest::keyClicks(&text, "s = 1");
        QTest::keyClick(&text, Qt::Key_Return);
        QTest::keyClick(&text, Qt::Key_Backspace);
        QTest::keyClicks(&text, "print(s)");
        QTest::keyClick(&text, Qt::Key_Return);
        QTest::keyClick(&text, Qt::Key_Tab);
        QCOMPARE(text.toPlainText(), QString("if s > 0:\n    s = 1\nprint(s)\n    "));
        // A Python error, on its line.
        text.setPlainText("s = 0\nfor i in range(3):\n    s += i /\nprint(s)");
        const auto before = w.form->GetPlayer().SharedTrace();
        QVERIFY(!editor.Apply());
        QCOMPARE(editor.MarkedLines(), QList<int>{3});
        QVERIFY2(editor.Message().text().contains("строке 3"), qPrintable(editor.Message().text()));
        QCOMPARE(w.form->GetPlayer().SharedTrace(), before);
        SaveShot(*w.window, "editor-python-error");
        text.setPlainText("s = 0\nfor i in range(3):\n    s += i\nprint(s)");
        QVERIFY(editor.Apply());
        QCOMPARE(w.form->Program().language, tree::Language::Python);
        QCOMPARE(w.form->GetPlayer().GetTrace().Output(), std::string_view("3\n"));
        // Back to a Pascal program: Pascal's words again, and .pas.
        w.commands->OpenTask(TaskNamed("02-squares.pas"));
        editor.Edit();
        QCOMPARE(editor.Highlighter().Language(), tree::Language::Pascal);
        QCOMPARE(editor.SuggestedFileName(), QString("program.pas"));
    }

    // A .py file opens as Python from "Открыть…", dropped on the window, and keeps a twin's task and question.
    void pythonFilesOpenAndDrop() {
        QTemporaryDir dir;
        const QString path = dir.filePath("sum.py");
        WriteFile(path, kPython);
        CommandWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.commands->Open(path));
        QCOMPARE(w.form->Program().language, tree::Language::Python);
        QVERIFY(w.window->windowTitle().startsWith("sum.py"));
        const PracticeTask& task = PracticeTasks()[static_cast<std::size_t>(TaskNamed("06-maximum.pas"))];
        const QString twin = dir.filePath("max.py");
        WriteFile(twin, std::string(task.pythonSource));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(twin)});
        const QPoint at = w.window->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &drop);
        QTRY_COMPARE(w.form->Program().source, std::string(task.pythonSource));
        QCOMPARE(w.form->Program().language, tree::Language::Python);
        QVERIFY(w.form->Program().question == task.question);
        QVERIFY(w.errors.isEmpty());
    }

    // The practice list opens in Pascal until Python is chosen; the choice opens the task's Python twin with the same
    // question and is there the next time the list opens.
    void practiceChooserRemembersTheLanguage() {
        CommandWindow w;
        const int index = TaskNamed("07-reverse.pas");
        const PracticeTask& task = PracticeTasks()[static_cast<std::size_t>(index)];
        {
            PracticeDialog dialog(w.window.get());
            QVERIFY(dialog.PascalChoice().isChecked());
            dialog.PythonChoice().click();
            for (int g = 0; g < dialog.Tree().topLevelItemCount(); ++g)
                for (int c = 0; c < dialog.Tree().topLevelItem(g)->childCount(); ++c)
                    if (dialog.Tree().topLevelItem(g)->child(c)->data(0, Qt::UserRole).toInt() == index)
                        dialog.Tree().setCurrentItem(dialog.Tree().topLevelItem(g)->child(c));
            QCOMPARE(dialog.Chosen(), index);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            SaveShot(dialog, "practice-dialog-python");
            w.commands->OpenChosen(dialog);
        }
        QCOMPARE(w.form->Program().language, tree::Language::Python);
        QCOMPARE(w.form->Program().source, std::string(task.pythonSource));
        QVERIFY(w.form->Program().question == task.question);
        QCOMPARE(w.form->QuestionLabel->Caption(), task.question.text);
        QCOMPARE(w.form->Layout().Variables().front().shape, Shape::List);
        SaveShot(*w.window, "python-task");
        PracticeDialog again(w.window.get());
        QVERIFY(again.PythonChoice().isChecked());
        again.PascalChoice().click();
        again.Tree().setCurrentItem(again.Tree().topLevelItem(0)->child(0));
        w.commands->OpenChosen(again);
        QCOMPARE(w.form->Program().language, tree::Language::Pascal);
        QVERIFY(PracticeDialog(w.window.get()).PascalChoice().isChecked());
    }

    // The trace tab follows a Python run and a grid: columns named as the panel names the cells, absent places
    // blank, True/False and big integers as Python writes them, and a column of what each step read.
    void theTraceTabShowsEveryLanguagesCells() {
        CommandWindow w;
        ProgramDescription python = FileProgram("n = int(input())\na = []\nfor i in range(n):\n    a.append(2 ** (30 * i))\n"
                                                "ok = a[0] < a[1]\na.pop()\n",
                                                tree::Language::Python, "t", "t.py");
        python.input = "3\n";
        QVERIFY(w.commands->Load(python));
        w.form->PageControl1->SetActivePageIndex(2);
        TraceTab* tab = TraceTabOf(*w.form);
        QVERIFY(tab != nullptr);
        tab->ShowAll().setChecked(true);
        const TraceTableModel& model = tab->Model();
        QStringList headers;
        for (int c = 0; c < model.columnCount(); ++c) headers << model.headerData(c, Qt::Horizontal).toString();
        for (const char* name : {"n", "a[0]", "a[2]", "i", "ok", "Ввод"}) QVERIFY2(headers.contains(name), name);
        const auto at = [&](int row, const char* column) {
            return model.data(model.index(row, static_cast<int>(headers.indexOf(column)))).toString();
        };
        QCOMPARE(at(0, "Ввод"), QString("3¶"));
        QCOMPARE(at(0, "a[0]"), QString());  // a is not assigned yet
        const int last = model.rowCount() - 2;  // before the end row
        QCOMPARE(at(last, "a[1]"), QString("1073741824"));
        QCOMPARE(at(last, "a[2]"), QString());  // popped
        QCOMPARE(at(last, "ok"), QString("True"));
        QCOMPARE(at(last - 1, "a[2]"), QString("1152921504606846976"));
        QCOMPARE(at(last + 1, "n"), QString());  // the end: Python's names are gone, not "?!"
        w.form->bbStart->Click();
        SaveShot(*w.window, "trace-tab-python");
        ProgramDescription grid = FileProgram("program g;\nvar i, j: integer;\n  A: array[1..2, 1..3] of integer;\nbegin\n"
                                              "  for i := 1 to 2 do\n    for j := 1 to 3 do\n      A[i, j] := i * j;\nend.\n",
                                              tree::Language::Pascal, "g", "g.pas");
        QVERIFY(w.commands->Load(grid));
        headers.clear();
        for (int c = 0; c < tab->Model().columnCount(); ++c) headers << tab->Model().headerData(c, Qt::Horizontal).toString();
        QVERIFY(headers.contains("A[2,3]") && headers.contains("A[1,1]"));
    }

    // Guessing by steps over a Python list: each append is asked, a big integer and a boolean the question names are
    // typed as Python writes them, and a pop (which frees a place) asks nothing.
    void guessingAsksWhatAPythonStepWrites() {
        CommandWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.commands->Load(Asking("a = []\nfor i in range(3):\n    a.append(7 ** (12 * i))\nok = a[2] > a[1]\na.pop()\n",
                                        tree::Language::Python, "array:a,variable:ok")));
        auto* guess = w.window->findChild<GuessView*>();
        QVERIFY(guess != nullptr);
        guess->Toggle().setChecked(true);
        w.form->bbStart->Click();
        QStringList asked;
        while (w.form->GetPlayer().State() == RunState::Manual) {
            const auto q = guess->Mode().Pending();
            if (!q) {
                w.form->bbNext->Click();
                continue;
            }
            asked << QString::fromStdString(w.form->Layout().CellName(q->cell));
            NumberEntry& entry = guess->Entry();
            QVERIFY(entry.isVisible());
            QTest::keyClicks(&entry, QString::fromStdString(w.form->Layout().Text(q->value)));
            QTest::keyClick(&entry, Qt::Key_Return);
            if (asked.size() == 3) SaveShot(*w.window, "guess-python");
        }
        QCOMPARE(asked, (QStringList{"a[0]", "a[1]", "a[2]", "ok"}));
        QCOMPARE(guess->Mode().Right(), 4);
        QCOMPARE(guess->Mode().Wrong(), 0);
    }

private:
    QTemporaryDir config_;
};

QTEST_MAIN(LanguagesWindowTest)
#include "languages_window_test.moc"
