// Other programs in the window: listing, memory cells, output and faults follow the loaded program's trace.
#include "accessibility.h"
#include "builtin_trace.h"
#include "fpc_check.h"
#include "practice_dialog.h"
#include "practice_set.h"
#include "program_commands.h"
#include "program_editor.h"
#include "pascal.h"
#include "program_source.h"
#include "window_support.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <fstream>
#include <unistd.h>
#include <sys/stat.h>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

namespace {

std::shared_ptr<const Trace> TraceOf(const std::string& source) {
    BuiltProgram built = BuildProgram(source);
    if (!built.Ok()) qFatal("does not compile: %s", built.FirstError().c_str());
    return built.trace;
}

void SaveShot(QWidget& widget, const QString& name) {
    const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS", QDir::tempPath());
    widget.grab().save(dir + "/" + name + ".png");
}

const char* const kMixed = R"(program t;
var
  i, s, k: integer;
  A: array[-5..5] of integer;
  B: array[1..20] of integer;
begin
  s := 0;
  for i := -5 to 5 do
    A[i] := i * i - 3;
  for i := 1 to 20 do
  begin
    B[i] := A[(i mod 11) - 5] + i;
    s := s + B[i];
  end;
  k := s div 20;
  for i := 1 to 20 do
    write(B[i]:4);
  writeln;
  writeln(s, ' ', k);
end.
)";

// A program declaring the given variables, assigning each cell once so every value shows.
std::string DeclaringProgram(const QString& declarations) {
    std::string source = "program decl;\nvar\n" + declarations.toStdString() + "\nbegin\nend.\n";
    pascal::Compilation c = pascal::Compile(source);
    if (!c.Ok()) qFatal("bad declarations: %s", c.errors.front().Text().c_str());
    std::string body;
    for (const Variable& v : c.layout.Variables()) {
        if (!v.IsArray()) {
            body += "  " + v.name + " := -99;\n";
            continue;
        }
        for (std::int32_t i = v.low; i <= v.high; ++i)
            body += "  " + v.name + "[" + std::to_string(i) + "] := " + std::to_string(i * 7 % 100) + ";\n";
    }
    return "program decl;\nvar\n" + declarations.toStdString() + "\nbegin\n" + body + "end.\n";
}

QRect InBox(const TControl& control) {
    const TRect& b = control.Bounds();
    return {b.Left, b.Top, b.Width, b.Height};
}

int TextWidth(const TControl& control) {
    return QFontMetrics(View(control).font()).horizontalAdvance(QString::fromStdString(control.Caption()));
}

QString ScreenText(const DemonstrationForm& form) { return static_cast<QPlainTextEdit&>(View(*form.mOut)).toPlainText(); }

void WriteFile(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

// A window with its program commands; failures are caught instead of shown in a modal box.
struct CommandWindow : ShownWindow {
    CommandWindow() : commands(new ProgramCommands(*window)) {
        commands->ShowError = [this](const QString& m) { errors << m; };
    }
    ProgramCommands* commands;
    QStringList errors;
};

}  // namespace

class ProgramWindowTest : public QObject {
    Q_OBJECT

private slots:
    void loadedProgramShowsItsMemory() {
        ShownWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.form->LoadProgram(TraceOf(kMixed), Described("mixed.pas", "Задание: что выведет программа?"));
        SaveShot(*w.window, "program-ready");
        PlaySteps(*w.form, 40);
        SaveShot(*w.window, "program-step40");
    }

    // A file opens: the title names it, the copy tab holds its text, the run is its own.
    void openedFileReplacesTheProgram() {
        QTemporaryDir dir;
        const QString path = dir.filePath("mixed.pas");
        WriteFile(path, kMixed);
        CommandWindow w;
        SaveShot(*w.window, "builtin-with-commands");
        QVERIFY(w.commands->Open(path));
        QVERIFY(w.errors.isEmpty());
        QVERIFY(w.window->windowTitle().startsWith("mixed.pas"));
        w.form->PageControl1->SetActivePageIndex(1);
        QCOMPARE(static_cast<QPlainTextEdit&>(View(*w.form->Memo1)).toPlainText() + "\n", QString(kMixed));
        QCOMPARE(w.form->GetPlayer().GetTrace().Layout().CellCount(), 3 + 11 + 20);
    }

