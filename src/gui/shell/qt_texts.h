// Qt's own texts (context menus, standard dialogs) in Russian, like the rest of the window.
#pragma once

class QCoreApplication;

// Installs Qt's Russian translation; false, after a one-line warning, when the translation files are missing.
bool LoadQtRussianTexts(QCoreApplication& app);
