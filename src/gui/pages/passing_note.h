// A short note at the top right of the window, beside the page tabs: said without stopping the user, gone after a
// while.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

// Shows text over the free space right of the tabs, elided to half the window's width (the whole text is its
// tooltip and accessible name, and a screen reader is alerted); it removes itself after 20 seconds.
QLabel* ShowPassingNote(QWidget& window, const QString& text, const QString& objectName);
