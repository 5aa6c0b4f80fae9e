// Угадай по шагам over programs of any shape: a question before every step that writes an array element, with the
// entry over that cell wherever the memory panel put it, also when the panel wraps a long array and scrolls.
#include "sample_programs.h"
#include "build.h"
#include "guess_view.h"
#include "number_entry.h"
#include "practice_set.h"
#include "window_support.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <set>

namespace {

// 300 elements wrap into many lines and the panel scrolls; the writes jump from its end to its start and back.
const char* const kLongArray = R"(program w;
var
  k: integer;
  B: array[-3..3] of integer;
  C: array[1..300] of integer;
begin
  k := 0;
  C[300] := 1;
  B[-3] := 2;
  C[1] := 3;
  for k := 1 to 3 do
    C[k * 97] := k;
  B[3] := C[291];
end.
)";

QRect AccessibleRect(QWidget& widget) { return QAccessible::queryAccessibleInterface(&widget)->rect(); }

// The steps of a run that write an array element, or a scalar the question names.
std::vector<int> WritingSteps(const Trace& trace, const Question& question) {
    std::vector<int> steps;
    for (int k = 2; k <= trace.StepCount(); ++k) {
        for (const auto& w : trace.WritesAt(k)) {
            const Variable& v = trace.Layout().VariableOf(w.cell);
            if (v.IsArray() || question.NamesVariable(v.name)) {
                steps.push_back(k);
                break;
            }
        }
    }
    return steps;
}

}  // namespace

class GuessAnyProgramTest : public QObject {
    Q_OBJECT

private slots:
    void entryStandsOverTheCellAsked_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("A[1..20] and B[-3..3]") << QString(kTwoArrays) << false;
        QTest::newRow("wrapped and scrolled") << QString(kLongArray) << true;
        const PracticeTask& oddSum = *std::find_if(PracticeTasks().begin(), PracticeTasks().end(),
                                                   [](const PracticeTask& t) { return t.file == "03-odd-sum.pas"; });
        QTest::newRow("a scalar the task names") << QString::fromUtf8(oddSum.source.data(), static_cast<int>(oddSum.source.size()))
                                                  << false;
    }

    // One question per writing step; before each, the entry is shown, has the focus, the cell's name and a
    // visible prompt, and covers exactly the cell as a screen reader sees them both, inside the part of the panel in view.
    void entryStandsOverTheCellAsked() {
        QFETCH(QString, source);
        QFETCH(bool, scrolls);
        const BuiltProgram built = BuildProgram(source.toStdString());
        QVERIFY(built.Ok());
        ProgramDescription program = DescribeProgramFile("p.pas", source.toStdString());
        ShownWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.form->LoadProgram(built.trace, program);
        auto* guess = w.window->findChild<GuessView*>();
        QVERIFY(guess != nullptr);
        guess->Toggle().setChecked(true);
        QAccessible::setActive(true);
        Play(*w.form, std::string("S"));
        std::vector<int> asked;
        std::set<int> scrolledTo;
        while (w.form->GetPlayer().State() == RunState::Manual) {
            const auto q = guess->Mode().Pending();
            if (!q) {
                QVERIFY(!guess->Entry().isVisible());
                Play(*w.form, std::string("N"));
                continue;
            }
            asked.push_back(q->step);
            NumberEntry& entry = guess->Entry();
            QWidget& cell = View(*w.form->CellControl(q->cell));
            QVERIFY(entry.isVisible());
            QCOMPARE(QApplication::focusWidget(), &entry);
            QCOMPARE(entry.accessibleName(), QString::fromStdString(w.form->Layout().CellName(q->cell)));
            QCOMPARE(AccessibleRect(entry), AccessibleRect(cell));
            auto* area = qobject_cast<QScrollArea*>(&View(*w.form->ProgramControls().back()));
            QVERIFY(area != nullptr);
            const QRect inView(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
            QVERIFY2(inView.contains(AccessibleRect(entry)), qPrintable(entry.accessibleName()));
            scrolledTo.insert(area->verticalScrollBar()->value());
            if (asked.size() == 1) {  // the empty entry, centred and focused, still shows its prompt
                const QImage prompted = entry.grab().toImage();
                entry.setPlaceholderText({});
                const QImage bare = entry.grab().toImage();
                entry.setPlaceholderText(QStringLiteral("?"));
                QVERIFY2(prompted != bare, "no prompt in the empty entry");
            }
            if (asked.size() == 2) {
                const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS", QDir::tempPath());
                w.window->grab().save(dir + QStringLiteral("/guess-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
            }
            QTest::keyClicks(&entry, QString::number(q->value.value));
            QTest::keyClick(&entry, Qt::Key_Return);
            QCOMPARE(w.form->GetPlayer().Step(), q->step);
        }
        QCOMPARE(asked, WritingSteps(*built.trace, program.question));
        QCOMPARE(guess->Mode().Right(), static_cast<int>(asked.size()));
        QCOMPARE(scrolledTo.size() > 1, scrolls);  // the panel scrolled to bring the cells asked into view
    }
};

QTEST_MAIN(GuessAnyProgramTest)
#include "guess_any_program_test.moc"
