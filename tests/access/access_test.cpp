// What a screen reader gets from the window: names, values and marks of cells, lines, buttons and the screen,
// and change events exactly when those texts change.
#include "listing.h"
#include "window_support.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <map>
#include <set>

namespace {

QAccessibleInterface* Accessible(const TComponent& c) { return QAccessible::queryAccessibleInterface(&View(c)); }

// As when a screen reader starts or stops listening: only then does Qt pass change events on.
void ReaderListens(bool listening) {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(listening);
}

QString Text(const TComponent& c, QAccessible::Text t) { return Accessible(c)->text(t); }

const TPanel& Cell(const DemonstrationForm& form, const QString& name) { return *form.CellControl(name.toStdString()); }

struct Seen {
    QString name, description, value;
    bool operator==(const Seen&) const = default;
};

// Events the window sent, per accessible object and kind.
std::multiset<std::pair<QAccessible::Id, QAccessible::Event>> gEvents;
void Record(QAccessibleEvent* event) {
    gEvents.emplace(QAccessible::uniqueId(event->accessibleInterface()), event->type());
}

// The same run recorded afresh: no question has been asked of it yet.
std::shared_ptr<const Trace> FreshCopy(const Trace& run) {
    TraceBuilder builder(run.Listing(), run.Layout(), run.Initial().block);
    for (int k = 1; k <= run.StepCount(); ++k) {
        if (run.KindAt(k) == FrameKind::Ended) {
            builder.EndRun();
            break;
        }
        const Frame frame = run.FrameAt(k, WithScreen::No);
        StepRecord step;
        step.line = frame.line;
        step.block = frame.block;
        step.nextLabel = frame.nextLabel;
        const StepWrites writes = run.WritesAt(k);
        step.writes.assign(writes.begin(), writes.end());
        step.marks = run.MarksAt(k);
        step.printed = run.PrintedAt(k);
        builder.Add(step);
    }
    return builder.Finish();
}

// Listing line k: a child of the listing's interface.
QAccessibleInterface* Line(const DemonstrationForm& form, int k) { return Accessible(*form.CodeListing)->child(k - 1); }

}  // namespace

class AccessTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> shown;
    DemonstrationForm& Form() { return *shown->form; }

    // Every cell and listing line with what it says now.
    std::map<QAccessible::Id, Seen> Snapshot() {
        std::vector<QAccessibleInterface*> objects;
        for (int cell = 0; cell < Form().Layout().CellCount(); ++cell) objects.push_back(Accessible(*Form().CellControl(cell)));
        for (int k = 1; k <= Form().CodeListing->Count(); ++k) objects.push_back(Line(Form(), k));
        std::map<QAccessible::Id, Seen> seen;
        for (QAccessibleInterface* o : objects)
            seen[QAccessible::uniqueId(o)] = {o->text(QAccessible::Name), o->text(QAccessible::Description),
                                              o->text(QAccessible::Value)};
        return seen;
    }

