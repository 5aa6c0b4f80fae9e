// What screen readers are told about the demonstration: cells, listing lines and the screen, in Russian.
#pragma once

#include "demo_form.h"

#include <QAccessible>
#include <QObject>
#include <QString>

class QWidget;

enum class AccessibleKind { Other, Window, Cell, Listing, Label, Container };

AccessibleKind KindOf(const DemonstrationForm& form, const TControl& control);
// What a screen reader is told about a control of form: its name, value, description (a cell's mark) or help (a
// cell's history: which step wrote it, which read it). Only the text asked for is made. Empty for controls whose
// views keep Qt's own texts. The listing's lines are its children (listing_access.h).
QString AccessibleText(const DemonstrationForm& form, const TControl& control, QAccessible::Text text);

// Listens to the form's controls, those of every program it loads too, and tells screen readers when a change
// alters what they say; gives the views their accessible interfaces. Lives as long as the window it is given.
class Accessibility : public QObject, private ChangeListener, private ProgramListener {
public:
    Accessibility(DemonstrationForm& form, QWidget& window);
    ~Accessibility() override;

private:
    void PropertyChanged(TComponent& sender, Prop prop) override;
    void ProgramChanged(DemonstrationForm& form) override;
    void ListenToControls();
    // The lit line moved, or its colour changed: the lines whose names changed say so.
    void AnnounceLit(QWidget& listing);

    DemonstrationForm& form_;
    int lit_ = 0;  // the listing's lit line as last announced
};

// Gives the views of form on window their accessible interfaces and names; call once the first page is built.
void InstallAccessibility(DemonstrationForm& form, QWidget& window);
