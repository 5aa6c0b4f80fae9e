// View settings in QSettings, read strictly: anything but the exact values written counts as missing.
#include "settings.h"

#include "app_identity.h"

#include <QFile>
#include <QSettings>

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
}  // namespace

ViewSettings LoadViewSettings() {
    const QSettings s = Store();
    if (s.status() == QSettings::FormatError) {
        // Qt reports the damage only on the first read of the file, so it goes: later reads then agree.
        QFile::remove(s.fileName());
        return {};
    }
    if (s.status() != QSettings::NoError) return {};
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
}

void ClearViewSettings() {
    QSettings s = Store();
    s.clear();
}

QString ViewSettingsFile() { return Store().fileName(); }
