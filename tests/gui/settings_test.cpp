// The view settings across runs: what the teacher chose comes back in a new window, a damaged settings file
// starts with the defaults and no error box, and resetting forgets everything. Runs against a settings
// directory of its own, never the user's.
#include "form_window.h"
#include "projector.h"
#include "settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A run of the program as main() makes it: a window that remembers its view settings.
struct Run {
    Run() : form(std::make_unique<DemonstrationForm>()), window(std::make_unique<FormWindow>(*form)) {
        Projector().RememberSettings();
        window->show();
    }
    ::Projector& Projector() const { return *ProjectorOf(*window); }
    std::unique_ptr<DemonstrationForm> form;
    std::unique_ptr<FormWindow> window;
};

bool ErrorBoxShown() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible()) return true;
    }
    return false;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

    QString home;

public:
    explicit SettingsTest(QString configHome) : home(std::move(configHome)) {}

private slots:
    void initTestCase() { QVERIFY2(ViewSettingsFile().startsWith(home), qPrintable(ViewSettingsFile())); }
    void init() { QFile::remove(ViewSettingsFile()); }

    void choicesSurviveARestart_data() {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("contrast");
        QTest::newRow("full-screen and contrast") << true << true;
        QTest::newRow("full-screen only") << true << false;
        QTest::newRow("contrast only") << false << true;
    }
    void choicesSurviveARestart() {
        QFETCH(bool, fullScreen);
        QFETCH(bool, contrast);
        {
            Run first;
            QCOMPARE(first.Projector().FullScreen(), false);
            QCOMPARE(first.Projector().Contrast(), false);
            if (fullScreen) first.Projector().FullScreenAction().trigger();
            if (contrast) first.Projector().ContrastAction().trigger();
        }
        QVERIFY(QFile::exists(ViewSettingsFile()));
        Run second;
        QCOMPARE(second.Projector().FullScreen(), fullScreen);
        QCOMPARE(second.Projector().FullScreenAction().isChecked(), fullScreen);
        QCOMPARE(second.Projector().Contrast(), contrast);
        QCOMPARE(second.Projector().ContrastAction().isChecked(), contrast);
    }

    // A contrast switched off on purpose stays off; one never touched follows the desktop.
    void onlyChosenContrastIsStored() {
        {
            Run first;
            first.Projector().FullScreenAction().trigger();
        }
        QCOMPARE(LoadViewSettings().contrast, std::nullopt);
        {
            Run second;
            second.Projector().ContrastAction().trigger();
            second.Projector().ContrastAction().trigger();
        }
        QCOMPARE(LoadViewSettings().contrast, std::optional<bool>(false));
    }

    void damagedFileStartsWithDefaults_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[[\x01\x02=\x7f\n\x00", 12);
        QTest::newRow("values of the wrong kind") << QByteArray("[view]\nfullScreen=maybe\ncontrast=2\n");
        QTest::newRow("broken group") << QByteArray("[view\nfullScreen=true\n=\n[\n");
        QTest::newRow("empty") << QByteArray();
    }
    void damagedFileStartsWithDefaults() {
        QFETCH(QByteArray, contents);
        WriteFile(ViewSettingsFile(), contents);
        QCOMPARE(LoadViewSettings(), ViewSettings{});
        Run run;
        QVERIFY(!run.Projector().FullScreen());
        QVERIFY(!run.Projector().Contrast());
        QVERIFY(!ErrorBoxShown());
        // The next choice replaces the damage.
        run.Projector().ContrastAction().trigger();
        QCOMPARE(LoadViewSettings().contrast, std::optional<bool>(true));
    }

    void resetForgetsEverything() {
        Run run;
        run.Projector().FullScreenAction().trigger();
        run.Projector().ContrastAction().trigger();
        QVERIFY(run.Projector().FullScreen() && run.Projector().Contrast());
        run.Projector().ResetAction().trigger();
        QVERIFY(!run.Projector().FullScreen() && !run.Projector().Contrast());
        QCOMPARE(run.window->size(), QSize(1056, 639));
        QCOMPARE(LoadViewSettings(), ViewSettings{});
        Run next;
        QVERIFY(!next.Projector().FullScreen() && !next.Projector().Contrast());
    }
};

int main(int argc, char* argv[]) {
    // Settings go to a directory of this run, set before Qt first asks where they live.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    SettingsTest test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "settings_test.moc"
