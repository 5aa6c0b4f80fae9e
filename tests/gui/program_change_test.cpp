// Programs of different shapes loaded one after another, and a window built over a form that already shows one:
// every page and view follows, nothing of an earlier program is left, and nothing of the built-in one is assumed.
#include "sample_programs.h"
#include "check_page.h"
#include "program_commands.h"
#include "projector.h"
#include "guess_view.h"
#include "number_entry.h"
#include "trace_tab.h"
#include "trace_table_model.h"
#include "window_support.h"

#include "build.h"

#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

#include <set>

namespace {

std::shared_ptr<const Trace> TraceOf(const std::string& source) {
    BuiltProgram built = BuildProgram(source);
    if (!built.Ok()) qFatal("does not compile: %s", built.FirstError().c_str());
    return built.trace;
}

// Three shapes: scalars only; two arrays with their own bounds, one of them negative; one array long enough to wrap.
const char* const kScalars = R"(program s;
var
  a, b, s: integer;
begin
  a := 3;
  b := 4;
  s := a * a + b * b;
  writeln(s);
end.
)";

const char* const kLongArray = R"(program w;
var
  k: integer;
  C: array[1..150] of integer;
begin
  for k := 1 to 150 do
    C[k] := k mod 7;
end.
)";

struct LoadedShape {
    const char* name;
    const char* source;
};
const LoadedShape kShapes[] = {{"scalars", kScalars}, {"two arrays", kTwoArrays}, {"long array", kLongArray}};

// Every view on the window shows a component the form still has: nothing of an earlier program stays drawn.
void ExpectNoStrayViews(const QWidget& window, const DemonstrationForm& form) {
    std::set<const TComponent*> alive;
    for (const auto& c : form.Components()) alive.insert(c.get());
    for (const QWidget* w : window.findChildren<const QWidget*>()) {
        if (const auto* view = dynamic_cast<const ControlView*>(w))
            QVERIFY2(alive.contains(&view->Control()), qPrintable(w->objectName()));
    }
}

// Pictures of every tab, in the normal window and full-screen, when the artifacts directory is given.
void SaveEveryTab(QWidget& window, QTabWidget& pages, const QString& name) {
    const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS");
    if (dir.isEmpty()) return;
    Projector* projector = ProjectorOf(window);
    for (bool full : {false, true}) {
        if (projector != nullptr) projector->SetFullScreen(full);
        QTest::qWait(50);
        for (int tab = 0; tab < pages.count(); ++tab) {
            pages.setCurrentIndex(tab);
            QTest::qWait(20);
            window.grab().save(QDir(dir).filePath(QStringLiteral("shape-%1-tab%2%3.png").arg(name).arg(tab).arg(full ? "-full" : "")));
        }
    }
    if (projector != nullptr) projector->SetFullScreen(false);
    pages.setCurrentIndex(0);
}

// Each cell of the loaded program has its own view on the memory panel, named as the layout names it.
void ExpectShowsProgram(const DemonstrationForm& form) {
    const Trace& trace = form.GetPlayer().GetTrace();
    QCOMPARE(form.CodeListing->Count(), static_cast<int>(trace.Listing().size()));
    for (int k = 1; k <= form.CodeListing->Count(); ++k)
        QCOMPARE(form.CodeListing->Line(k), trace.Listing()[static_cast<std::size_t>(k - 1)]);
    QVERIFY(ViewOf(*form.CodeListing) != nullptr);
    QVERIFY(ViewOf(*form.NumberListing) != nullptr);
    for (int cell = 0; cell < trace.Layout().CellCount(); ++cell) {
        QVERIFY(ViewOf(*form.CellControl(cell)) != nullptr);
        QCOMPARE(form.CellOf(*form.CellControl(trace.Layout().CellName(cell))), cell);
    }
}

}  // namespace

