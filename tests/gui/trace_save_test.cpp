// Saving and printing the trace table from the window: a long save or print shows its progress and "Отмена" stops
// it, a save leaving the old file as it was and nothing beside it; a short one just writes the file or prints.
#include "demo_form.h"
#include "form_window.h"
#include "print_loader.h"
#include "trace_tab.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A run long enough that saving it in any format takes a while: a million steps over 250 cells (a
// save shows its dialog only when it will take more than half a second).
std::shared_ptr<const Trace> LongRun() {
    MemoryLayout layout;
    layout.AddScalar("k");
    layout.AddArray("A", 1, 250);
    TraceBuilder builder({"for k := 1 to 1000000 do", "  A[k mod 250 + 1] := k;"}, layout);
    StepRecord step;
    for (int k = 1; k <= 1000000; ++k) {
        step.Clear();
        step.line = 2;
        step.writes = {{0, CellValue::Int(k)}, {1 + k % 250, CellValue::Int(k)}};
        step.marks = {{1 + k % 250, Mark::Written}};
        builder.Add(step);
    }
    builder.EndRun();
    return builder.Finish();
}

// Presses "Отмена" on the tab's progress dialog once it is up, as a user would; pressed tells whether it was.
void PressCancelWhenShown(QTimer& timer, QWidget& tab, bool& pressed) {
    QObject::connect(&timer, &QTimer::timeout, [&tab, &pressed] {
        auto* dialog = tab.findChild<QProgressDialog*>();
        if (dialog == nullptr || !dialog->isVisible()) return;
        if (const QString artifacts = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS"); !artifacts.isEmpty() && !pressed) {
            QDir().mkpath(artifacts);
            dialog->grab().save(QDir(artifacts).filePath(QStringLiteral("trace-%1-progress.png").arg(dialog->windowTitle())));
        }
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Отмена")) {
                QTest::mouseClick(b, Qt::LeftButton);
                pressed = true;
            }
    });
    timer.start(20);
}

// A long run shown on the trace tab of a shown window.
struct LongRunShown {
    DemonstrationForm form;
    FormWindow window{form};
    TraceTab* tab = nullptr;
    LongRunShown() {
        window.show();
        ProgramDescription long_;
        long_.title = "long";
        form.LoadProgram(LongRun(), long_);
        form.PageControl1->SetActivePageIndex(2);
        tab = TraceTabOf(form);
    }
};

// The built-in run on the trace tab of a window not shown.
struct BuiltInTraceTab {
    DemonstrationForm form;
    FormWindow window{form};
    TraceTab* tab = nullptr;
    BuiltInTraceTab() {
        form.PageControl1->SetActivePageIndex(2);
        tab = TraceTabOf(form);
    }
};

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TraceSaveTest : public QObject {
    Q_OBJECT

private slots:
    void cancelKeepsTheOldFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("CSV") << "t.csv";
        QTest::newRow("HTML") << "t.html";
        QTest::newRow("PDF") << "t.pdf";
    }

    void cancelKeepsTheOldFile() {
        QFETCH(QString, name);
        LongRunShown shown;
        TraceTab* tab = shown.tab;
        QVERIFY(tab != nullptr);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old table\n");
        }
        bool pressed = false;
        QTimer press;
        PressCancelWhenShown(press, *tab, pressed);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!tab->SaveTo(path));
        QVERIFY2(pressed, "the progress dialog was never shown");
        QVERIFY2(clock.elapsed() < 20000, "cancel did not stop the save");
        QCOMPARE(Read(path), QByteArray("old table\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // Printing a long table shows the same progress, and "Отмена" stops it at once and drops the job.
    void cancelStopsPrinting() {
        LongRunShown shown;
        QVERIFY(shown.tab != nullptr);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        bool pressed = false;
        bool aborted = false;
        QTimer press;
        PressCancelWhenShown(press, *shown.tab, pressed);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!shown.tab->PrintOn(printer, [&] {
            printer.abort();
            aborted = true;
        }));
        QVERIFY2(pressed, "the progress dialog was never shown");
        QVERIFY2(aborted, "the printer's job was not aborted");
        QVERIFY2(clock.elapsed() < 20000, "cancel did not stop printing");
    }

    void aShortPrintPrintsTheTable() {
        BuiltInTraceTab shown;
        TraceTab* tab = shown.tab;
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        QVERIFY(tab->PrintOn(printer, [] { QFAIL("a finished print was aborted"); }));
        QVERIFY(Read(printer.outputFileName()).startsWith("%PDF"));
        QVERIFY(tab->findChild<QProgressDialog*>() == nullptr);
    }

    // The printer and its dialog come from the printing module: the page's layout is set before the dialog
    // opens, and what the user accepts is printed; closing the dialog prints nothing.
    void printingGoesThroughTheModule_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("closed") << false;
    }
    void printingGoesThroughTheModule() {
        QFETCH(bool, accepted);
        BuiltInTraceTab shown;
        TraceTab* tab = shown.tab;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        bool setUp = false, dialogShown = false;
        PrintJob job;
        job.setUp = [&](QPagedPaintDevice& printer) {
            setUp = true;
            static_cast<QPrinter&>(printer).setOutputFileName(pdf);  // the module's device is a QPrinter
        };
        job.print = [tab](QPagedPaintDevice& printer, const std::function<void()>& abort) { return tab->PrintOn(printer, abort); };
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            dialogShown = true;
            QVERIFY(setUp);
            accepted ? dialog->accept() : dialog->reject();
        });
        answer.start(20);
        QCOMPARE(PrintThroughModule(tab, job, QStringLiteral(ARRAYDEMO_PRINT_MODULE)), std::nullopt);
        QVERIFY(dialogShown);
        QCOMPARE(Read(pdf).startsWith("%PDF"), accepted);
    }

    // Without the module the window says why instead of printing nothing in silence.
    void aMissingModuleIsNamed() {
        QTemporaryDir dir;
        PrintJob job;
        job.setUp = [](QPagedPaintDevice&) { QFAIL("set up without a module"); };
        job.print = [](QPagedPaintDevice&, const std::function<void()>&) { return false; };
        const auto why = PrintThroughModule(nullptr, job, dir.filePath(QStringLiteral("libarraydemo-print.so")));
        QVERIFY(why.has_value());
        QVERIFY2(why->contains(QStringLiteral("libarraydemo-print.so")), qPrintable(*why));
    }

    void aShortSaveWritesTheFile() {
        BuiltInTraceTab shown;
        TraceTab* tab = shown.tab;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.csv"));
        QVERIFY(tab->SaveTo(path));
        QVERIFY(Read(path).startsWith("\xEF\xBB\xBF\xD0\xA8"));  // the BOM, then "Шаг"
        QVERIFY(tab->findChild<QProgressDialog*>() == nullptr);
    }
};

QTEST_MAIN(TraceSaveTest)
#include "trace_save_test.moc"
