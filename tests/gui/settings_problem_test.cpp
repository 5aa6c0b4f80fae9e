// A settings file that cannot be used is said once in a status line at the window's top right, not dropped silently.
#include "settings.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

class SettingsProblemTest : public QObject {
    Q_OBJECT

private slots:
    void aFolderInPlaceOfTheFileIsReportedOnce() {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QDir().mkpath(ViewSettingsFile());  // a folder where the file should be
        QWidget window;
        window.resize(640, 480);
        window.show();
        ReportSettingsProblemsOn(window);

        QCOMPARE(LoadViewSettings(), ViewSettings{});
        SaveViewSettings({true, false});
        ClearViewSettings();
        const QList<QLabel*> lines = window.findChildren<QLabel*>(QStringLiteral("settingsStatus"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.front()->toolTip().contains(ViewSettingsFile()), qPrintable(lines.front()->toolTip()));
        QVERIFY(lines.front()->text().startsWith(QStringLiteral("Настройки вида не")));
        QCOMPARE(SettingsProblem(), lines.front()->toolTip());
        QVERIFY(lines.front()->isVisible());
        // At the top right, within the right half, which the page tabs leave free.
        QVERIFY(lines.front()->geometry().left() >= window.width() / 2);
        QVERIFY(window.rect().contains(lines.front()->geometry()));
        const QString artifacts = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS");
        if (!artifacts.isEmpty()) window.grab().save(QDir(artifacts).filePath(QStringLiteral("settings-problem.png")));
    }
};

QTEST_MAIN(SettingsProblemTest)
#include "settings_problem_test.moc"
