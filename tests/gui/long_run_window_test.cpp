// Programs that try to break the window: one printing 300 megabytes on a single line, one of 100 000 lines. The
// window shows a bounded part of them (the screen's last lines, long fields cut with a mark) and the saved trace
// table keeps everything. Speed and memory are measured in bench/window_scale_figures.sh, not here.
#include "program_commands.h"
#include "shown_screen.h"
#include "trace_tab.h"
#include "trace_table.h"
#include "trace_table_model.h"
#include "window_support.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr const char* kWideWrites = "program p; var i, x: integer; begin x := 5; for i := 1 to 300000 do write(x:1000); end.\n";

void SaveShot(QWidget& widget, const QString& name) {
    const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS", QDir::tempPath());
    widget.grab().save(dir + "/" + name + ".png");
}

// A shown window with its program commands; any failure to open fails the test.
struct Window {
    ShownWindow shown;
    ProgramCommands commands{*shown.window};
    QTemporaryDir dir;
    Window() {
        commands.ShowError = [](const QString& why) { QFAIL(qPrintable(why)); };
    }
    DemonstrationForm& Form() const { return *shown.form; }
    bool Open(const QString& name, const QByteArray& source) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size()) return false;
        file.close();
        return commands.Open(file.fileName());
    }
    void ShowPage(int index) const {
        static_cast<QTabWidget&>(View(*Form().PageControl1)).setCurrentIndex(index);
        QApplication::processEvents();
    }
    QString ScreenText() const { return static_cast<QPlainTextEdit&>(View(*Form().mOut)).toPlainText(); }
};

// The line of a CSV file that starts with `start`, read a line at a time.
QByteArray CsvRow(const QString& path, const QByteArray& start) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(4096);
        if (line.startsWith(start)) return line.trimmed();
    }
    return {};
}

}  // namespace

class LongRunWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Start, End, Back, the trace tab and a saved table: the screen holds one line cut after a few hundred bytes, the
    // table's fields are cut too, and the file has every byte the program printed.
    void threeHundredMegabytesOnOneLine() {
        Window w;
        QVERIFY(w.Open(QStringLiteral("wide.pas"), kWideWrites));
        DemonstrationForm& form = w.Form();
        const int steps = form.GetPlayer().StepCount();
        QCOMPARE(steps, 600'003);  // x := 5, then the loop's head and write 300 000 times, and the end
        form.bbStart->Click();
        form.tbTimeline->MoveTo(steps - 1);  // End
        QApplication::processEvents();
        const std::string cutLine = std::string(ScreenLimits{}.lineBytes, ' ') + std::string(kLineCutMark);
        QCOMPARE(form.mOut->Lines.All(), std::vector<std::string>{cutLine});
        QCOMPARE(w.ScreenText(), QString::fromStdString(cutLine));
        SaveShot(*w.shown.window, QStringLiteral("wide-writes-end"));
        form.bbBack->Click();
        QApplication::processEvents();
        QCOMPARE(form.GetPlayer().Step(), steps - 2);
        QCOMPARE(form.mOut->Lines.All(), std::vector<std::string>{cutLine});

        w.ShowPage(2);
        TraceTab* tab = TraceTabOf(form);
        QVERIFY(tab != nullptr);
        const TraceTableModel& model = tab->Model();
        QCOMPARE(model.rowCount(), steps - 2);  // the steps performed so far
        const int output = model.columnCount() - 1;
        const QString shown = model.data(model.index(2, output)).toString();  // step 3: the first write
        QVERIFY(shown.endsWith(QString::fromUtf8(kCutMark.data(), static_cast<qsizetype>(kCutMark.size()))));
        QVERIFY2(shown.size() < 300, qPrintable(QString::number(shown.size())));
        QVERIFY(model.data(model.index(2, output), Qt::ToolTipRole).toString().size() < 2'100);
        tab->ShowAll().setChecked(true);
        QCOMPARE(model.rowCount(), steps);
        SaveShot(*w.shown.window, QStringLiteral("wide-writes-table"));

        const QString csv = w.dir.filePath(QStringLiteral("table.csv"));
        QVERIFY(tab->SaveTo(csv));
        QVERIFY(QFile(csv).size() > 300'000'000);
        QVERIFY(CsvRow(csv, "3;1;").endsWith(";1;5;" + QByteArray(999, ' ') + "5"));
        QVERIFY(QFile::remove(csv));
        w.ShowPage(0);
    }

    // Opens, starts, steps, jumps to the middle and to the end: the executing line is lit and in view, the scroll bar
    // where the listing is, and the listing is one control however long.
    void hundredThousandLines() {
        QByteArray source = "program p;\nvar i: integer;\nbegin\n";
        for (int k = 0; k < 100'000; ++k) source += "i:=1;\n";
        source += "end.\n";
        QVERIFY(source.size() < 1'000'000);  // under the reader's limit
        Window w;
        QVERIFY(w.Open(QStringLiteral("long.pas"), source));
        DemonstrationForm& form = w.Form();
        const TListing& listing = *form.CodeListing;
        QCOMPARE(listing.Count(), 100'004);
        // The lines and the scroll bar beside them: nothing more for any length.
        QCOMPARE(form.CodePanel->Controls().size(), 2u);
        const TScrollBar* bar = ListingBar(form);
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->Max(), 100'004 - bar->PageSize);
        QCOMPARE(form.NumberListing->RowText(100'004), std::string("100004"));
        const int panelHeight = form.CodePanel->Bounds().Height;
        const auto expectLit = [&](int line) {
            QCOMPARE(form.Shown().line, line);
            QCOMPARE(listing.Highlighted(), line);
            const TRect row = listing.RowBounds(line);
            QVERIFY2(row.Top >= 0 && row.Top + row.Height <= panelHeight, qPrintable(QString::number(row.Top)));
            QCOMPARE(form.NumberListing->RowBounds(line).Top, row.Top);
            QCOMPARE(bar->Position(), listing.FirstShown() - 1);
        };
        form.bbStart->Click();
        expectLit(4);
        for (int k = 0; k < 30; ++k) form.bbNext->Click();
        expectLit(34);
        form.tbTimeline->MoveTo(50'000);
        expectLit(50'003);
        QApplication::processEvents();
        SaveShot(*w.shown.window, QStringLiteral("long-listing-middle"));
        form.tbTimeline->MoveTo(form.GetPlayer().StepCount() - 1);
        expectLit(100'003);
        form.bbNext->Click();
        QCOMPARE(form.Shown().kind, FrameKind::Ended);
        QCOMPARE(listing.Highlighted(), 0);
        form.bbBack->Click();
        expectLit(100'003);
    }
};

QTEST_MAIN(LongRunWindowTest)
#include "long_run_window_test.moc"
