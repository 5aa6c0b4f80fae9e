// Exercise settings in their own QSettings file, so resetting the view leaves the pupil's choices alone.
#include "exercise_settings.h"

#include "app_name.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString kAskUnchanged = QStringLiteral("fill/askUnchanged");
const QString kAskNextLine = QStringLiteral("fill/askNextLine");
const QString kReveal = QStringLiteral("fill/reveal");
const QString kPupil = QStringLiteral("fill/pupil");
const QString kGuessLines = QStringLiteral("guess/askNextLine");
const QString kOnRequest = QStringLiteral("onRequest");
const QString kAfterSecondTry = QStringLiteral("afterSecondTry");

QSettings Store() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QLatin1String(kAppName), QStringLiteral("exercise"));
}

bool StoredBool(const QSettings& s, const QString& key, bool otherwise) {
    const QString text = s.value(key).toString();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    return otherwise;
}

QString BoolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

AttemptSettings LoadAttemptSettings() {
    const QSettings s = Store();
    AttemptSettings settings;
    settings.askUnchanged = StoredBool(s, kAskUnchanged, settings.askUnchanged);
    settings.askNextLine = StoredBool(s, kAskNextLine, settings.askNextLine);
    const QString reveal = s.value(kReveal).toString();
    if (reveal == kOnRequest) settings.reveal = RevealRule::OnRequest;
    if (reveal == kAfterSecondTry) settings.reveal = RevealRule::AfterSecondTry;
    return settings;
}

void SaveAttemptSettings(const AttemptSettings& settings) {
    QSettings s = Store();
    s.setValue(kAskUnchanged, BoolText(settings.askUnchanged));
    s.setValue(kAskNextLine, BoolText(settings.askNextLine));
    s.setValue(kReveal, settings.reveal == RevealRule::OnRequest ? kOnRequest : kAfterSecondTry);
}

QString LoadPupilName() { return Store().value(kPupil).toString().trimmed(); }

void SavePupilName(const QString& name) { Store().setValue(kPupil, name.trimmed()); }

bool LoadGuessAsksLines() { return StoredBool(Store(), kGuessLines, false); }

void SaveGuessAsksLines(bool on) { Store().setValue(kGuessLines, BoolText(on)); }

QString ExerciseSettingsFile() { return Store().fileName(); }

QString ResultsFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("results"));
}
