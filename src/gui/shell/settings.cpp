// View settings in QSettings, read strictly: anything but the exact values written counts as missing.
#include "settings.h"

#include "app_identity.h"
#include "passing_note.h"

#include <QAccessible>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QWidget>

namespace {
const QString kFullScreen = QStringLiteral("view/fullScreen");
const QString kContrast = QStringLiteral("view/contrast");

QSettings Store() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QLatin1String(kAppName), QLatin1String(kAppName));
}

std::optional<bool> StoredBool(const QSettings& s, const QString& key) {
    const QString text = s.value(key).toString();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    return std::nullopt;
}

QString BoolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QPointer<QWidget> gReportTo;
QString gProblem;

// Once per run, in a passing note at the top right, so nothing of the form is covered.
void Report(const QString& text) {
    if (!gProblem.isEmpty()) return;
    gProblem = text;
    if (gReportTo != nullptr) ShowPassingNote(*gReportTo, text, QStringLiteral("settingsStatus"));
}

QString Where(const QSettings& s) { return QFileInfo(s.fileName()).absoluteFilePath(); }

void CheckWritten(QSettings& s) {
    s.sync();
    if (s.status() != QSettings::NoError)
        Report(QStringLiteral("Настройки вида не сохраняются: файл %1 недоступен для записи.").arg(Where(s)));
}
}  // namespace

ViewSettings LoadViewSettings() {
    const QSettings s = Store();
    if (s.status() == QSettings::FormatError) {
        // Qt reports the damage only on the first read of the file, so it goes: later reads then agree.
        QFile::remove(s.fileName());
        return {};
    }
    if (s.status() != QSettings::NoError) {
        Report(QStringLiteral("Настройки вида не прочитаны: файл %1 недоступен.").arg(Where(s)));
        return {};
    }
    ViewSettings settings;
    settings.fullScreen = StoredBool(s, kFullScreen).value_or(false);
    settings.contrast = StoredBool(s, kContrast);
    return settings;
}

void SaveViewSettings(const ViewSettings& settings) {
    QSettings s = Store();
    s.setValue(kFullScreen, BoolText(settings.fullScreen));
    if (settings.contrast) {
        s.setValue(kContrast, BoolText(*settings.contrast));
    } else {
        s.remove(kContrast);
    }
    CheckWritten(s);
}

void ClearViewSettings() {
    QSettings s = Store();
    s.clear();
    CheckWritten(s);
}

QString ViewSettingsFile() { return Store().fileName(); }

void ReportSettingsProblemsOn(QWidget& window) { gReportTo = &window; }

QString SettingsProblem() { return gProblem; }
