// The check page and the guess-by-step mode through their real widgets: entries, verdicts, explanations and links.
#include "builtin_trace.h"
#include "build.h"
#include "check_page.h"
#include "practice_set.h"
#include "demo_program.h"
#include "explain.h"
#include "guess_view.h"
#include "number_entry.h"
#include "window_support.h"

#include "demo_support.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

namespace {

const QStringList kRight{"11", "10", "9", "8", "7", "7", "10", "11", "12", "13", "14"};

QColor BaseOf(const QWidget& w) { return w.palette().color(QPalette::Base); }

void SaveShot(QWidget& widget, const QString& name) {
    const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS");
    if (dir.isEmpty()) return;
    QTest::qWait(20);  // pending layouts settle, as they would before the next paint
    widget.grab().save(QDir(dir).filePath(name));
}

}  // namespace

class CheckYourselfTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> shown;
    CheckPage* page = nullptr;

    QTabWidget& Pages() const { return static_cast<QTabWidget&>(View(*shown->form->PageControl1)); }
    void Fill(const QStringList& cells, const QStringList& lines) {
        for (int i = 0; i < cells.size(); ++i) page->CellEntry(static_cast<std::size_t>(i)).setText(cells[i]);
        for (int i = 0; i < lines.size(); ++i) page->LineEntry(static_cast<std::size_t>(i)).setText(lines[i]);
    }
    GuessView* guess = nullptr;

