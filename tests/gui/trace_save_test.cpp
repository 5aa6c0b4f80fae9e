// Saving the trace table from the window: a long save shows its progress and "Отмена" stops it, leaving the old
// file as it was and nothing beside it; a short one just writes the file.
#include "demo_form.h"
#include "form_window.h"
#include "trace_tab.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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
        DemonstrationForm form;
        FormWindow window(form);
        window.show();
        ProgramDescription long_;
        long_.title = "long";
        form.LoadProgram(LongRun(), long_);
        form.PageControl1->SetActivePageIndex(2);
        TraceTab* tab = TraceTabOf(form);
        QVERIFY(tab != nullptr);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old table\n");
        }
        // Once the dialog is up, press its "Отмена" as a user would.
        bool pressed = false;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* dialog = tab->findChild<QProgressDialog*>();
            if (dialog == nullptr) return;
            if (!dialog->isVisible()) return;
            if (const QString artifacts = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS"); !artifacts.isEmpty() && !pressed) {
                QDir().mkpath(artifacts);
                dialog->grab().save(QDir(artifacts).filePath(QStringLiteral("trace-save-progress.png")));
            }
            const auto buttons = dialog->findChildren<QPushButton*>();
            for (QPushButton* b : buttons)
                if (b->text() == QStringLiteral("Отмена")) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    pressed = true;
                }
        });
        press.start(20);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!tab->SaveTo(path));
        QVERIFY2(pressed, "the progress dialog was never shown");
        QVERIFY2(clock.elapsed() < 20000, "cancel did not stop the save");
        QCOMPARE(Read(path), QByteArray("old table\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void aShortSaveWritesTheFile() {
        DemonstrationForm form;
        FormWindow window(form);
        form.PageControl1->SetActivePageIndex(2);
        TraceTab* tab = TraceTabOf(form);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.csv"));
        QVERIFY(tab->SaveTo(path));
        QVERIFY(Read(path).startsWith("\xEF\xBB\xBF\xD0\xA8"));  // the BOM, then "Шаг"
        QVERIFY(tab->findChild<QProgressDialog*>() == nullptr);
    }
};

QTEST_MAIN(TraceSaveTest)
#include "trace_save_test.moc"
