// Nothing a pupil reads is drawn over anything else, and every control lies on the screen: every tab of the window,
// the normal window and full screen, on the screen the platform gives (the test runs once per screen size), for the
// built-in program and two loaded ones (a long Pascal run that stops with an error, a Python program), and while
// guessing with a question standing. Saves a screenshot of each for a human look.
#include "caption_fit.h"
#include "check_page.h"
#include "code_editor.h"
#include "exam_tab.h"
#include "fill_in.h"
#include "language_chooser.h"
#include "language_listing.h"
#include "guess_view.h"
#include "faces.h"
#include "layout_probe.h"
#include "number_entry.h"
#include "practice_dialog.h"
#include "practice_set.h"
#include "program_editor.h"
#include "program_commands.h"
#include "projector.h"
#include "startup.h"
#include "trace_tab.h"
#include "window_support.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <QToolButton>

namespace {

// 38 lines, more than the listing shows at once; over 100 000 steps; two arrays; stops with an index error.
const char* const kLongPascal = R"(program longrun;
var
  i, k, s, t: integer;
  A: array[1..12] of integer;
  B: array[0..5] of integer;
begin
  s := 0;
  t := 0;
  for i := 1 to 12 do
    A[i] := i * 3 - 20;
  for i := 0 to 5 do
    B[i] := 0;
  k := 0;
  while k < 4000 do
  begin
    for i := 1 to 12 do
      s := (s + A[i]) mod 1000;
    k := k + 1;
  end;
  writeln('s = ', s);
  for i := 0 to 5 do
  begin
    B[i] := A[i + 1] + s;
    t := t + B[i];
  end;
  writeln('t = ', t);
  for i := 1 to 12 do
    write(A[i]:4);
  writeln;
  i := 0;
  while i < 6 do
  begin
    write(B[i]:6);
    i := i + 1;
  end;
  writeln;
  B[i] := t;
end.
)";

const char* const kPython = R"(A = []
for i in range(1, 16):
    A.append(i * i % 7)
C = [0] * 7
for x in A:
    C[x] += 1
total = 0
for c in C:
    total += c * c
    print(c, end=' ')
print()
print('total =', total)
)";

enum class Program { Builtin, LongPascal, Python };
enum class Shown { Demonstration, Copy, Trace, Check, Guess, Translated, Exam, Editing, Filling };

ProgramDescription Described(Program program) {
    const bool python = program == Program::Python;
    ProgramDescription d = python ? FileProgram(kPython, tree::Language::Python, "Подсчёт остатков", "counts.py")
                                  : FileProgram(kLongPascal, tree::Language::Pascal, "Долгий счёт", "longrun.pas");
    // Longer than the task bar holds even in full screen: it is shortened there, whole in the tooltip.
    if (!python)
        d.question.text = "Задание: определить, чему окажутся равны элементы массивов A и B, что напечатает "
                          "программа и на каком шаге она остановится с ошибкой.";
    return d;
}

QString Artifacts() {
    const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS", QDir::tempPath() + QStringLiteral("/array-demo-artifacts"));
    QDir().mkpath(dir);
    return dir;
}

}  // namespace

Q_DECLARE_METATYPE(Program)
Q_DECLARE_METATYPE(Shown)

class LayoutGeometryTest : public QObject {
    Q_OBJECT

    QRect screen;

