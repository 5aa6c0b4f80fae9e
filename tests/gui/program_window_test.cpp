// Other programs in the window: listing, memory cells, output and faults follow the loaded program's trace.
#include "program_source.h"
#include "window_support.h"

#include <QDir>
#include <QPlainTextEdit>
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

}  // namespace

class ProgramWindowTest : public QObject {
    Q_OBJECT

private slots:
    void loadedProgramShowsItsMemory() {
        ShownWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.form->LoadProgram(TraceOf(kMixed), {"mixed.pas", "Задание: что выведет программа?"});
        SaveShot(*w.window, "program-ready");
        PlaySteps(*w.form, 40);
        SaveShot(*w.window, "program-step40");
    }
};

QTEST_MAIN(ProgramWindowTest)
#include "program_window_test.moc"
