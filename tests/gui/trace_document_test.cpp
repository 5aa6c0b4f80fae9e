// The PDF of a run too wide for the page: scaled down to fit, no column cut off.
#include "trace_document.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A run over 60 elements with six-digit values: far wider than a landscape page at the table's text size.
std::shared_ptr<const Trace> WideRun() {
    MemoryLayout layout;
    layout.AddScalar("k");
    layout.AddArray("W", 1, 60);
    TraceBuilder builder({"for k := 1 to 60 do", "  W[k] := 100000 + k;"}, layout);
    StepRecord step;
    for (int k = 1; k <= 60; ++k) {
        step.Clear();
        step.line = 2;
        step.writes = {{0, CellValue::Int(k)}, {k, CellValue::Int(100000 + k)}};
        step.marks = {{k, Mark::Written}};
        builder.Add(step);
    }
    builder.EndRun();
    return builder.Finish();
}

struct Word {
    double xMin, xMax;
    QString text;
};

QList<Word> WordsOf(const QString& pdf, double* pageWidth) {
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!run.waitForFinished(30000) || run.exitCode() != 0) qFatal("pdftotext failed");
    const QString xml = QString::fromUtf8(run.readAllStandardOutput());
    const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\""));
    *pageWidth = page.match(xml).captured(1).toDouble();
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<Word> words;
    for (const auto& m : word.globalMatch(xml))
        words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    return words;
}

}  // namespace

class TraceDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void wideTableIsScaledToThePagesWidth() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
        const auto why = WriteTraceFile(*WideRun(), pdf);
        QVERIFY2(!why, qPrintable(why.value_or(QString())));
        double pageWidth = 0;
        const QList<Word> words = WordsOf(pdf, &pageWidth);
        QCOMPARE(pageWidth, 842.0);  // A4 landscape
        const double margin = 10 / 25.4 * 72;
        double right = 0;
        bool lastCell = false, output = false;
        for (const Word& w : words) {
            right = std::max(right, w.xMax);
            QVERIFY2(w.xMin >= margin - 1, qPrintable(w.text));
            lastCell |= w.text == QStringLiteral("W[60]");
            output |= w.text == QStringLiteral("Вывод");
        }
        QVERIFY2(right <= pageWidth - margin + 1, qPrintable(QString::number(right)));
        QVERIFY(lastCell);
        QVERIFY(output);
        // Every value is there: the last step wrote 100060 into W[60].
        QVERIFY(std::any_of(words.begin(), words.end(), [](const Word& w) { return w.text == u"100060"; }));
        const QString artifacts = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS");
        if (!artifacts.isEmpty()) {
            QDir().mkpath(artifacts);
            QFile::remove(QDir(artifacts).filePath(QStringLiteral("trace-wide.pdf")));
            QVERIFY(QFile::copy(pdf, QDir(artifacts).filePath(QStringLiteral("trace-wide.pdf"))));
        }
    }
};

QTEST_MAIN(TraceDocumentTest)
#include "trace_document_test.moc"