    // The window as the program opens it, the program loaded and the view brought up.
    void Bring(ShownWindow& shown, Program program, Shown view, bool fullScreen) {
        DemonstrationForm& form = *shown.form;
        auto* commands = new ProgramCommands(*shown.window);
        commands->ShowError = [](const QString& message) { QFAIL(qPrintable(message)); };
        shown.window->CentreOnDesktop();
        if (program != Program::Builtin) QVERIFY(commands->Load(Described(program)));
        if (fullScreen) {
            ProjectorOf(*shown.window)->SetFullScreen(true);
            QTRY_COMPARE(shown.window->geometry(), screen);
        }
        // The long run is shown where it fails: the message on the screen, the failed row in the table.
        const auto play = [&] {
            if (program == Program::LongPascal) {
                form.tbTimeline->MoveTo(form.GetPlayer().StepCount());
            } else {
                PlaySteps(form, 30);
            }
        };
        switch (view) {
        case Shown::Demonstration: play(); break;
        case Shown::Copy: form.PageControl1->SetActivePageIndex(1); break;
        case Shown::Trace: {
            play();
            form.PageControl1->SetActivePageIndex(2);
            TraceTab* tab = TraceTabOf(form);
            QVERIFY(tab != nullptr);
            tab->ShowAll().setChecked(true);
            break;
        }
        case Shown::Check: {
            form.PageControl1->SetActivePageIndex(3);
            auto* page = shown.window->findChild<CheckPage*>();
            QVERIFY(page != nullptr);
            QTRY_VERIFY(page->CellCount() > 0 || page->LineCount() > 0);
            page->ShowAnswer();  // every note filled: the page at its fullest
            if (page->CellCount() > 0) page->Explain(0);
            break;
        }
        case Shown::Translated: {
            // the listing in another language, its sentence about the difference under it, the copy tab's text too
            play();
            ProgramLanguages* languages = LanguagesOf(form);
            QVERIFY(languages != nullptr);
            languages->Choose(languages->Own() == tree::Language::Python ? tree::Language::Basic : tree::Language::Python);
            QVERIFY(TranslatedListingOf(*shown.window)->isVisible());
            break;
        }
        case Shown::Exam: {
            play();
            const auto& pages = form.PageControl1->Controls();
            const auto exam = std::find(pages.begin(), pages.end(), form.ExamSheet);
            QVERIFY(exam != pages.end() && form.ExamSheet->TabVisible());
            form.PageControl1->SetActivePageIndex(static_cast<int>(exam - pages.begin()));
            QVERIFY(ExamTabOf(form) != nullptr);
            break;
        }
        case Shown::Editing: {
            // the editor with its list of errors under it, the first error's line marked
            form.PageControl1->SetActivePageIndex(1);
            ProgramEditor& editor = commands->Editor();
            editor.Edit();
            QString text = editor.Editor().toPlainText();
            const QString broken = QStringLiteral("\n  x := ;\n  y := z;\n");
            if (const qsizetype body = text.indexOf(QStringLiteral("begin")); body >= 0) text.insert(body + 5, broken);
            else text += broken;
            editor.Editor().setPlainText(text);
            QVERIFY(!editor.Apply());
            QVERIFY(!editor.MarkedLines().isEmpty());
            break;
        }
        case Shown::Filling: {
            // Заполни сам on the trace tab, the first row open for the pupil's answers
            form.PageControl1->SetActivePageIndex(2);
            TraceTab* tab = TraceTabOf(form);
            QVERIFY(tab != nullptr);
            tab->Fill().AskPupilName = [](const QString&) { return QStringLiteral("Иванова Маша"); };
            QVERIFY(tab->Fill().Start());
            QVERIFY(tab->Fill().Showing());
            break;
        }
        case Shown::Guess: {
            auto* guess = shown.window->findChild<GuessView*>();
            QVERIFY(guess != nullptr);
            guess->Toggle().setChecked(true);
            form.bbStart->Click();
            for (int i = 0; i < 200 && !guess->Mode().Pending(); ++i) form.bbNext->Click();
            QVERIFY(guess->Mode().Pending().has_value());
            // A wrong answer: its mark stands at the cell's corner and its verdict beside the question.
            QTest::keyClicks(&guess->Entry(), QStringLiteral("12345"));
            QTest::keyClick(&guess->Entry(), Qt::Key_Return);
            QVERIFY(guess->Mark() != nullptr && guess->Mark()->isVisible());
            QVERIFY(!guess->Status().text().isEmpty());
            break;
        }
        }
        if (QLabel* hint = ProjectorOf(*shown.window)->Hint()) hint->hide();  // the passing note on how to leave
        QTest::qWait(30);  // layouts settle
    }