private slots:
    void init() {
        shown = std::make_unique<ShownWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(shown->window.get()));
        page = shown->window->findChild<CheckPage*>();
        QVERIFY(page != nullptr);
        guess = shown->window->findChild<GuessView*>();
        QVERIFY(guess != nullptr);
    }
    void cleanup() { shown.reset(); }

    void checkTabComesAfterTheCopyTab() {
        // the last two, "Запуски" and "Как в экзамене", without a tab for the built-in program
        QCOMPARE(Pages().count(), 6);
        QVERIFY(!Pages().isTabVisible(4));
        QVERIFY(!Pages().isTabVisible(5));
        QCOMPARE(page->CellCount(), std::size_t{0});  // nothing built before the tab is shown
        Pages().setCurrentIndex(3);
        QCOMPARE(Pages().tabText(3), QStringLiteral("Проверь себя"));
        QCOMPARE(page->CellCount(), std::size_t{11});
        for (std::size_t i = 0; i < page->CellCount(); ++i)
            QCOMPARE(page->CellEntry(i).accessibleName(), QStringLiteral("A[%1]").arg(i));
        QCOMPARE(page->LineEntry(0).accessibleName(), QStringLiteral("Строка 1"));
        QCOMPARE(page->LineEntry(1).accessibleName(), QStringLiteral("Строка 2"));
    }

    void checkColoursEachCellAndSumsUp_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("verdicts");  // r right, w wrong, e not answered: cells, then lines
        QTest::addColumn<QString>("summary");
        const QStringList rows{QString::fromStdString(kFirstRow), QString::fromStdString(kSecondRow)};
        QTest::newRow("all right") << kRight << rows << "rrrrrrrrrrrrr" << "Значения: верно 11 из 11; вывод: верно 2 строки из 2";
        QStringList twoWrong = kRight;
        twoWrong[5] = "6";
        twoWrong[6] = "-9";
        QTest::newRow("two wrong") << twoWrong << rows << "rrrrrwwrrrrrr" << "Значения: верно 9 из 11; вывод: верно 2 строки из 2";
        QTest::newRow("empty fields") << QStringList{"11", "", "9"} << QStringList{} << "reree" "eeeeeeee"
                                      << "Значения: верно 2 из 11; вывод: верно 0 строк из 2";
        QTest::newRow("wrong printed line") << kRight << QStringList{rows[0], "11 10 9 8 7 7 10 11 12 13 15"}
                                            << "rrrrrrrrrrrrw" << "Значения: верно 11 из 11; вывод: верно 1 строка из 2";
    }
    void checkColoursEachCellAndSumsUp() {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, lines);
        QFETCH(QString, verdicts);
        QFETCH(QString, summary);
        Pages().setCurrentIndex(3);
        Fill(cells, lines);
        const QColor plain = BaseOf(page->CellEntry(10));
        QSet<QRgb> rightColours, wrongColours;
        QTest::mouseClick(&page->CheckButton(), Qt::LeftButton);
        QCOMPARE(page->Summary().text(), summary);
        for (int i = 0; i < verdicts.size(); ++i) {
            const bool cell = i < 11;
            QLineEdit& entry = cell ? static_cast<QLineEdit&>(page->CellEntry(static_cast<std::size_t>(i)))
                                    : page->LineEntry(static_cast<std::size_t>(i - 11));
            const QString words = verdicts[i] == 'r' ? "верно" : verdicts[i] == 'w' ? "неверно" : "нет ответа";
            QCOMPARE(entry.accessibleDescription(), words);
            if (verdicts[i] == 'e') QCOMPARE(BaseOf(entry), plain);
            if (verdicts[i] != 'e') QVERIFY(BaseOf(entry) != plain);
            (verdicts[i] == 'r' ? rightColours : wrongColours).insert(BaseOf(entry).rgb());
            if (cell) QVERIFY(page->WhyButton(static_cast<std::size_t>(i)).isEnabled());
        }
        // One colour for right, another for wrong.
        QCOMPARE(rightColours.size(), 1);
        QVERIFY(!wrongColours.contains(*rightColours.begin()));
        // The right values stay hidden until asked for.
        for (std::size_t i = 0; i < 11; ++i) QVERIFY(!page->CellNote(i).text().contains("ответ:"));
        QTest::mouseClick(&page->AnswerButton(), Qt::LeftButton);
        for (std::size_t i = 0; i < 11; ++i)
            QVERIFY(page->CellNote(i).text().endsWith(QStringLiteral("ответ: ") + kRight[static_cast<int>(i)]));
        QVERIFY(page->LineNote(1).text().endsWith(QString::fromStdString(kSecondRow)));
        SaveShot(*shown->window, QStringLiteral("check-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
    }

    void badEntriesAreRefusedInPlaceWithAMessage_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "abc" << false << "" << "только целое число";
        QTest::newRow("letters after digits") << "12x" << false << "12" << "только целое число";
        QTest::newRow("1e3 pasted") << "1e3" << true << "" << "только целое число";
        // Cells may hold 64-bit and longer integers: a long number is an answer, only a page of digits is not.
        QTest::newRow("beyond 32 bits typed") << "99999999999" << false << "99999999999" << "";
        QTest::newRow("too long pasted") << QString(401, '9') << true << "" << "слишком длинное число";
        QTest::newRow("a boolean word where the run leaves a number") << "TRUE" << true << "" << "только целое число";
    }
    void badEntriesAreRefusedInPlaceWithAMessage() {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        Pages().setCurrentIndex(3);
        Fill({"11", "", "9"}, {"2 3"});
        NumberEntry& field = page->CellEntry(1);
        field.setFocus();
        if (pasted) {
            field.insert(typed);  // as a paste: the whole text at once
        } else {
            QTest::keyClicks(&field, typed);
        }
        QCOMPARE(field.text(), kept);
        QCOMPARE(page->CellNote(1).text(), message);
        QCOMPARE(page->CellEntry(0).text(), QStringLiteral("11"));
        QCOMPARE(page->CellEntry(2).text(), QStringLiteral("9"));
        QCOMPARE(page->LineEntry(0).text(), QStringLiteral("2 3"));
        SaveShot(*shown->window, QStringLiteral("refused-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
    }

    void loneMinusIsNotAnAnswer() {
        Pages().setCurrentIndex(3);
        Fill({"11", "-"}, {});
        QTest::keyClick(&page->CellEntry(1), Qt::Key_Return);  // Enter checks too
        QCOMPARE(page->CellEntry(1).text(), QStringLiteral("-"));
        QCOMPARE(page->CellNote(1).text(), QStringLiteral("после минуса нужны цифры"));
        QCOMPARE(page->CellEntry(1).accessibleDescription(), QStringLiteral("нет ответа"));
        QCOMPARE(page->CellEntry(0).text(), QStringLiteral("11"));
        QVERIFY(page->Summary().text().startsWith(QStringLiteral("Значения: верно 1 из 11")));
    }

    void whyShowsTheChainAndItsLinksOpenTheSteps() {
        Pages().setCurrentIndex(3);
        Fill(kRight, {});
        QTest::mouseClick(&page->CheckButton(), Qt::LeftButton);
        QTest::mouseClick(&page->WhyButton(6), Qt::LeftButton);
        QTextBrowser& why = page->Explanation();
        const auto trace = shown->form->GetPlayer().SharedTrace();
        QCOMPARE(why.toPlainText(),
                 QString::fromStdString(PlainText(ExplanationPieces(trace->Layout(), ExplainFinal(*trace, CellOfA(6))))));
        QVERIFY(why.toHtml().contains(QStringLiteral("href=\"step:61\"")));
        SaveShot(*shown->window, QStringLiteral("check-why.png"));
        // One line a step, numbered, in the order they ran.
        QVERIFY(why.toPlainText().contains(QStringLiteral("\n1. Шаг 14,")));
        QVERIFY(why.toPlainText().contains(QStringLiteral("\n3. Шаг 62,")));
        // By keyboard: Tab reaches the first link, Enter follows it.
        why.setFocus();
        QTest::keyClick(&why, Qt::Key_Tab);
        QTest::keyClick(&why, Qt::Key_Return);
        QCOMPARE(Pages().currentIndex(), 0);
        QCOMPARE(shown->form->GetPlayer().Step(), 14);
        QCOMPARE(shown->form->Shown(), trace->FrameAt(14, WithScreen::No));
        emit why.anchorClicked(QUrl(QStringLiteral("step:62")));
        QCOMPARE(shown->form->GetPlayer().Step(), 62);
        QCOMPARE(View(*shown->form->lblStep).isVisible(), true);
    }

    // The page follows the loaded run's variables, not the built-in program's.
    void anotherRunBringsItsOwnFields() {
        MemoryLayout layout = BuiltinLayout();
        layout.AddArray("B", 1, 3);
        TraceBuilder builder({"B[2] := 5;", "writeln(B[2]);"}, layout);
        StepRecord step;
        step.line = 1;
        step.writes = {{layout.CellOf("B", 2), CellValue::Int(5)}};
        builder.Add(step);
        step.Clear();
        step.line = 2;
        step.printed = "5\n";
        builder.Add(step);
        builder.EndRun();
        shown->form->LoadProgram(builder.Finish(), Described("B", "q"));
        Pages().setCurrentIndex(3);
        QCOMPARE(page->CellCount(), std::size_t{14});
        QCOMPARE(page->CellEntry(12).accessibleName(), QStringLiteral("B[2]"));
        QVERIFY(page->findChild<QLineEdit*>(QStringLiteral("line1")) == nullptr);  // one printed line
        page->CellEntry(12).setText(QStringLiteral("5"));
        page->LineEntry(0).setText(QStringLiteral("5"));
        QTest::mouseClick(&page->CheckButton(), Qt::LeftButton);
        QCOMPARE(page->CellEntry(12).accessibleDescription(), QStringLiteral("верно"));
        QCOMPARE(page->LineEntry(0).accessibleDescription(), QStringLiteral("верно"));
        QCOMPARE(page->CellEntry(0).accessibleDescription(), QStringLiteral("не присвоено"));  // no step wrote A
        QCOMPARE(page->Summary().text(), QStringLiteral("Значения: верно 1 из 1; вывод: верно 1 строка из 1"));
        QTest::mouseClick(&page->WhyButton(12), Qt::LeftButton);
        QCOMPARE(page->Explanation().toPlainText(), QStringLiteral("B[2] = 5:\n1. Шаг 1, строка 1: B[2] := 5 → B[2] = 5"));
        SaveShot(*shown->window, QStringLiteral("check-another-run.png"));
    }

    // A run that stops with an error: the page says so plainly, asks the values it stops with, and takes "ошибка"
    // as the last line of what it prints.
    void aRunThatFailsIsAskedUpToItsError() {
        const char* source = "program f;\nvar\n  i: integer;\n  A: array[1..2] of integer;\nbegin\n"
                             "  for i := 1 to 3 do\n  begin\n    writeln(i);\n    A[i] := 10 * i;\n  end;\nend.\n";
        const BuiltProgram built = BuildProgram(source);
        QVERIFY(built.Ok());
        ProgramDescription described = FileProgram(source, tree::Language::Pascal, "f", "f.pas");
        described.question.asks = ParseAsks("array:A,output");
        shown->form->LoadProgram(built.trace, described);
        Pages().setCurrentIndex(3);
        QVERIFY(page->FaultNote() != nullptr && page->FaultNote()->isVisible());
        QVERIFY(page->FaultNote()->text().contains(QStringLiteral("с ошибкой")));
        QVERIFY(page->FaultNote()->text().contains(QStringLiteral("«ошибка»")));
        QCOMPARE(page->CellCount(), std::size_t{2});
        QCOMPARE(page->LineCount(), std::size_t{4});  // 1, 2, 3, then the error
        Fill({"10", "20"}, {"1", "2", "3", "Ошибка"});
        QTest::mouseClick(&page->CheckButton(), Qt::LeftButton);
        QCOMPARE(page->Summary().text(), QStringLiteral("Значения: верно 2 из 2; вывод: верно 4 строки из 4"));
        page->LineEntry(3).setText(QStringLiteral("индекс 3 вне границ"));
        QTest::mouseClick(&page->AnswerButton(), Qt::LeftButton);
        QCOMPARE(page->LineEntry(3).accessibleDescription(), QStringLiteral("неверно"));
        QVERIFY(page->LineNote(3).text().contains(QStringLiteral("ответ: ошибка (")));
        SaveShot(*shown->window, QStringLiteral("check-fault.png"));
    }

    void pageAsksWhatTheTaskAsks_data() {
        QTest::addColumn<QString>("program");  // a task's file, or a program of its own without a question
        QTest::addColumn<QStringList>("rows");  // the fields on each row, by name
        QTest::addColumn<int>("lines");
        QTest::newRow("a scalar") << "03-odd-sum.pas" << QStringList{"s"} << 0;
        QTest::newRow("the second array") << "13-two-arrays.pas" << QStringList{"B[0] B[1] B[2] B[3] B[4] B[5] B[6] B[7] B[8]"} << 0;
        QTest::newRow("printed lines only") << "02-squares.pas" << QStringList{} << 1;
        QString a, b;
        for (int i = 1; i <= 20; ++i) a += QStringLiteral("A[%1] ").arg(i);
        for (int i = -3; i <= 3; ++i) b += QStringLiteral("B[%1] ").arg(i);
        QTest::newRow("no question") << "" << QStringList{a.trimmed(), b.trimmed()} << 1;
    }

    // Exactly the asked fields; each variable starts a row of its own at the left, its first index first, and an
    // array longer than a row goes on below itself, never into the next variable's row, shared evenly between its
    // lines (twenty elements: two lines of ten).
    void pageAsksWhatTheTaskAsks() {
        QFETCH(QString, program);
        QFETCH(QStringList, rows);
        QFETCH(int, lines);
        const auto task = std::find_if(PracticeTasks().begin(), PracticeTasks().end(),
                                       [&](const PracticeTask& t) { return QString::fromStdString(t.file) == program; });
        const ProgramDescription described =
            task != PracticeTasks().end()
                ? task->Description()
                : FileProgram("program t;\nvar\n  i: integer;\n  A: array[1..20] of integer;\n  B: array[-3..3] of integer;\n"
                              "begin\n  for i := 1 to 20 do A[i] := i;\n  for i := -3 to 3 do B[i] := A[i + 4];\n"
                              "  writeln(B[0]);\nend.\n",
                              tree::Language::Pascal, "t.pas", "t.pas");
        const BuiltProgram built = BuildProgram(described.source);
        QVERIFY(built.Ok());
        shown->form->LoadProgram(built.trace, described);
        Pages().setCurrentIndex(3);
        QCOMPARE(page->QuestionText().text(), QString::fromStdString(described.question.text));
        QCOMPARE(page->LineCount(), static_cast<std::size_t>(lines));
        QStringList shownRows;
        std::size_t i = 0;
        int rowBottom = -1;
        for (const QString& row : rows) {
            const QStringList names = row.split(' ');
            const int perLine = static_cast<int>((names.size() + (names.size() + 10) / 11 - 1) / ((names.size() + 10) / 11));
            QStringList got;
            int top = -1;
            for (int k = 0; k < names.size(); ++k, ++i) {
                QVERIFY(i < page->CellCount());
                const NumberEntry& entry = page->CellEntry(i);
                got << entry.accessibleName();
                const QRect r = entry.geometry();
                if (k == 0) {
                    QVERIFY2(r.top() > rowBottom, qPrintable(names[0]));  // below every field of the row before
                    QCOMPARE(r.left(), page->CellEntry(0).geometry().left());
                    top = r.top();
                }
                if (k % perLine == 0) QCOMPARE(r.left(), page->CellEntry(0).geometry().left());
                if (k % perLine != 0) QVERIFY(r.left() > page->CellEntry(0).geometry().left());
                QVERIFY(r.top() >= top);
                rowBottom = std::max(rowBottom, r.bottom());
            }
            shownRows << got.join(' ');
        }
        QCOMPARE(shownRows, rows);
        QCOMPARE(page->CellCount(), i);
        SaveShot(*shown->window, QStringLiteral("check-asks-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
    }

    // Answers by keyboard over a whole run: right, wrong, given up with Next, in turn.
    void guessingByKeyboardShowsTheOrdinaryFramesAndCounts() {
        DemonstrationForm reference;
        Play(reference, QStringLiteral("S"));
        QTest::mouseClick(&guess->Toggle(), Qt::LeftButton);
        QVERIFY(guess->Toggle().isChecked());
        Play(*shown->form, QStringLiteral("S"));
        NumberEntry& entry = guess->Entry();
        int questions = 0;
        while (shown->form->GetPlayer().State() == RunState::Manual) {
            const auto q = guess->Mode().Pending();
            QCOMPARE(entry.isVisible(), q.has_value());
            if (q) {
                QWidget& cell = View(*shown->form->CellControl(q->cell));
                QCOMPARE(entry.geometry(), cell.geometry());
                QCOMPARE(QApplication::focusWidget(), &entry);
                QCOMPARE(entry.accessibleName(), QString::fromStdString(shown->form->GetPlayer().GetTrace().Layout().CellName(q->cell)));
                if (questions == 3) SaveShot(*shown->window, QStringLiteral("guess-entry.png"));
                switch (questions++ % 3) {
                case 0: QTest::keyClicks(&entry, QString::number(q->value.value)); QTest::keyClick(&entry, Qt::Key_Return); break;
                case 1: QTest::keyClicks(&entry, QString::number(q->value.value - 1)); QTest::keyClick(&entry, Qt::Key_Return); break;
                default: Play(*shown->form, QStringLiteral("N")); break;
                }
            } else {
                Play(*shown->form, QStringLiteral("N"));
            }
            while (reference.GetPlayer().Step() < shown->form->GetPlayer().Step()) Play(reference, QStringLiteral("N"));
            QCOMPARE(TakeSnapshot(*shown->form), TakeSnapshot(reference));
            QCOMPARE(View(*shown->form->CellControl(1)).isVisible(), true);
        }
        QCOMPARE(questions, 21);
        QVERIFY(!entry.isVisible());
        QCOMPARE(guess->Status().text(), QStringLiteral("Верно 7 из 21"));
        SaveShot(*shown->window, QStringLiteral("guess-summary.png"));
    }

    void guessEntryRefusesLettersAndAutomaticModeAsksNothing() {
        QVERIFY(!guess->Toggle().isChecked());  // off until asked for
        QVERIFY(QTest::qWaitForWindowActive(shown->window.get()));
        View(*shown->form->tbTimeline).setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &guess->Toggle());
        QTest::keyClick(&guess->Toggle(), Qt::Key_Space);
        QVERIFY(guess->Mode().IsOn());
        Play(*shown->form, QStringLiteral("S"));
        NumberEntry& entry = guess->Entry();
        QVERIFY(entry.isVisible());
        QTest::keyClicks(&entry, QStringLiteral("x"));
        QCOMPARE(entry.text(), QString());
        QCOMPARE(guess->Status().text(), QStringLiteral("Только целое число"));
        QTest::keyClick(&entry, Qt::Key_Return);
        QCOMPARE(shown->form->GetPlayer().Step(), 1);  // nothing to count yet
        Play(*shown->form, QStringLiteral("XA"));
        for (int i = 0; i < kRunSteps - 1; ++i) {
            QVERIFY(!entry.isVisible());
            shown->form->Timer1->Tick();
        }
        QCOMPARE(shown->form->GetPlayer().Step(), kRunSteps);
    }
};

QTEST_MAIN(CheckYourselfTest)
#include "check_yourself_test.moc"