class ProgramChangeTest : public QObject {
    Q_OBJECT

private slots:
    // The check and trace pages open, the guess mode on, and a question standing when the next program comes.
    void threeShapesOneAfterAnother() {
        ShownWindow w;
        new ProgramCommands(*w.window);  // the task bar's tools and the copy tab's editor, as the program has them
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        auto& pages = static_cast<QTabWidget&>(View(*w.form->PageControl1));
        auto* check = w.window->findChild<CheckPage*>();
        auto* guess = w.window->findChild<GuessView*>();
        QVERIFY(check != nullptr && guess != nullptr);
        guess->Toggle().setChecked(true);
        for (const LoadedShape& shape : kShapes) {
            Play(*w.form, std::string("S"));  // a run under way, perhaps a question standing
            std::vector<QPointer<QWidget>> before;
            for (int cell = 0; cell < w.form->Layout().CellCount(); ++cell) before.emplace_back(&View(*w.form->CellControl(cell)));
            w.form->LoadProgram(TraceOf(shape.source), Described(shape.name, "q"));
            for (const auto& view : before) QVERIFY2(view.isNull(), shape.name);
            ExpectShowsProgram(*w.form);
            ExpectNoStrayViews(*w.window, *w.form);

            pages.setCurrentIndex(3);
            int asked = 0;
            for (const Variable& v : w.form->Layout().Variables()) asked += v.IsArray() ? v.CellCount() : 0;
            QCOMPARE(check->CellCount(), static_cast<std::size_t>(asked));
            for (std::size_t i = 0; i < check->CellCount(); ++i) {
                const QString name = check->CellEntry(i).accessibleName();
                QVERIFY2(CellNamedIn(*w.form, name), qPrintable(name));
            }

            pages.setCurrentIndex(2);
            TraceTab* trace = TraceTabOf(*w.form);
            QVERIFY(trace != nullptr);
            QCOMPARE(trace->Model().columnCount(), 4 + w.form->Layout().CellCount());
            QCOMPARE(trace->Model().headerData(3, Qt::Horizontal).toString(),
                     QString::fromStdString(w.form->Layout().CellName(0)));

            pages.setCurrentIndex(0);
            Play(*w.form, std::string("S"));
            while (w.form->GetPlayer().State() == RunState::Manual) {
                if (guess->Mode().Pending()) {
                    QVERIFY(guess->Entry().isVisible());
                    guess->Mode().Answer(0);
                } else {
                    Play(*w.form, std::string("N"));
                }
            }
            Play(*w.form, std::string("SNNNNNNN"));
            SaveEveryTab(*w.window, pages, QString(shape.name).replace(' ', '-'));
        }
    }

    // The window comes after the form has loaded a program: its views, pages and guessing take that program.
    void windowOverAFormThatLoadedAProgram() {
        DemonstrationForm form;
        form.LoadProgram(TraceOf(kTwoArrays), Described("t.pas", "q"));
        FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ExpectShowsProgram(form);
        auto* guess = window.findChild<GuessView*>();
        QVERIFY(guess != nullptr);
        guess->Toggle().setChecked(true);
        Play(form, std::string("S"));
        for (int k = 0; k < 5 && !guess->Mode().Pending(); ++k) Play(form, std::string("N"));
        QVERIFY(guess->Mode().Pending().has_value());
        QVERIFY(guess->Entry().isVisible());
        QCOMPARE(guess->Entry().accessibleName(), QString::fromStdString(form.Layout().CellName(guess->Mode().Pending()->cell)));
        static_cast<QTabWidget&>(View(*form.PageControl1)).setCurrentIndex(3);
        QVERIFY(window.findChild<CheckPage*>()->CellCount() == 27u);
    }

private:
    static bool CellNamedIn(const DemonstrationForm& form, const QString& name) {
        for (int cell = 0; cell < form.Layout().CellCount(); ++cell)
            if (QString::fromStdString(form.Layout().CellName(cell)) == name) return true;
        return false;
    }
};

QTEST_MAIN(ProgramChangeTest)
#include "program_change_test.moc"