    // Nothing read overlaps anything else, all of it on the screen and whole (or where the window scrolls), every
    // caption fitting its control.
    void CheckGeometry(ShownWindow& shown) {
        using namespace layout_probe;
        const std::vector<Reading> seen = Seen(Readings(*shown.window));
        QVERIFY(seen.size() > 3);
        QVERIFY(screen.contains(shown.window->frameGeometry()));
        for (std::size_t a = 0; a < seen.size(); ++a) {
            const Reading& r = seen[a];
            // On the screen, and whole unless it lies where the window scrolls.
            QVERIFY2(screen.contains(r.visible), qPrintable(r.what + QStringLiteral(" is off the screen")));
            QVERIFY2(r.visible == r.area || InScroller(*r.widget),
                     qPrintable(r.what + QStringLiteral(" on %1 is cut off and nothing scrolls to it: (%2, %3) %4x%5 seen of (%6, %7) %8x%9")
                                             .arg(r.widget->parentWidget()->objectName())
                                             .arg(r.visible.x()).arg(r.visible.y()).arg(r.visible.width()).arg(r.visible.height())
                                             .arg(r.area.x()).arg(r.area.y()).arg(r.area.width()).arg(r.area.height())));
            for (std::size_t b = a + 1; b < seen.size(); ++b) {
                const Reading& o = seen[b];
                if (r.widget->isAncestorOf(o.widget) || o.widget->isAncestorOf(r.widget)) continue;
                const QRect both = r.visible & o.visible;
                QVERIFY2(both.isEmpty(), qPrintable(QStringLiteral("%1 and %2 overlap at (%3, %4) %5x%6")
                                                        .arg(r.what, o.what)
                                                        .arg(both.x()).arg(both.y()).arg(both.width()).arg(both.height())));
            }
        }
        int checked = 0;
        CheckCaptionsFit(*shown.form, checked);
        if (QTest::currentTestFailed()) return;
        // The window's own buttons show their whole captions too.
        for (const Reading& r : seen) {
            auto* button = qobject_cast<QAbstractButton*>(r.widget);
            if (button == nullptr || dynamic_cast<ControlView*>(button) != nullptr) continue;
            caption_fit::Fit fit{button->sizeHint(), button->size()};
            if (auto* push = qobject_cast<QPushButton*>(button)) fit = caption_fit::ButtonFit(*push);
            QVERIFY2(fit.needed.width() <= fit.room.width() && fit.needed.height() <= fit.room.height() + 2,
                     qPrintable(QStringLiteral("%1 needs %2x%3, has %4x%5")
                                    .arg(r.what)
                                    .arg(fit.needed.width()).arg(fit.needed.height())
                                    .arg(fit.room.width()).arg(fit.room.height())));
        }
    }

private slots:
    void initTestCase() {
        screen = QGuiApplication::primaryScreen()->geometry();
        qInfo("screen %dx%d", screen.width(), screen.height());
        QVERIFY(screen.width() >= 1280);
        PrepareRussianApplication(*qApp);
        QApplication::setFont(ToQFont(DemonstrationForm().Font()));  // as main() does
    }

    void nothingReadIsDrawnOverAnythingElse_data() {
        QTest::addColumn<Program>("program");
        QTest::addColumn<Shown>("view");
        QTest::addColumn<bool>("fullScreen");
        const std::pair<Program, const char*> programs[] = {
            {Program::Builtin, "built-in"}, {Program::LongPascal, "long Pascal"}, {Program::Python, "Python"}};
        const std::pair<Shown, const char*> views[] = {{Shown::Demonstration, "demonstration"},
                                                      {Shown::Copy, "copy"},
                                                      {Shown::Trace, "trace"},
                                                      {Shown::Check, "check"},
                                                      {Shown::Guess, "guessing"},
                                                      {Shown::Translated, "translated"},
                                                      {Shown::Exam, "as in the exam"},
                                                      {Shown::Editing, "editing"},
                                                      {Shown::Filling, "filling"}};
        for (const auto& [program, p] : programs)
            for (const auto& [view, v] : views) {
                // the built-in program's window offers no other language
                if (program == Program::Builtin && (view == Shown::Translated || view == Shown::Exam)) continue;
                for (bool full : {false, true})
                    QTest::addRow("%s, %s, %s", p, v, full ? "full screen" : "normal") << program << view << full;
            }
    }

    void nothingReadIsDrawnOverAnythingElse() {
        QFETCH(Program, program);
        QFETCH(Shown, view);
        QFETCH(bool, fullScreen);
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
        Bring(shown, program, view, fullScreen);
        if (QTest::currentTestFailed()) return;
        QString name = QStringLiteral("geometry-%1x%2-%3.png").arg(screen.width()).arg(screen.height()).arg(QTest::currentDataTag());
        shown.window->grab().save(Artifacts() + u'/' + name.replace(QStringLiteral(", "), QStringLiteral("-")).replace(u' ', u'-'));

        CheckGeometry(shown);
        if (QTest::currentTestFailed() || view != Shown::Guess) return;
        // And with the next question standing.
        auto* guess = shown.window->findChild<GuessView*>();
        for (int i = 0; i < 200 && !guess->Mode().Pending(); ++i) shown.form->bbNext->Click();
        QVERIFY(guess->Mode().Pending().has_value());
        QTest::qWait(30);
        CheckGeometry(shown);
    }

