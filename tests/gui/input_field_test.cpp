// The "Ввод" field beside the screen: a task's input, edits before a run that play the program again and are
// remembered for it, what the run has read, and reading past the end as each language does.
#include "input_view.h"
#include "practice_set.h"
#include "program_commands.h"
#include "window_support.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void SaveShot(QWidget& widget, const QString& name) {
    QCoreApplication::processEvents();  // scroll bars settle after the layout pass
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

int TaskNamed(const std::string& file) {
    const auto& tasks = PracticeTasks();
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (tasks[i].file == file) return static_cast<int>(i);
    qFatal("no task %s", file.c_str());
}

QPlainTextEdit& InputView(const DemonstrationForm& form) { return static_cast<QPlainTextEdit&>(View(*form.InputMemo)); }

// Typed as a pupil types it: Enter between the lines.
void Type(QWidget& widget, const QString& text) {
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(&widget, Qt::Key_Return);
        QTest::keyClicks(&widget, lines[i]);
    }
}

QString Screen(const DemonstrationForm& form) { return QString::fromStdString(form.mOut->Lines.Text()); }

ProgramDescription Program(const std::string& source, tree::Language language, const std::string& input = {}) {
    ProgramDescription program = FileProgram(source, language, "p", language == tree::Language::Python ? "p.py" : "p.pas");
    program.input = input;
    return program;
}

const char* const kReadThree = "program r;\nvar\n  a, b, c: integer;\nbegin\n  readln(a, b);\n  readln(c);\n"
                               "  writeln(a + b + c);\nend.\n";
const char* const kPythonTwoLines = "n = int(input())\nm = int(input())\nprint(n + m)\n";

}  // namespace

class InputFieldTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }

    // A task with NAME.in opens with that input beside the screen; a program that reads nothing has no field and
    // the screen takes the whole width.
    void aTaskOpensWithItsInput() {
        CommandWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        DemonstrationForm& form = *w.form;
        QCOMPARE(form.InputMemo, nullptr);
        w.commands->OpenTask(TaskNamed("26-input-positive-sum.pas"));
        QVERIFY(w.errors.isEmpty());
        QVERIFY(form.InputMemo != nullptr);
        QCOMPARE(InputView(form).toPlainText(), QString("6\n3 -2 5 0 -7 4"));
        QVERIFY(!InputView(form).isReadOnly());
        // Beside the screen, not over it; the captions side by side.
        const TRect out = form.mOut->Bounds();
        const TRect in = form.InputMemo->Parent()->Bounds();
        QVERIFY(out.Left + out.Width <= in.Left);
        QCOMPARE(form.ScreenCaption->Bounds().Top, 1);
        QVERIFY(form.ScreenCaption->Bounds().Left + form.ScreenCaption->Bounds().Width <= in.Left);
        SaveShot(*w.window, "input-field-ready");
        w.commands->OpenTask(TaskNamed("02-squares.pas"));
        QCOMPARE(form.InputMemo, nullptr);
        QCOMPARE(form.mOut->Bounds().Width, form.ScreenPanel->Bounds().Width);
        QCOMPARE(form.ScreenCaption->Align, TAlign::Top);
    }

    // While a run is shown the field is read-only and shows what has been read, the shown step's read marked.
    void theRunShowsWhatItHasRead() {
        CommandWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        DemonstrationForm& form = *w.form;
        w.commands->OpenTask(TaskNamed("26-input-positive-sum.pas"));
        const Trace& trace = form.GetPlayer().GetTrace();
        form.bbStart->Click();
        QVERIFY(InputView(form).isReadOnly());
        std::string read;
        for (int k = 1; k < trace.StepCount(); ++k) {
            SeekTo(form, k);
            const std::string_view now = trace.InputAt(k);
            read += now;
            QCOMPARE(form.InputMemo->ReadEnd(), static_cast<int>(read.size()));
            QCOMPARE(form.InputMemo->CurrentFrom(), now.empty() ? -1 : static_cast<int>(read.size() - now.size()));
            if (!now.empty() && form.InputMemo->CurrentFrom() > 0) SaveShot(*w.window, "input-field-reading");
        }
        QVERIFY(std::string("6\n3 -2 5 0 -7 4\n").starts_with(read));
        QCOMPARE(read.size(), std::string("6\n3 -2 5 0 -7 4").size());
        form.bbStop->Click();
        QVERIFY(!InputView(form).isReadOnly());
        QCOMPARE(form.InputMemo->ReadEnd(), 0);
    }

    // Typed before Start, the new input plays the program again, and the program keeps it when opened again.
    void editedInputPlaysAgainAndIsRemembered() {
        const int task = TaskNamed("26-input-positive-sum.pas");
        {
            CommandWindow w;
            DemonstrationForm& form = *w.form;
            w.commands->OpenTask(task);
            InputView(form).setFocus();
            InputView(form).selectAll();
            Type(InputView(form), "3\n10 -1 20");
            QCOMPARE(form.InputMemo->Text(), std::string("3\n10 -1 20"));
            QCOMPARE(form.Program().input, std::string(PracticeTasks()[static_cast<std::size_t>(task)].input));
            form.bbStart->Click();
            QCOMPARE(form.Program().input, std::string("3\n10 -1 20\n"));
            QCOMPARE(form.GetPlayer().Step(), 1);
            Play(form, std::string("E"));
            form.bbNext->Click();
            QVERIFY2(Screen(form).startsWith("30\n"), qPrintable(Screen(form)));
        }
        CommandWindow again;
        again.commands->OpenTask(task);
        QCOMPARE(again.form->Program().input, std::string("3\n10 -1 20\n"));
        QCOMPARE(InputView(*again.form).toPlainText(), QString("3\n10 -1 20"));
    }

    // In the field the keys edit the text: arrows, Home and End move in it instead of stepping; F8 still starts.
    void keysInTheFieldEditItsText() {
        CommandWindow w;
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        DemonstrationForm& form = *w.form;
        w.commands->OpenTask(TaskNamed("26-input-positive-sum.pas"));
        QPlainTextEdit& field = InputView(form);
        const std::string typed = form.InputMemo->Text();  // the task's, or what an earlier test typed for it
        field.setFocus();
        field.moveCursor(QTextCursor::End);
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End}) QTest::keyClick(&field, key);
        QCOMPARE(form.GetPlayer().Step(), 0);
        QTest::keyClick(&field, Qt::Key_Backspace);
        const std::string edited = typed.substr(0, typed.size() - 1);
        QCOMPARE(form.InputMemo->Text(), edited);
        QTest::keyClick(&field, Qt::Key_F8);
        QCOMPARE(form.GetPlayer().Step(), 1);
        QCOMPARE(form.Program().input, edited + "\n");  // played on what was typed
    }

    void readingPastTheEndIsTheLanguages_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("python");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("screen");
        // Free Pascal gives 0 for a number that is not there and goes on.
        QTest::newRow("pascal, no input") << kReadThree << false << "" << "0\n";
        QTest::newRow("pascal, one line") << kReadThree << false << "4 5" << "9\n";
        QTest::newRow("pascal, all") << kReadThree << false << "4 5\n6" << "15\n";
        // CPython stops with EOFError on the line that reads.
        QTest::newRow("python, one line") << kPythonTwoLines << true << "4" << "EOFError";
        QTest::newRow("python, both") << kPythonTwoLines << true << "4\n5" << "9\n";
    }

    // A program reads all its input from the field, never waiting: past the end it does what its language does.
    void readingPastTheEndIsTheLanguages() {
        QFETCH(QString, source);
        QFETCH(bool, python);
        QFETCH(QString, input);
        QFETCH(QString, screen);
        CommandWindow w;
        DemonstrationForm& form = *w.form;
        QVERIFY(w.commands->Load(Program(source.toStdString(), python ? tree::Language::Python : tree::Language::Pascal)));
        QVERIFY(form.InputMemo != nullptr);  // it reads: the field is there
        InputView(form).selectAll();
        QTest::keyClick(&InputView(form), Qt::Key_Delete);
        Type(InputView(form), input);
        form.bbStart->Click();
        Play(form, std::string("E"));
        form.bbNext->Click();
        QVERIFY2(Screen(form).contains(screen), qPrintable(Screen(form)));
        QCOMPARE(form.Shown().kind, screen == "EOFError" ? FrameKind::Fault : FrameKind::Ended);
        if (screen == "EOFError") QCOMPARE(form.Shown().line, 2);
    }

private:
    QTemporaryDir config_;
};

QTEST_MAIN(InputFieldTest)
#include "input_field_test.moc"
