// The program in the exam's five languages on the window: the chooser (the program's own language first and
// marked) switches the listing on the demonstration and the copy tab's text; the lit line, block and arrow follow
// the run in the chosen language; the trace table names the cells as that language writes them; "Как в экзамене"
// shows all five side by side, each lighting its own line with a spoken name; a difference is told at its line
// with its step as a link. Screenshots of each go to the artifacts folder.
#include "builtin_trace.h"
#include "exam_tab.h"
#include "guess_view.h"
#include "language_chooser.h"
#include "languages.h"
#include "language_listing.h"
#include "program_commands.h"
#include "projector.h"
#include "run_buttons.h"
#include "trace_tab.h"
#include "trace_table_model.h"
#include "window_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QScrollArea>
#include <QTableView>

#include <optional>

namespace {

using tree::Language;

// a[-2..2] and a 2-D grid; -7 div 2 differs in Python; the loop variable after the loop differs in C++ and Basic.
const char* const kProgram = R"(program langs;
var
  i, s: integer;
  a: array[-2..2] of integer;
begin
  s := -7;
  for i := -2 to 2 do
    a[i] := i * 3;
  s := s div 2;
  writeln(s);
end.
)";

QString Artifacts() {
    const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS", QDir::tempPath() + QStringLiteral("/array-demo-artifacts"));
    QDir().mkpath(dir);
    return dir;
}

struct Window {
    ShownWindow shown;
    ProgramCommands* commands = nullptr;
    DemonstrationForm& Form() { return *shown.form; }
    ProgramLanguages& Languages() { return *LanguagesOf(*shown.form); }
    void Load() {
        commands = new ProgramCommands(*shown.window);
        commands->ShowError = [](const QString& message) { QFAIL(qPrintable(message)); };
        QVERIFY(commands->Load(FileProgram(kProgram, Language::Pascal, "Языки", "langs.pas")));
    }
    QTabWidget& Pages() { return static_cast<QTabWidget&>(View(*Form().PageControl1)); }
    int ExamIndex() {
        const auto& pages = Form().PageControl1->Controls();
        return static_cast<int>(std::find(pages.begin(), pages.end(), Form().ExamSheet) - pages.begin());
    }
    void Choose(Language l) {
        LanguageChooser* chooser = LanguageChooserOf(*shown.window);
        for (int i = 0; i < chooser->count(); ++i)
            if (chooser->LanguageAt(i) == l) {
                chooser->setCurrentIndex(i);
                emit chooser->activated(i);
            }
    }
};

}  // namespace

Q_DECLARE_METATYPE(tree::Language)

class LanguagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<tree::Language>(); }

    // The built-in program opens in its window as it always was: no chooser, no translated listing, no "Как в
    // экзамене" (nothing built for it), the verdicts' place at the task bar's left end. Any other program brings both, the built-in one's
    // new variant too; the built-in program again takes them away, the hidden tab giving way to the demonstration.
    void builtInWindowOffersNoLanguages() {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.shown.window.get()));
        QVERIFY(LanguageChooserOf(*w.shown.window) == nullptr);
        QVERIFY(TranslatedListingOf(*w.shown.window) == nullptr);
        QVERIFY(!w.Pages().isTabVisible(w.ExamIndex()));
        QVERIFY(w.shown.window->findChild<QWidget*>(QStringLiteral("ExamTab")) == nullptr);
        // the guessing verdicts where they always were, at the left end
        QWidget& verdicts = w.shown.window->findChild<GuessView*>()->Status();
        const QRect alone = verdicts.geometry();

        w.Load();
        LanguageChooser* chooser = LanguageChooserOf(*w.shown.window);
        QVERIFY(chooser != nullptr);
        QVERIFY(chooser->isVisible());
        QVERIFY(alone.left() < chooser->geometry().right());  // the verdicts stood where the chooser now stands
        QVERIFY(w.Pages().isTabVisible(w.ExamIndex()));
        QVERIFY(verdicts.geometry().left() > chooser->geometry().right());  // moved after the chooser
        QVERIFY(verdicts.geometry().right() <= alone.right());

        w.Form().PageControl1->SetActivePageIndex(w.ExamIndex());
        w.Choose(Language::Python);
        QVERIFY(w.commands->Load(BuiltinProgram()));
        QVERIFY(!chooser->isVisible());
        QCOMPARE(verdicts.geometry(), alone);
        QVERIFY(!w.Pages().isTabVisible(w.ExamIndex()));
        QCOMPARE(w.Form().PageControl1->ActivePageIndex(), 0);
        QCOMPARE(w.Languages().Chosen(), Language::Pascal);
        QVERIFY(!TranslatedListingOf(*w.shown.window)->isVisibleTo(w.shown.window.get()));

        QVERIFY(w.commands->Load(VariantOf(BuiltinProgram(), BuiltinProgram().source)));
        QVERIFY(chooser->isVisible());
        QVERIFY(w.Pages().isTabVisible(w.ExamIndex()));
    }

    // Choosing a language may translate and run the program again: the pointer shows the wait meanwhile, and
    // only meanwhile.
    void choosingShowsTheWaitWhileTranslating() {
        Window w;
        w.Load();
        struct CursorSeen : LanguageListener {
            std::optional<Qt::CursorShape> shape;
            void LanguageChanged(ProgramLanguages&) override {
                if (const QCursor* c = QApplication::overrideCursor()) shape = c->shape();
            }
        } seen;
        w.Languages().AddListener(&seen);
        w.Choose(Language::Python);
        w.Languages().RemoveListener(&seen);
        QCOMPARE(w.Languages().Chosen(), Language::Python);
        QCOMPARE(seen.shape, std::optional(Qt::WaitCursor));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // A fragment is translated as its whole program; the window lists the fragment's own lines, and each step
    // lights in the translation the statement it runs.
    void fragmentIsTranslatedAsItsWholeProgram() {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.shown.window.get()));
        w.commands = new ProgramCommands(*w.shown.window);
        w.commands->ShowError = [](const QString& message) { QFAIL(qPrintable(message)); };
        QVERIFY(w.commands->Load(FragmentProgram("s := 0;\nfor i := 1 to 3 do\n  s := s + A[i];\nwriteln(s);\n", {"A[1..3]"}, "", "")));
        QVERIFY(w.Form().Program().fragment);
        w.Choose(Language::Python);
        const LanguageListing* listing = TranslatedListingOf(*w.shown.window);
        const QStringList expected{QStringLiteral("s = 0"), QStringLiteral("for i in range"), QStringLiteral("s = s + A[")};
        for (int step = 1; step <= expected.size(); ++step) {
            const QString& statement = expected[step - 1];
            w.Form().tbTimeline->MoveTo(step);
            QVERIFY2(listing->LineText(listing->Current()).trimmed().startsWith(statement),
                     qPrintable(listing->LineText(listing->Current()) + QStringLiteral(" / ") + statement));
        }
        w.Form().tbTimeline->MoveTo(w.Form().GetPlayer().StepCount() - 1);
        QVERIFY(listing->LineText(listing->Current()).trimmed().startsWith(QStringLiteral("print(s")));
    }

    // Own language first, in bold; the other four in the exam's order.
    void chooserPutsTheProgramsLanguageFirst() {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.shown.window.get()));
        w.Load();
        LanguageChooser* chooser = LanguageChooserOf(*w.shown.window);
        QVERIFY(chooser != nullptr);
        QCOMPARE(chooser->count(), 5);
        QCOMPARE(chooser->LanguageAt(0), Language::Pascal);
        QVERIFY(chooser->itemData(0, Qt::FontRole).value<QFont>().bold());
        QVERIFY(chooser->itemText(0).contains(QStringLiteral("язык программы")));
        QCOMPARE(chooser->LanguageAt(1), Language::Kumir);
        QVERIFY(!chooser->itemData(1, Qt::FontRole).isValid());
        // a Python program puts Python first
        ShownWindow python;
        auto* commands = new ProgramCommands(*python.window);
        QVERIFY(commands->Load(FileProgram("A = [0] * 3\nfor i in range(3):\n    A[i] = i\n", Language::Python, "p", "p.py")));
        QCOMPARE(LanguageChooserOf(*python.window)->LanguageAt(0), Language::Python);
    }

    // The demonstration's listing, its lit line and arrow, and the copy tab follow the chosen language.
    void chosenLanguageShowsOnTheDemonstrationAndTheCopyTab_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("loopLine");  // the statement lit on the loop's body
        QTest::newRow("python") << Language::Python << QStringLiteral("a[i + 2] = i * 3");
        QTest::newRow("c++") << Language::Cpp << QStringLiteral("a[i + 2] = i * 3;");
        QTest::newRow("kumir") << Language::Kumir << QStringLiteral("a[i] := i * 3");
        QTest::newRow("basic") << Language::Basic << QStringLiteral("A(I) = I * 3");
    }
    void chosenLanguageShowsOnTheDemonstrationAndTheCopyTab() {
        QFETCH(Language, language);
        QFETCH(QString, loopLine);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.shown.window.get()));
        w.Load();
        LanguageListing* listing = TranslatedListingOf(*w.shown.window);
        QVERIFY(listing != nullptr);
        QVERIFY(!listing->isVisible());
        w.Choose(language);
        QVERIFY(listing->isVisible());
        const translate::Comparison& c = w.Languages().In(language);
        QCOMPARE(listing->LineCount(), static_cast<int>(c.translation.lines.size()));
        QCOMPARE(QString::fromStdString(w.Form().Memo1->Lines.Text()), QString::fromStdString(c.translation.Text()).chopped(1));
        // start, then the loop's header, then its body: the body's statement is lit, the header has the arrow
        PlaySteps(w.Form(), 2);
        QCOMPARE(listing->LineText(listing->Current()).trimmed(), loopLine);
        QCOMPARE(w.Form().Shown().line, 8);
        QVERIFY(listing->Next() > 0 && listing->Next() != listing->Current());
        QVERIFY(listing->accessibleName().startsWith(QString::fromStdString(translate::LanguageTitle(language)) +
                                                     QStringLiteral(", строка %1: ").arg(listing->Current())));
        const QString tag = QTest::currentDataTag();
        QTest::qWait(30);
        w.shown.window->grab().save(Artifacts() + QStringLiteral("/languages-demonstration-%1.png").arg(tag));
        w.Form().PageControl1->SetActivePageIndex(1);
        QTest::qWait(20);
        w.shown.window->grab().save(Artifacts() + QStringLiteral("/languages-copy-%1.png").arg(tag));
        // back to the program's own language: its listing again
        w.Choose(Language::Pascal);
        QVERIFY(!listing->isVisible());
        QCOMPARE(QString::fromStdString(w.Form().Memo1->Lines.Text()).trimmed(), QString::fromUtf8(kProgram).trimmed());
    }

    // Where the translation computes otherwise, the line is marked and a sentence names the step, which the link opens.
    void differenceIsToldAtItsLineWithItsStep() {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.shown.window.get()));
        w.Load();
        w.Choose(Language::Python);
        LanguageListing* listing = TranslatedListingOf(*w.shown.window);
        QLabel* note = TranslationNoteOf(*w.shown.window);
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().contains(QStringLiteral("−7 // 2 = −4")), qPrintable(note->text()));
        const QString python = QStringLiteral("s = s // 2");
        int divided = 0;
        for (int l = 1; l <= listing->LineCount(); ++l)
            if (listing->LineText(l).trimmed() == python) divided = l;
        QVERIFY(divided > 0);
        QVERIFY(listing->Notes().count(divided));
        const int step = w.Languages().In(Language::Python).differences.front().step;
        QVERIFY(step > 0);
        emit note->linkActivated(QStringLiteral("step:%1").arg(step));
        QCOMPARE(w.Form().GetPlayer().Step(), step);
        QCOMPARE(listing->Current(), divided);
    }

    // The trace table's columns, on the tab and in a saved table, name the cells as the chosen language writes them.
    void traceTableNamesTheCellsInTheChosenLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("first");  // a[-2]
        QTest::newRow("pascal") << Language::Pascal << QStringLiteral("a[-2]");
        QTest::newRow("python") << Language::Python << QStringLiteral("a[0]");
        QTest::newRow("c++") << Language::Cpp << QStringLiteral("a[0]");
        QTest::newRow("kumir") << Language::Kumir << QStringLiteral("a[-2]");
        QTest::newRow("basic") << Language::Basic << QStringLiteral("A(-2)");
    }
    void traceTableNamesTheCellsInTheChosenLanguage() {
        QFETCH(Language, language);
        QFETCH(QString, first);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.shown.window.get()));
        w.Load();
        w.Form().PageControl1->SetActivePageIndex(2);
        TraceTab* tab = TraceTabOf(w.Form());
        QVERIFY(tab != nullptr);
        w.Choose(language);
        const TraceTable& table = tab->Model().Table();
        const int column = table.ColumnOf(2);  // scalars i, s first
        QCOMPARE(tab->Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), first);
        QCOMPARE(QString::fromStdString(w.Languages().CellName(2)), first);
        // the saved table names them so too
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("t.csv"));
        QVERIFY(tab->SaveTo(csv));
        QFile saved(csv);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QStringList header = QString::fromUtf8(saved.readLine()).trimmed().split(u';');
        QVERIFY2(header.contains(first) || header.contains('"' + first + '"'), qPrintable(header.join(u'|')));
    }

    // All five side by side, each lighting the statement its language runs at this step, the own one first.
    void examTabShowsEveryLanguageFollowingTheRun() {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.shown.window.get()));
        w.Load();
        w.Form().PageControl1->SetActivePageIndex(w.ExamIndex());
        ExamTab* tab = ExamTabOf(w.Form());
        QVERIFY(tab != nullptr);
        QCOMPARE(static_cast<int>(tab->Columns().size()), 5);
        QCOMPARE(tab->Columns().front().language, Language::Pascal);
        QVERIFY(tab->Columns().front().title->text().contains(QStringLiteral("язык программы")));
        PlaySteps(w.Form(), 4);
        const Frame& frame = w.Form().Shown();
        for (const auto& c : tab->Columns()) {
            const int expected = w.Languages().LineIn(c.language, frame.line);
            QCOMPARE(c.listing->Current(), expected);
            QVERIFY(expected > 0);
            QVERIFY(c.listing->accessibleName().contains(QStringLiteral(", строка %1: ").arg(expected)));
            QVERIFY(c.listing->Next() > 0);
        }
        // the Python column says where it differs
        const auto python = std::find_if(tab->Columns().begin(), tab->Columns().end(), [](const auto& c) { return c.language == Language::Python; });
        QVERIFY(python->note->text().contains(QStringLiteral("step:")));
        QTest::qWait(30);  // layouts settle
        w.shown.window->grab().save(Artifacts() + QStringLiteral("/languages-exam.png"));
        // the run buttons there step the run
        const int before = w.Form().GetPlayer().Step();
        tab->Buttons().ButtonFor(*w.Form().bbNext).click();
        QCOMPARE(w.Form().GetPlayer().Step(), before + 1);
    }

    // A program longer than the page: each listing scrolls by itself, the row of columns is as tall as the page
    // above its scroll bar, and every sentence stands whole under its listing, also after F11's zoom.
    void examTabKeepsEverySentenceOnThePage() {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.shown.window.get()));
        w.commands = new ProgramCommands(*w.shown.window);
        w.commands->ShowError = [](const QString& message) { QFAIL(qPrintable(message)); };
        std::string text = "program long;\nvar\n  i, s: integer;\nbegin\n  s := -7;\n";
        for (int k = 0; k < 40; ++k) text += "  s := s + 1;\n";
        text += "  s := s div 2;\n  for i := 1 to 2 do\n    s := s + i;\n  writeln(s);\nend.\n";
        QVERIFY(w.commands->Load(FileProgram(text, Language::Pascal, "long", "long.pas")));
        w.Form().PageControl1->SetActivePageIndex(w.ExamIndex());
        ExamTab* tab = ExamTabOf(w.Form());
        QVERIFY(tab != nullptr);
        const auto everySentenceShows = [&] {
            QTest::qWait(30);  // layouts and the zoom's new type settle
            const int page = tab->Scroller().viewport()->height();
            QCOMPARE(tab->Scroller().widget()->height(), page);
            for (const auto& c : tab->Columns()) {
                const QRect note = c.note->geometry().translated(c.note->parentWidget()->pos());
                QVERIFY2(note.bottom() < page, qPrintable(c.note->text()));
                QVERIFY2(c.note->height() >= c.note->heightForWidth(c.note->width()), qPrintable(c.note->text()));
                QVERIFY(c.listing->height() < c.listing->sizeHint().height());  // it scrolls
            }
        };
        everySentenceShows();
        ProjectorOf(*w.shown.window)->SetFullScreen(true);
        everySentenceShows();
    }
};

QTEST_MAIN(LanguagesTest)
#include "languages_test.moc"