    // F11 on a tab already shown enlarges it as a whole: the type of every control read, the trace table's rows,
    // the scroll bars and the tab bar grow by the window's zoom, and the dialogs opened from the window with them.
    void everyTabZoomsAsAWhole_data() {
        QTest::addColumn<Shown>("view");
        QTest::newRow("demonstration") << Shown::Demonstration;
        QTest::newRow("copy") << Shown::Copy;
        QTest::newRow("trace") << Shown::Trace;
        QTest::newRow("check") << Shown::Check;
        QTest::newRow("guessing") << Shown::Guess;
        QTest::newRow("translated") << Shown::Translated;
        QTest::newRow("as in the exam") << Shown::Exam;
    }
    void everyTabZoomsAsAWhole() {
        QFETCH(Shown, view);
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
        Bring(shown, Program::LongPascal, view, false);
        if (QTest::currentTestFailed()) return;
        struct Size {
            int type;
            int height;
        };
        std::map<QWidget*, Size> before;
        for (const layout_probe::Reading& r : layout_probe::Seen(layout_probe::Readings(*shown.window)))
            before[r.widget] = {QFontInfo(r.widget->font()).pixelSize(), r.widget->height()};
        auto* table = shown.window->findChild<QTableView*>();
        const int rowBefore = table != nullptr ? table->verticalHeader()->defaultSectionSize() : 0;
        ProjectorOf(*shown.window)->SetFullScreen(true);
        QTRY_COMPARE(shown.window->geometry(), screen);
        QTest::qWait(30);
        const double zoom = ZoomOf(*shown.window);
        QVERIFY(zoom > 1.2);
        const auto grew = [zoom](int was, int now) { return std::abs(now - was * zoom) <= std::max(2.0, 0.1 * was * zoom); };
        int compared = 0;
        for (const layout_probe::Reading& r : layout_probe::Seen(layout_probe::Readings(*shown.window))) {
            const auto it = before.find(r.widget);
            if (it == before.end()) continue;
            ++compared;
            const int type = QFontInfo(r.widget->font()).pixelSize();
            QVERIFY2(grew(it->second.type, type), qPrintable(QStringLiteral("%1: type %2 px, was %3 px at zoom %4")
                                                                 .arg(r.what).arg(type).arg(it->second.type).arg(zoom)));
            // The scroll bars Qt places (a component's own has its stored width, zoomed like any component).
            if (qobject_cast<QScrollBar*>(r.widget) != nullptr && dynamic_cast<ControlView*>(r.widget) == nullptr &&
                r.widget->width() < r.widget->height())
                QVERIFY2(grew(shown.window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, nullptr), r.widget->width()),
                         qPrintable(r.what));
        }
        QVERIFY(compared > 3);
        // a sentence that wraps has room for all its lines at the new type (the one under a translated listing)
        for (const QLabel* label : shown.window->findChildren<QLabel*>()) {
            if (!label->isVisible() || !label->wordWrap() || label->text().isEmpty()) continue;
            QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                     qPrintable(QStringLiteral("%1: %2 px high, needs %3").arg(label->text().left(40)).arg(label->height())
                                    .arg(label->heightForWidth(label->width()))));
        }
        if (table != nullptr) QVERIFY(grew(rowBefore, table->verticalHeader()->defaultSectionSize()));
        auto* tabs = shown.window->findChild<QTabBar*>();
        QVERIFY(tabs != nullptr && tabs->height() >= Zoomed(20, zoom));
    }

    // A dialog opened from the zoomed window takes its type size.
    void dialogsOpenedFromTheWindowAreZoomed() {
        ShownWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
        ProjectorOf(*shown.window)->SetFullScreen(true);
        QTRY_COMPARE(shown.window->geometry(), screen);
        const double zoom = ZoomOf(*shown.window);
        const int ordinary = QFontInfo(QApplication::font()).pixelSize();
        PracticeDialog dialog(shown.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(QFontInfo(dialog.font()).pixelSize(), static_cast<int>(std::floor(ordinary * zoom + 1e-6)));
        QVERIFY(dialog.width() >= Zoomed(860, zoom) - 1);
        const auto* item = dialog.Tree().topLevelItem(0)->child(0);
        QVERIFY(dialog.Tree().visualItemRect(item).height() >= QFontMetrics(dialog.font()).height());
    }
};

QTEST_MAIN(LayoutGeometryTest)
#include "layout_geometry_test.moc"
