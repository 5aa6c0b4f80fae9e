// Start-up checks: which environments can open no window at all.
#include "startup.h"

#include <QtTest>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void missingDisplay_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<bool>("missing");
        QTest::newRow("nothing set") << "" << "" << "" << true;
        QTest::newRow("x11") << "" << ":0" << "" << false;
        QTest::newRow("wayland") << "" << "" << "wayland-0" << false;
        QTest::newRow("explicit platform") << "offscreen" << "" << "" << false;
    }
    void missingDisplay() {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(bool, missing);
        const QByteArray p = platform.toUtf8(), d = display.toUtf8(), w = wayland.toUtf8();
        auto arg = [](const QString& s, const QByteArray& b) { return s.isEmpty() ? nullptr : b.constData(); };
        QCOMPARE(MissingDisplay(arg(platform, p), arg(display, d), arg(wayland, w)).has_value(), missing);
        QCOMPARE(MissingDisplay("", "", "").has_value(), true);  // empty variables count as unset
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
