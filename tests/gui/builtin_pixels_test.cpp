// The built-in program's window, pixel for pixel as it was stored in tests/gui/reference: at start-up and after a
// few steps, with the program commands on the task bar as the program shows them.
// ARRAYDEMO_WRITE_REFERENCE=1 writes the pictures instead of comparing (only for a deliberate change of the window).
#include "program_commands.h"
#include "window_support.h"

#include <QDir>
#include <QImage>
#include <QtTest>

namespace {

const QString kReferenceDir = QStringLiteral(ARRAYDEMO_SOURCE_DIR "/tests/gui/reference");

// The number of pixels that differ, and the box around them.
struct Difference {
    int pixels = 0;
    QRect box;
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            ++d.pixels;
            d.box |= QRect(x, y, 1, 1);
        }
    }
    return d;
}

}  // namespace

class BuiltinPixelsTest : public QObject {
    Q_OBJECT

private slots:
    void windowLooksAsStored_data() {
        QTest::addColumn<QString>("events");
        QTest::newRow("start-up") << "";
        QTest::newRow("step-1") << "S";
        QTest::newRow("step-5") << "SNNNN";
        QTest::newRow("step-24") << "S" + QString(23, 'N');
        QTest::newRow("step-60") << "S" + QString(59, 'N');
        QTest::newRow("stopped") << "S" + QString(30, 'N') + "X";
        QTest::newRow("ended") << "S" + QString(86, 'N');
    }

    void windowLooksAsStored() {
        QFETCH(QString, events);
        ShownWindow shown;
        new ProgramCommands(*shown.window);
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
        Play(*shown.form, events);
        QTest::qWait(20);  // pending layouts settle, as they would before the next paint
        const QImage picture = shown.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString path = kReferenceDir + QStringLiteral("/builtin-%1.png").arg(QTest::currentDataTag());
        if (qEnvironmentVariableIsSet("ARRAYDEMO_WRITE_REFERENCE")) {
            QDir().mkpath(kReferenceDir);
            QVERIFY(picture.save(path));
            return;
        }
        const QImage stored = QImage(path).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!stored.isNull(), qPrintable(path));
        QCOMPARE(picture.size(), stored.size());
        const Difference d = Compare(picture, stored);
        if (d.pixels > 0) {
            const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS", QDir::tempPath());
            picture.save(dir + QStringLiteral("/builtin-%1-now.png").arg(QTest::currentDataTag()));
        }
        QVERIFY2(d.pixels == 0, qPrintable(QStringLiteral("%1 pixels differ within (%2, %3) %4x%5")
                                               .arg(d.pixels)
                                               .arg(d.box.x())
                                               .arg(d.box.y())
                                               .arg(d.box.width())
                                               .arg(d.box.height())));
    }
};

QTEST_MAIN(BuiltinPixelsTest)
#include "builtin_pixels_test.moc"