    void badFilesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << "none.pas" << QByteArray() << "не найден";
        QTest::newRow("unreadable") << "locked.pas" << QByteArray(kMixed) << "нет доступа";
        QTest::newRow("binary") << "binary.pas" << QByteArray("\x7f" "ELF\0\0\x01\x02", 8) << "не похож на текст";
        QTest::newRow("huge") << "huge.pas" << QByteArray(10 << 20, ' ') << "слишком большой";
        QTest::newRow("not UTF-8") << "latin1.pas" << QByteArray("program p; { caf\xe9 } begin end.") << "UTF-8";
        QTest::newRow("compile error") << "broken.pas" << QByteArray("program p;\nbegin\n  x := 1;\nend.\n") << "строка 3";
        QTest::newRow("a folder") << "folder.pas" << QByteArray() << "папка";
    }

    // Each refusal says why, and the program shown before stays loaded and playable.
    void badFilesAreRefused() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!bytes.isEmpty()) WriteFile(path, bytes.toStdString());
        if (name == "folder.pas") QDir(dir.path()).mkdir(name);
        if (name == "locked.pas") {
            if (geteuid() == 0) QSKIP("root reads any file");
            QFile::setPermissions(path, QFileDevice::Permissions());
        }
        CommandWindow w;
        const auto before = w.form->GetPlayer().SharedTrace();
        const QString title = w.window->windowTitle();
        QVERIFY(!w.commands->Open(path));
        QCOMPARE(w.errors.size(), 1);
        QVERIFY2(w.errors.front().contains(says, Qt::CaseInsensitive), qPrintable(w.errors.front()));
        QCOMPARE(w.form->GetPlayer().SharedTrace(), before);
        QCOMPARE(w.window->windowTitle(), title);
        PlayTo(*w.form, kRunSteps - 1);
        QCOMPARE(Words(w.form->mOut->Lines.Text()).size(), 22u);
    }

    // A .pas file dropped on the window opens as if chosen in the dialog.
    void droppedFileOpens() {
        QTemporaryDir dir;
        const QString path = dir.filePath("dropped.pas");
        WriteFile(path, kMixed);
        CommandWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = w.window->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &drop);
        QTRY_VERIFY(w.window->windowTitle().startsWith("dropped.pas"));
    }

    void everyTaskPlaysAsFreePascalRunsIt_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < PracticeTasks().size(); ++i)
            QTest::newRow(PracticeTasks()[i].file.c_str()) << static_cast<int>(i);
    }

    // The copy tab holds the file; a whole run leaves Free Pascal's output and the closing message on the
    // screen; the cells at the last step before the end hold Free Pascal's final arrays.
    void everyTaskPlaysAsFreePascalRunsIt() {
        QFETCH(int, index);
        const PracticeTask& task = PracticeTasks()[static_cast<std::size_t>(index)];
        CommandWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.commands->OpenTask(index);
        QVERIFY(w.errors.isEmpty());
        DemonstrationForm& form = *w.form;
        const FpcRun fpc =
            CompileAndRunWithFpc(std::string(task.source), &form.GetPlayer().GetTrace().Layout(), std::string(task.input));
        QVERIFY2(fpc.ran, fpc.log.c_str());
        form.PageControl1->SetActivePageIndex(1);
        QCOMPARE(static_cast<QPlainTextEdit&>(View(*form.Memo1)).toPlainText() + "\n",
                 QString::fromUtf8(task.source.data(), static_cast<int>(task.source.size())));
        form.PageControl1->SetActivePageIndex(0);
        const int n = form.GetPlayer().StepCount();
        PlaySteps(form, n - 2);
        std::vector<CellValue> cells;
        for (int cell = 0; cell < form.GetPlayer().GetTrace().Layout().CellCount(); ++cell) {
            const std::string caption = form.CellText(cell);  // whole: a cell may elide a long number
            if (caption == "TRUE" || caption == "FALSE") {
                cells.push_back(CellValue::Bool(caption == "TRUE"));
            } else {
                cells.push_back(caption == "?!" ? CellValue{} : CellValue::Int(std::stoll(caption)));
            }
        }
        QVERIFY(FinalArrays(form.GetPlayer().GetTrace(), cells) == fpc.arrays);
        form.bbNext->Click();
        QCOMPARE(form.GetPlayer().State(), RunState::Ready);
        std::vector<std::string> expected = ScreenLines(fpc.output);
        AddScreenLine(expected, kClosingMessage);
        QCOMPARE(ScreenText(form).toStdString(), form.mOut->Lines.Text());
        QCOMPARE(form.mOut->Lines.All(), expected);
        if (index == 4) SaveShot(*w.window, "task-end");
    }

    void everyCorpusProgramOpensAndPlays_data() {
        QTest::addColumn<QString>("path");
        const QDir corpus(ARRAYDEMO_PASCAL_CORPUS);
        for (const QString& name : corpus.entryList({"*.pas"}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(name)) << corpus.filePath(name);
        QVERIFY(corpus.entryList({"*.pas"}).size() >= 20);
    }

    // Each program of the interpreter's corpus opened as a file: refused with its line when it does not compile;
    // otherwise the copy tab holds the file, and a run to its end leaves Free Pascal's final arrays in the cells
    // and Free Pascal's output with the closing message on the screen, or the fault's message after a failure.
    void everyCorpusProgramOpensAndPlays() {
        QFETCH(QString, path);
        const SourceFile file = ReadProgramFile(path.toStdString());
        QVERIFY(file.Ok());
        const BuiltProgram built = BuildProgram(file.text);
        CommandWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        const auto before = w.form->GetPlayer().SharedTrace();
        if (!built.Ok()) {
            QVERIFY(!w.commands->Open(path));
            QVERIFY(w.errors.front().contains(QString::fromStdString(built.FirstError()), Qt::CaseInsensitive));
            QCOMPARE(w.form->GetPlayer().SharedTrace(), before);
            return;
        }
        QVERIFY(w.commands->Open(path));
        DemonstrationForm& form = *w.form;
        form.PageControl1->SetActivePageIndex(1);
        QCOMPARE(static_cast<QPlainTextEdit&>(View(*form.Memo1)).toPlainText() + "\n", QString::fromStdString(file.text));
        form.PageControl1->SetActivePageIndex(0);
        Play(form, std::string("E"));  // the timeline, to the last step before the end
        const Trace& trace = form.GetPlayer().GetTrace();
        std::vector<CellValue> cells;
        for (int cell = 0; cell < trace.Layout().CellCount(); ++cell) {
            const std::string caption = form.CellText(cell);  // whole: a cell may elide a long number
            if (caption == "TRUE" || caption == "FALSE") {
                cells.push_back(CellValue::Bool(caption == "TRUE"));
            } else {
                cells.push_back(caption == "?!" ? CellValue{} : CellValue::Int(std::stoll(caption)));
            }
        }
        form.bbNext->Click();
        QCOMPARE(form.GetPlayer().State(), RunState::Ready);
        QCOMPARE(ScreenText(form).toStdString(), form.mOut->Lines.Text());
        if (built.end != tree::RunEnd::Finished) {
            QCOMPARE(form.Shown().kind, FrameKind::Fault);
            QCOMPARE(form.CodeListing->LineColor(form.Shown().line), FaultLineColor);
            // The output so far, then the message on a line of its own, marked as the error.
            QCOMPARE(form.mOut->Lines.All().back(), std::string(kErrorPrefix) + trace.FaultMessage());
            QCOMPARE(form.mOut->ErrorLine(), form.mOut->Lines.Count() - 1);
            QVERIFY(form.mOut->Lines.Text().starts_with(built.output.substr(0, built.output.rfind('\n') + 1)));
            return;
        }
        const FpcRun fpc = CompileAndRunWithFpc(file.text, &trace.Layout());
        QVERIFY2(fpc.ran, fpc.log.c_str());
        QVERIFY(FinalArrays(trace, cells) == fpc.arrays);
        std::vector<std::string> expected = ScreenLines(fpc.output);
        AddScreenLine(expected, kClosingMessage);
        QCOMPARE(form.mOut->Lines.All(), expected);
    }

    // The chooser lists the tasks under their levels; the chosen one opens with its question.
    void practiceDialogOpensTheChosenTask() {
        CommandWindow w;
        PracticeDialog dialog(w.window.get());
        QTreeWidget& tree = dialog.Tree();
        QCOMPARE(tree.topLevelItemCount(), 3);
        int listed = 0;
        for (int g = 0; g < tree.topLevelItemCount(); ++g) listed += tree.topLevelItem(g)->childCount();
        QCOMPARE(listed, static_cast<int>(PracticeTasks().size()));
        QVERIFY(listed >= 20);
        QTreeWidgetItem* chosen = tree.topLevelItem(1)->child(0);
        tree.setCurrentItem(chosen);
        const int index = dialog.Chosen();
        QCOMPARE(QString::fromStdString(PracticeTasks()[static_cast<std::size_t>(index)].title), chosen->text(0).section(". ", 1));
        w.commands->OpenTask(index);
        QCOMPARE(QString::fromStdString(w.form->QuestionLabel->Caption()),
                 QString::fromStdString(PracticeTasks()[static_cast<std::size_t>(index)].question.text));
        QVERIFY(w.form->Program().question == PracticeTasks()[static_cast<std::size_t>(index)].question);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        SaveShot(dialog, "practice-dialog");
    }

    // A syntax error marks its line with the message, keeps the edited text and the program shown.
    void editorMarksTheErrorLineAndKeepsTheText() {
        CommandWindow w;
        ProgramEditor& editor = w.commands->Editor();
        w.form->PageControl1->SetActivePageIndex(1);
        editor.Edit();
        QCOMPARE(editor.Editor().toPlainText().toStdString(), w.form->Memo1->Lines.Text());
        const QString broken = "program p;\nvar\n  i: integr;\nbegin\n  i := 1;\nend.";
        editor.Editor().setPlainText(broken);
        const auto before = w.form->GetPlayer().SharedTrace();
        QVERIFY(!editor.Apply());
        QCOMPARE(editor.MarkedLines(), QList<int>{3});
        QVERIFY2(editor.Message().text().contains("строке 3"), qPrintable(editor.Message().text()));
        QVERIFY(editor.ErrorList().item(0)->text().startsWith("Строка 3"));
        QCOMPARE(editor.Editor().toPlainText(), broken);
        QVERIFY(editor.Editor().isVisible());
        QCOMPARE(w.form->GetPlayer().SharedTrace(), before);
        SaveShot(*w.window, "editor-error");
    }

    // Применить plays the edited program on the demonstration tab.
    void editorApplyPlaysTheEditedProgram() {
        CommandWindow w;
        ProgramEditor& editor = w.commands->Editor();
        w.form->PageControl1->SetActivePageIndex(1);
        editor.Edit();
        editor.Editor().setPlainText(QString(kMixed).trimmed());
        QVERIFY(editor.Apply());
        QCOMPARE(w.form->PageControl1->ActivePageIndex(), 0);
        QCOMPARE(w.form->Memo1->Lines.Text() + "\n", std::string(kMixed));
        PlaySteps(*w.form, w.form->GetPlayer().StepCount() - 1);
        QCOMPARE(w.form->mOut->Lines.All().front(), ScreenLines(BuildProgram(kMixed).output).front());
        QVERIFY(editor.MarkedLines().isEmpty());
    }

    void closingWithUnsavedEditsAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("cancel") << static_cast<int>(ProgramEditor::CloseAnswer::Cancel) << false;
        QTest::newRow("discard") << static_cast<int>(ProgramEditor::CloseAnswer::Discard) << true;
        QTest::newRow("save") << static_cast<int>(ProgramEditor::CloseAnswer::Save) << true;
    }

    // Closing with unsaved edits asks; Cancel keeps the window and the text, Save writes the file first.
    void closingWithUnsavedEditsAsks() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QTemporaryDir dir;
        const QString path = dir.filePath("saved.pas");
        CommandWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        ProgramEditor& editor = w.commands->Editor();
        int asked = 0;
        editor.AskOnClose = [&] {
            ++asked;
            return static_cast<ProgramEditor::CloseAnswer>(answer);
        };
        editor.AskSavePath = [&] { return path; };
        w.form->PageControl1->SetActivePageIndex(1);
        editor.Edit();
        editor.Editor().appendPlainText("{ изменено }");
        const QString text = editor.Editor().toPlainText();
        w.window->close();
        QCOMPARE(asked, 1);
        QCOMPARE(!w.window->isVisible(), closes);
        QCOMPARE(editor.Editor().toPlainText(), text);
        if (answer == static_cast<int>(ProgramEditor::CloseAnswer::Save)) {
            QFile saved(path);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(saved.readAll()), text + "\n");
        }
    }

    // Сохранить как… writes only a regular file or a new path, and says why it could not.
    void savingSaysWhyItCouldNot_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("FIFO") << "fifo.pas" << "именованный канал";
        QTest::newRow("folder") << "folder.pas" << "папка";
        QTest::newRow("no such folder") << "none/p.pas" << "Такой папки нет";
    }

    void savingSaysWhyItCouldNot() {
        QFETCH(QString, name);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(::mkfifo(dir.filePath("fifo.pas").toLocal8Bit().constData(), 0600) == 0);
        QVERIFY(QDir(dir.path()).mkdir("folder.pas"));
        CommandWindow w;
        ProgramEditor& editor = w.commands->Editor();
        QVERIFY(!editor.SaveTo(path));
        QVERIFY2(editor.Message().text().contains(path) && editor.Message().text().contains(why),
                 qPrintable(editor.Message().text()));
        struct stat fifo {};
        QVERIFY(::stat(dir.filePath("fifo.pas").toLocal8Bit().constData(), &fifo) == 0 && S_ISFIFO(fifo.st_mode));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // Without edits nothing is asked.
    void closingWithoutEditsDoesNotAsk() {
        CommandWindow w;
        int asked = 0;
        w.commands->Editor().AskOnClose = [&] {
            ++asked;
            return ProgramEditor::CloseAnswer::Cancel;
        };
        w.window->close();
        QCOMPARE(asked, 0);
        QVERIFY(!w.window->isVisible());
    }

    // Новый вариант on the built-in program: the same question over other numbers, and playable to the end.
    void newVariantKeepsTheTaskAndChangesNumbers() {
        CommandWindow w;
        const std::vector<std::string> original = w.form->GetPlayer().GetTrace().Listing();
        const std::string question = w.form->QuestionLabel->Caption();
        QVERIFY(w.commands->NewVariant(42));
        QVERIFY(w.errors.isEmpty());
        const std::vector<std::string>& variant = w.form->GetPlayer().GetTrace().Listing();
        QCOMPARE(variant.size(), original.size());
        QVERIFY(variant != original);
        QCOMPARE(w.form->QuestionLabel->Caption(), question);
        QVERIFY(w.form->Program().question == BuiltinProgram().question);
        QVERIFY(w.window->windowTitle().startsWith("Вариант: "));
        PlaySteps(*w.form, w.form->GetPlayer().StepCount() - 1);
        QCOMPARE(w.form->Shown().kind, FrameKind::Ended);
        QCOMPARE(w.form->mOut->Lines.Count(), 3);
        QVERIFY(w.commands->NewVariant(43));  // a variant of a variant
        QVERIFY(w.window->windowTitle().count("Вариант") == 1);
    }

    // A task's file opened by its name keeps the task's title and question; its variants keep them too.
    void taskFileKeepsItsQuestionAndSoDoItsVariants() {
        const PracticeTask& task = *std::find_if(PracticeTasks().begin(), PracticeTasks().end(),
                                                 [](const PracticeTask& t) { return t.file == "19-histogram.pas"; });
        QTemporaryDir dir;
        const QString path = dir.filePath("19-histogram.pas");
        WriteFile(path, std::string(task.source));
        CommandWindow w;
        QVERIFY(w.commands->Open(path));
        const QString title = QString::fromStdString(task.Description().title);
        QCOMPARE(w.window->windowTitle(), title);
        QCOMPARE(QString::fromStdString(w.form->QuestionLabel->Caption()), QString::fromStdString(task.question.text));
        QVERIFY(w.form->Program().question == task.question);
        for (std::uint64_t seed : {7u, 8u}) {
            QVERIFY(w.commands->NewVariant(seed));
            QCOMPARE(w.window->windowTitle(), "Вариант: " + title);
            QCOMPARE(QString::fromStdString(w.form->QuestionLabel->Caption()), QString::fromStdString(task.question.text));
            QVERIFY(w.form->Program().question == task.question);
            QCOMPARE(w.form->Program().source + "", w.form->Memo1->Lines.Text() + "\n");
        }
    }

    // A program with no free numbers gets a message and stays.
    void newVariantWithoutNumbersSaysSo() {
        CommandWindow w;
        // 3 is the array's bound and 1 an index: neither may change.
        QVERIFY(w.commands->Load(FileProgram("program p;\nvar\n  A: array[1..3] of integer;\nbegin\n  A[1] := 3;\nend.\n",
                                             tree::Language::Pascal, "p", "p.pas")));
        const auto before = w.form->GetPlayer().SharedTrace();
        QVERIFY(!w.commands->NewVariant(1));
        QCOMPARE(w.errors.size(), 1);
        QCOMPARE(w.form->GetPlayer().SharedTrace(), before);
    }

    void memoryLayoutFitsThePanel_data() {
        QTest::addColumn<QString>("declarations");
        QTest::addColumn<bool>("mustFitWithoutScrolling");
        QTest::newRow("one scalar") << "  s: integer;" << true;
        QTest::newRow("several scalars") << "  i, j, k, s, m, n, p, q: integer;" << true;
        QTest::newRow("bounds 0..10") << "  i: integer;\n  A: array[0..10] of integer;" << true;
        QTest::newRow("bounds 1..20") << "  i: integer;\n  A: array[1..20] of integer;" << true;
        QTest::newRow("bounds -5..5") << "  i: integer;\n  A: array[-5..5] of integer;" << true;
        QTest::newRow("four arrays, eight scalars")
            << "  i, j, k, s, m, n, p, q: integer;\n  A, B, C, D: array[1..20] of integer;" << true;
        QTest::newRow("three hundred elements scroll")
            << "  i: integer;\n  Big: array[1..300] of integer;" << false;
    }

    // No cell overlaps another or leaves the panel, each caption fits its control, each index sits under its cell.
    void memoryLayoutFitsThePanel() {
        QFETCH(QString, declarations);
        QFETCH(bool, mustFitWithoutScrolling);
        ShownWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.form->LoadProgram(TraceOf(DeclaringProgram(declarations)), Described("decl.pas", "Задание"));
        Play(*w.form, std::string("E"));  // every cell written
        SaveShot(*w.window, "memory-" + QString(QTest::currentDataTag()).replace(' ', '-'));
        const auto& box = *w.form->ProgramControls().back();
        const int width = box.Bounds().Width;
        const int height = box.Bounds().Height;
        QVector<const TControl*> items(box.Controls().begin(), box.Controls().end());
        int bottom = 0;
        for (const TControl* a : items) {
            const QRect r = InBox(*a);
            QVERIFY2(r.left() >= 0 && r.right() < width, qPrintable(QString::fromStdString(a->Caption())));
            bottom = std::max(bottom, r.bottom());
            const int inset = w.form->CellOf(*a) >= 0 ? 2 * kCellInset : 0;
            QVERIFY2(TextWidth(*a) + inset <= r.width(), qPrintable(QString::fromStdString(a->Caption())));
            for (const TControl* b : items) {
                if (a != b) QVERIFY2(!r.intersects(InBox(*b)), qPrintable(QString::fromStdString(a->Caption() + " / " + b->Caption())));
            }
        }
        QCOMPARE(bottom < height, mustFitWithoutScrolling);
        QCOMPARE(bottom < height, static_cast<QScrollArea&>(View(box)).verticalScrollBar()->maximum() == 0);
        // Each index label under its cell, centred on it, naming the cell's index.
        const MemoryLayout& layout = w.form->GetPlayer().GetTrace().Layout();
        int indexLabels = 0;
        for (const TControl* a : items) {
            if (w.form->CellOf(*a) >= 0 || a->Caption().find(':') != std::string::npos) continue;
            ++indexLabels;
            const auto under = std::find_if(items.begin(), items.end(), [&](const TControl* c) {
                return w.form->CellOf(*c) >= 0 && InBox(*c).left() == InBox(*a).left() &&
                       InBox(*c).bottom() + 1 == InBox(*a).top();
            });
            QVERIFY(under != items.end());
            QCOMPARE(QString::fromStdString(layout.CellName(w.form->CellOf(**under))),
                     QString::fromStdString(layout.VariableOf(w.form->CellOf(**under)).name + "[" + a->Caption() + "]"));
        }
        int elements = 0;
        for (const Variable& v : layout.Variables()) elements += v.IsArray() ? v.CellCount() : 0;
        QCOMPARE(indexLabels, elements);
    }

    // Screen readers hear each cell by its declared name and index.
    void cellsAreNamedForScreenReaders() {
        ShownWindow w;
        w.form->LoadProgram(TraceOf(DeclaringProgram("  s: integer;\n  A: array[-5..5] of integer;")), Described("t", "q"));
        Play(*w.form, std::string("E"));
        const MemoryLayout& layout = w.form->GetPlayer().GetTrace().Layout();
        QCOMPARE(AccessibleText(*w.form, *w.form->CellControl(layout.CellOf("s")), QAccessible::Name), QString("s = -99"));
        QCOMPARE(AccessibleText(*w.form, *w.form->CellControl(layout.CellOf("A", -5)), QAccessible::Name), QString("A[-5] = -35"));
    }

    // A failing step: its line is marked as failed, the screen keeps the output and adds the message as an error,
    // the run is over.
    void runtimeErrorStopsAtTheFaultingStep() {
        const std::string source =
            "program f;\nvar\n  i: integer;\n  A: array[1..5] of integer;\nbegin\n"
            "  for i := 1 to 6 do\n  begin\n    write(i);\n    A[i] := i;\n  end;\nend.\n";
        BuiltProgram built = BuildProgram(source);
        QVERIFY(built.Ok());
        QCOMPARE(built.end, tree::RunEnd::RuntimeError);
        ShownWindow w;
        w.form->LoadProgram(built.trace, Described("f.pas", "q"));
        const int n = w.form->GetPlayer().StepCount();
        PlaySteps(*w.form, n - 1);
        QCOMPARE(w.form->GetPlayer().State(), RunState::Ready);
        QCOMPARE(w.form->Shown().kind, FrameKind::Fault);
        QCOMPARE(w.form->Shown().line, 9);
        QCOMPARE(w.form->CodeListing->LineColor(9), FaultLineColor);
        QCOMPARE(w.form->CodeListing->LineFontColor(9), FaultTextColor);
        const QStringList screen = ScreenText(*w.form).split('\n');
        QCOMPARE(screen, QStringList({"123456", "Ошибка: " + QString::fromStdString(w.form->GetPlayer().GetTrace().FaultMessage())}));
        QCOMPARE(w.form->mOut->ErrorLine(), 1);
        QVERIFY(w.form->bbStart->Enabled());
        QVERIFY(!w.form->bbNext->Enabled());
    }

    // A listing longer than its panel keeps the current line inside it; a wide one gets a font that fits.
    void longListingKeepsTheCurrentLineInView() {
        std::string source = "program long;\nvar\n  i, total: integer;\n  A: array[0..1] of integer;\nbegin\n  i := 1;\n  A[1] := 2;\n  total := 0;\n";
        for (int k = 0; k < 40; ++k) source += "    total := total + A[i] * 3 - 7 + " + std::to_string(k) + ";\n";
        source += "end.\n";
        ShownWindow w;
        w.form->LoadProgram(TraceOf(source), Described("long.pas", "q"));
        const TControl& panel = *w.form->CodePanel;
        const TListing& listing = *w.form->CodeListing;
        const QFontMetrics metrics(View(listing).font());
        // The lines fit beside the scroll bar.
        const TScrollBar* bar = ListingBar(*w.form);
        QVERIFY(bar != nullptr);
        QCOMPARE(listing.Bounds().Width + bar->Bounds().Width, panel.Bounds().Width);
        for (int line = 1; line <= listing.Count(); ++line)
            QVERIFY(metrics.horizontalAdvance(QString::fromStdString(listing.Line(line))) <= listing.Bounds().Width);
        QVERIFY(-listing.Font().Height < 24);  // smaller than the built-in listing's
        PlaySteps(*w.form, 0);
        for (int k = 1; k <= w.form->GetPlayer().StepCount() - 1; ++k) {
            const TRect current = listing.RowBounds(w.form->Shown().line);
            QVERIFY(current.Top >= 0);
            QVERIFY(current.Top + current.Height <= panel.Bounds().Height);
            // The number beside it moves with it.
            QCOMPARE(w.form->NumberListing->RowBounds(w.form->Shown().line).Top, current.Top);
            if (k == 35) SaveShot(*w.window, "long-listing");
            QCOMPARE(bar->Position(), listing.FirstShown() - 1);
            w.form->bbNext->Click();
        }
    }

    // The scroll bar beside a long listing and the wheel over its lines show other lines, the numbers with them; a
    // click goes to the line shown where it lands; the next step brings its line back into view.
    void longListingScrollsByItsBarAndTheWheel() {
        std::string source = "program long;\nvar\n  i: integer;\nbegin\n";
        for (int k = 0; k < 60; ++k) source += "  i := " + std::to_string(k) + ";\n";
        source += "end.\n";
        ShownWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.form->LoadProgram(TraceOf(source), Described("long.pas", "q"));
        const TListing& listing = *w.form->CodeListing;
        TScrollBar* bar = ListingBar(*w.form);
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->Max() + bar->PageSize, listing.Count());
        auto& barView = static_cast<QScrollBar&>(View(*bar));
        QVERIFY(barView.isVisible());
        PlaySteps(*w.form, 1);
        QCOMPARE(w.form->Shown().line, 6);
        QCOMPARE(listing.FirstShown(), 1);

        barView.setValue(30);  // as a drag of the bar ends
        QCOMPARE(listing.FirstShown(), 31);
        QCOMPARE(w.form->NumberListing->FirstShown(), 31);
        QCOMPARE(RowRect(listing, 31).top(), 0);
        auto& lines = static_cast<ListingView&>(View(listing));
        QCOMPARE(lines.LineAt(RowRect(listing, 35).center().y()), 35);
        SaveShot(*w.window, "long-listing-scrolled");

        // The lines leave the wheel to their panel (Qt hands a real wheel on to the parent), where the bar takes it.
        const QPoint at = lines.rect().center();
        QWheelEvent onLines(at, lines.mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&lines, &onLines);
        QVERIFY(!onLines.isAccepted());
        QWidget& panel = View(*w.form->CodePanel);
        const QPoint onPanel = lines.mapTo(&panel, at);
        QWheelEvent down(onPanel, panel.mapToGlobal(onPanel), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&panel, &down);
        QVERIFY2(listing.FirstShown() > 31, qPrintable(QString::number(listing.FirstShown())));
        QCOMPARE(bar->Position(), listing.FirstShown() - 1);
        QCOMPARE(w.form->NumberListing->FirstShown(), listing.FirstShown());

        w.form->bbNext->Click();  // line 7, far above what is shown
        const TRect lit = listing.RowBounds(w.form->Shown().line);
        QVERIFY(lit.Top >= 0 && lit.Top + lit.Height <= w.form->CodePanel->Bounds().Height);
        QCOMPARE(bar->Position(), listing.FirstShown() - 1);

        // A listing that fits has no bar, and its lines take the whole panel again.
        w.form->LoadProgram(TraceOf("program short;\nvar\n  i: integer;\nbegin\n  i := 1;\nend.\n"), Described("short.pas", "q"));
        QCOMPARE(ListingBar(*w.form), nullptr);
        QCOMPARE(listing.Bounds().Width, w.form->CodePanel->Bounds().Width);
        QCOMPARE(listing.FirstShown(), 1);
    }
};

QTEST_MAIN(ProgramWindowTest)
#include "program_window_test.moc"
