// The window at the scale factor set by QT_SCALE_FACTOR: the same logical size, scaled pixels, and no caption
// cut off, at the start and while the cells hold their widest values. Saves a screenshot for a human look.
#include "window_support.h"
#include "caption_fit.h"

#include <QDir>

class ScaleTest : public QObject {
    Q_OBJECT

    qreal factor = 1;
    std::unique_ptr<ShownWindow> shown;

private slots:
    void initTestCase() {
        bool ok = false;
        factor = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble(&ok);
        QVERIFY(ok);
    }
    void init() { shown = std::make_unique<ShownWindow>(); }
    void cleanup() { shown.reset(); }

    void windowKeepsItsProportions() {
        FormWindow& window = *shown->window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(1056, 639));
        QCOMPARE(window.devicePixelRatio(), factor);
        const QPixmap shot = window.grab();
        QCOMPARE(shot.size(), (QSizeF(1056, 639) * factor).toSize());
        const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(shot.save(QDir(dir).filePath(QStringLiteral("window-scale-%1.png").arg(factor))));
        }
    }

    void captionsFit_data() {
        QTest::addColumn<int>("nexts");
        QTest::newRow("ready") << -1;
        QTest::newRow("cells hold two digits") << 85;
        QTest::newRow("the run is over") << 86;
    }
    void captionsFit() {
        QFETCH(int, nexts);
        PlaySteps(*shown->form, nexts);
        int checked = 0;
        CheckCaptionsFit(*shown->form, checked);
        if (QTest::currentTestFailed()) return;
        QVERIFY(checked > 50);  // listing, line numbers, cells, captions and buttons
    }
};

QTEST_MAIN(ScaleTest)
#include "scale_test.moc"