private slots:
    // As when a screen reader is listening: only then does Qt pass change events on.
    void initTestCase() {
        QVERIFY(QGuiApplicationPrivate::platformIntegration()->accessibility() != nullptr);
        ReaderListens(true);
        QVERIFY(QAccessible::isActive());
    }
    void init() { shown = std::make_unique<ShownWindow>(); }
    void cleanup() {
        QAccessible::installUpdateHandler(nullptr);
        shown.reset();
    }

    void cells_data() {
        QTest::addColumn<int>("nexts");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mark");
        const QString idle = QStringLiteral("не используется");
        const QString written = QStringLiteral("записано");
        const QString read = QStringLiteral("прочитано");
        QTest::newRow("ready: empty cell") << -1 << "A[0]" << "A[0] = ?!" << idle;
        QTest::newRow("ready: empty i") << -1 << "i" << "i = ?!" << idle;
        QTest::newRow("start: i := 0") << 0 << "i" << "i = 0" << written;
        QTest::newRow("line 7 writes A[3]") << 7 << "A[3]" << "A[3] = 5" << written;
        QTest::newRow("line 7 reads i") << 7 << "i" << "i = 3" << read;
        QTest::newRow("line 7 leaves A[2]") << 7 << "A[2]" << "A[2] = 4" << idle;
        QTest::newRow("line 9 reads A[4]") << 32 << "A[4]" << "A[4] = 6" << read;
        QTest::newRow("line 9 leaves i") << 32 << "i" << "i = 4" << idle;
        QTest::newRow("line 13 writes A[0]") << 48 << "A[0]" << "A[0] = 11" << written;
        QTest::newRow("line 13 reads A[10]") << 48 << "A[10]" << "A[10] = 12" << read;
        QTest::newRow("line 14 writes A[10]") << 49 << "A[10]" << "A[10] = 14" << written;
        QTest::newRow("line 14 reads A[0]") << 49 << "A[0]" << "A[0] = 11" << read;
        QTest::newRow("end: A[5] cleared") << 86 << "A[5]" << "A[5] = ?!" << idle;
        QTest::newRow("end: i cleared") << 86 << "i" << "i = ?!" << idle;
    }
    void cells() {
        QFETCH(int, nexts);
        QFETCH(QString, cell);
        QFETCH(QString, name);
        QFETCH(QString, mark);
        PlaySteps(Form(), nexts);
        const TPanel& panel = Cell(Form(), cell);
        QCOMPARE(Accessible(panel)->role(), QAccessible::StaticText);
        QCOMPARE(Text(panel, QAccessible::Name), name);
        QCOMPARE(Text(panel, QAccessible::Value), name.section(QStringLiteral(" = "), 1));
        QCOMPARE(Text(panel, QAccessible::Description), mark);
    }

    void lines_data() {
        QTest::addColumn<int>("nexts");
        QTest::addColumn<int>("executing");  // 0: none
        QTest::newRow("ready") << -1 << 0;
        QTest::newRow("start") << 0 << 6;
        QTest::newRow("first store") << 7 << 7;
        QTest::newRow("second loop head") << 23 << 8;
        QTest::newRow("write") << 24 << 9;
        QTest::newRow("writeln") << 46 << 10;
        QTest::newRow("third loop") << 48 << 13;
        QTest::newRow("swap back") << 49 << 14;
        QTest::newRow("last write") << 64 << 17;
        QTest::newRow("end") << 86 << 0;
    }
    void lines() {
        QFETCH(int, nexts);
        QFETCH(int, executing);
        PlaySteps(Form(), nexts);
        QAccessibleInterface* listing = Accessible(*Form().CodeListing);
        QCOMPARE(listing->childCount(), static_cast<int>(kListing.size()));
        for (int k = 1; k <= listing->childCount(); ++k) {
            QAccessibleInterface* line = listing->child(k - 1);
            const QString code = QString::fromUtf8(kListing[static_cast<std::size_t>(k - 1)]).trimmed();
            QString name = QStringLiteral("Строка %1: %2").arg(k).arg(code);
            if (k == executing) name += QStringLiteral(" — выполняется");
            QCOMPARE(line->role(), QAccessible::StaticText);
            QCOMPARE(line->text(QAccessible::Name), name);
            QCOMPARE(line->text(QAccessible::Value), code);
            QCOMPARE(line->parent()->object(), listing->object());
            QCOMPARE(listing->indexOfChild(line), k - 1);
            // Where the row is painted, so a reader's pointer and magnifier find it.
            QCOMPARE(listing->childAt(line->rect().center().x(), line->rect().center().y()), line);
        }
    }

    void executingLineReadsInFull() {
        PlaySteps(Form(), 7);
        QCOMPARE(Line(Form(), 7)->text(QAccessible::Name), QStringLiteral("Строка 7: A[i] := 2 + i; — выполняется"));
    }

    // Labels made disabled are asked for their interface while still being built.
    void staticLabels_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("name");
        QTest::newRow("array caption") << "Label2" << "Массив А:";
        QTest::newRow("screen caption") << "Label8" << "Экран:";
        QTest::newRow("index under A[10]") << "Index10" << "10";
        QTest::newRow("task") << "Label4" << "Задание: определить, чему окажутся равны элементы этого массива.";
    }
    void staticLabels() {
        QFETCH(QString, component);
        QFETCH(QString, name);
        const TComponent* label = Form().FindComponent(component.toStdString());
        QVERIFY(label != nullptr);
        QCOMPARE(Accessible(*label)->role(), QAccessible::StaticText);
        QCOMPARE(Text(*label, QAccessible::Name), name);
    }

    // A window, not a filler, so a screen reader announces its title when it opens.
    void windowIsNamedByItsTitle() {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(shown->window.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Обработка массивов. ЕГЭ 2011. Ворлип."));
    }

    void buttons_data() {
        QTest::addColumn<int>("nexts");
        QTest::addColumn<bool>("autoRun");
        QTest::addColumn<QString>("enabled");  // initials of the enabled buttons
        QTest::newRow("ready") << -1 << false << "SA";
        QTest::newRow("stepping") << 3 << false << "NXP";
        QTest::newRow("auto") << -1 << true << "XP";
        QTest::newRow("after the run") << 86 << false << "SA";
    }
    void buttons() {
        QFETCH(int, nexts);
        QFETCH(bool, autoRun);
        QFETCH(QString, enabled);
        PlaySteps(Form(), nexts);
        if (autoRun) Form().bbAuto->Click();
        const struct {
            TBitBtn* button;
            QChar initial;
            const char* name;
            const char* description;
        } expected[] = {
            {Form().bbStart, u'S', "Start", "Начать выполнение (F8, F7, →, Page Down)"},
            {Form().bbNext, u'N', "Next", "Следующий шаг (F8, F7, →, Page Down)"},
            {Form().bbStop, u'X', "Stop", "Остановить (Ctrl+F2, Esc)"},
            {Form().bbAuto, u'A', "Auto", "Выполнять автоматически (F9)"},
            {Form().bbPauseAuto, u'P', "Pause", "Приостановить или продолжить (F9)"},
        };
        for (const auto& e : expected) {
            QAccessibleInterface* button = Accessible(*e.button);
            QCOMPARE(button->role(), QAccessible::Button);
            QCOMPARE(button->text(QAccessible::Name), QString::fromUtf8(e.name));
            QCOMPARE(button->text(QAccessible::Description), QString::fromUtf8(e.description));
            QCOMPARE(!button->state().disabled, enabled.contains(e.initial));
        }
    }

    void screen_data() {
        QTest::addColumn<int>("nexts");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("ready") << -1 << QStringList{};
        QTest::newRow("first write") << 24 << QStringList{"  2"};
        QTest::newRow("end") << 86
                             << QStringList{"  2  3  4  5  6  7  8  9 10 11 12", " 11 10  9  8  7  7 10 11 12 13 14",
                                            "Программа закончена..."};
    }
    void screen() {
        QFETCH(int, nexts);
        QFETCH(QStringList, lines);
        PlaySteps(Form(), nexts);
        QAccessibleInterface* screen = Accessible(*Form().mOut);
        QCOMPARE(screen->text(QAccessible::Name), QStringLiteral("Экран"));
        QAccessibleTextInterface* text = screen->textInterface();
        QVERIFY(text != nullptr);
        QString all = text->text(0, text->characterCount());
        all.replace(QChar::ParagraphSeparator, u'\n');
        QCOMPARE(all.split(u'\n', Qt::SkipEmptyParts), lines);
    }

    // Over the whole run: a step sends a name, description or value event for a cell or line
    // exactly when that text changed, so a screen reader hears every change and nothing else.
    void eventsFollowChanges() {
        QAccessible::installUpdateHandler(Record);
        const int steps = 87;  // Start, then Next to the end
        for (int step = 0; step < steps; ++step) {
            const auto before = Snapshot();
            gEvents.clear();
            (step == 0 ? Form().bbStart : Form().bbNext)->Click();
            const auto after = Snapshot();
            for (const auto& [object, was] : before) {
                const Seen& now = after.at(object);
                const auto sent = [&](QAccessible::Event e) { return gEvents.count({object, e}) > 0; };
                const QByteArray where = QStringLiteral("step %1, %2").arg(step).arg(now.name).toUtf8();
                QVERIFY2(sent(QAccessible::NameChanged) == (was.name != now.name), where);
                QVERIFY2(sent(QAccessible::DescriptionChanged) == (was.description != now.description), where);
                QVERIFY2(sent(QAccessible::ValueChanged) == (was.value != now.value), where);
            }
        }
        QCOMPARE(Text(*Form().CellControl("A[0]"), QAccessible::Name), QStringLiteral("A[0] = ?!"));
    }

    // A change is announced by what changed: a cell's value, never its history, which is made only when a reader
    // (or a tooltip) asks for it; with no reader listening nothing is made at all. The trace builds the index of
    // cells' histories on the first history question, so its size tells whether one was asked.
    void announcingBuildsNoHistory_data() {
        QTest::addColumn<bool>("listening");
        QTest::newRow("a reader listening") << true;
        QTest::newRow("no reader") << false;
    }
    void announcingBuildsNoHistory() {
        QFETCH(bool, listening);
        Form().LoadProgram(FreshCopy(Form().GetPlayer().GetTrace()), Described("ege"));
        QAccessible::installUpdateHandler(Record);
        ReaderListens(listening);
        QCOMPARE(QAccessible::isActive(), listening);
        const Trace& trace = Form().GetPlayer().GetTrace();
        const std::size_t before = trace.MemoryBytes();
        gEvents.clear();
        Play(Form(), "S" + Repeat('N', 40) + "EHBX");
        SeekTo(Form(), 70);
        ReaderListens(true);
        QCOMPARE(trace.MemoryBytes(), before);
        // The cells and lines spoke only to a listening reader.
        int told = 0;
        for (const auto& [object, seen] : Snapshot())
            for (auto e : {QAccessible::NameChanged, QAccessible::DescriptionChanged, QAccessible::ValueChanged})
                told += static_cast<int>(gEvents.count({object, e}));
        QCOMPARE(told > 0, listening);
        const QString help = Text(Cell(Form(), QStringLiteral("A[3]")), QAccessible::Help);
        QCOMPARE(help, QStringLiteral("A[3] = 8: записано на шаге 58 (строка 13); прочитано на шаге 59"));
        QVERIFY(trace.MemoryBytes() > before);
    }

    // The timeline is a slider named "Шаг" whose value is the step, and a screen reader can move it.
    void timelineIsASliderAScreenReaderCanSet() {
        QAccessibleInterface* timeline = Accessible(*Form().tbTimeline);
        QVERIFY(timeline != nullptr);
        QCOMPARE(timeline->role(), QAccessible::Slider);
        QCOMPARE(timeline->text(QAccessible::Name), QStringLiteral("Шаг"));
        QAccessibleValueInterface* value = timeline->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->currentValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), kRunSteps);
        PlaySteps(Form(), 4);
        QCOMPARE(value->currentValue().toInt(), 5);
        value->setCurrentValue(40);
        QCOMPARE(Form().GetPlayer().Step(), 40);
        QCOMPARE(Text(*Form().lblStep, QAccessible::Name), QStringLiteral("Шаг 40 из 87"));
    }

    void cellHelpTellsItsHistory_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("help");
        QTest::newRow("written, then read") << 31 << "A[3]" << "A[3] = 5: записано на шаге 8 (строка 7); прочитано на шаге 31";
        QTest::newRow("not yet written") << 2 << "A[1]" << "A[1] = ?!: ещё не записано";
        QTest::newRow("i read by the body") << 4 << "i" << "i = 1: записано на шаге 3 (строка 6); прочитано на шаге 4";
        QTest::newRow("no run, no history") << 0 << "A[0]" << "";
    }
    void cellHelpTellsItsHistory() {
        QFETCH(int, step);
        QFETCH(QString, cell);
        QFETCH(QString, help);
        if (step > 0) SeekTo(Form(), step);
        QCOMPARE(Text(Cell(Form(), cell), QAccessible::Help), help);
    }
};

QTEST_MAIN(AccessTest)
#include "access_test.moc"
