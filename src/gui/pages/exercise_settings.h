// What the pupil's exercises remember between runs: the form of "Заполни сам", the pupil's name, whether guessing
// asks the next line, and where finished attempts are kept.
#pragma once

#include "attempt.h"

#include <QString>

// Read strictly: anything but the values written counts as missing and gives the default.
AttemptSettings LoadAttemptSettings();
void SaveAttemptSettings(const AttemptSettings& settings);

// Empty until the pupil first gives it.
QString LoadPupilName();
void SavePupilName(const QString& name);

bool LoadGuessAsksLines();
void SaveGuessAsksLines(bool on);

// The file these are kept in (beside the view settings, under the application's name).
QString ExerciseSettingsFile();
// The folder of saved attempts: "results" in the application's data folder.
QString ResultsFolder();
