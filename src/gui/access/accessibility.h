// What screen readers are told about the demonstration: cells, listing lines and the screen, in Russian.
#pragma once

#include "components.h"

#include <QString>

class QWidget;
class DemonstrationForm;

enum class AccessibleKind { Other, Window, Cell, Line, Label, Container };

// What a screen reader says about one control.
struct AccessibleTexts {
    QString name;
    QString value;
    QString description;
    QString help;  // a cell's history: which step wrote it, which read it
};

AccessibleKind KindOf(const DemonstrationForm& form, const TControl& control);
// The texts of a control of form; empty for controls whose views keep Qt's own texts.
AccessibleTexts TextsOf(const DemonstrationForm& form, const TControl& control);

// Gives the views of form their accessible interfaces and names; call once the first page is built.
void InstallAccessibility(const DemonstrationForm& form);

// Tells screen readers that prop changed on the control widget shows, when that changes what they say.
void AnnounceChange(QWidget& widget, const TControl& control, Prop prop);
