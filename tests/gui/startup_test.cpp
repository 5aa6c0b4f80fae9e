// Start-up checks: which environments can open no window at all, and which scale settings are refused.
#include "startup.h"

#include <QtTest>
#include <map>
#include <string>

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

    void scaleSettings_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refused");
        const char* factor = "QT_SCALE_FACTOR";
        for (const char* value : {"0", "-1", "nan", "inf", "1e308", "1000", "abc", "0.49", "8.01", "2x", "1,5"})
            QTest::addRow("%s=%s refused", factor, value) << factor << value << true;
        for (const char* value : {"0.5", "1", "1.25", " 2 ", "8"})
            QTest::addRow("%s=%s accepted", factor, value) << factor << value << false;
        const char* screens = "QT_SCREEN_SCALE_FACTORS";
        for (const char* value : {"1000", "HDMI-1=1;DP-1=1000", "DP-1=0", "1;nan", "x=y"})
            QTest::addRow("%s=%s refused", screens, value) << screens << value << true;
        for (const char* value : {"2", "HDMI-1=1.5;DP-1=2", "1;2;"})
            QTest::addRow("%s=%s accepted", screens, value) << screens << value << false;
        const char* dpi = "QT_FONT_DPI";
        for (const char* value : {"100000", "1000", "0", "-5", "96.5", "abc"})
            QTest::addRow("%s=%s refused", dpi, value) << dpi << value << true;
        for (const char* value : {"48", "96", "192", "768"})
            QTest::addRow("%s=%s accepted", dpi, value) << dpi << value << false;
    }
    void scaleSettings() {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        const std::map<std::string, std::string> environment{{variable.toStdString(), value.toStdString()}};
        const auto why = RefusedScaleSetting([&](const char* name) -> const char* {
            const auto it = environment.find(name);
            return it == environment.end() ? nullptr : it->second.c_str();
        });
        QCOMPARE(why.has_value(), refused);
        if (refused) {
            // One line that names the variable, the value and what would be accepted.
            const QString message = QString::fromStdString(*why);
            QVERIFY2(message.startsWith(variable + "=" + value + " "), qPrintable(message));
            const char* range = variable == "QT_FONT_DPI" ? "from 48 to 768" : "from 0.5 to 8";
            QVERIFY2(message.contains(range), qPrintable(message));
            QVERIFY(!message.contains('\n'));
        }
    }
    void noScaleSettingIsNotRefused() {
        QVERIFY(!RefusedScaleSetting([](const char*) -> const char* { return nullptr; }).has_value());
        QVERIFY(!RefusedScaleSetting([](const char*) -> const char* { return ""; }).has_value());
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
