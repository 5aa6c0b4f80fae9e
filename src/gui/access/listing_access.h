// The listing as a screen reader meets it: a pane whose children are the program's lines, read live ("Строка 7:
// A[i] := 2 + i; — выполняется"). A line's interface is made when first asked for, so a long listing costs nothing
// until a reader walks it.
#pragma once

#include "demo_form.h"

#include <QAccessibleWidget>

// What a screen reader is told about line k of the form's listing: its name (with the executing mark) or its value
// (the code alone).
QString ListingLineText(const DemonstrationForm& form, int line, QAccessible::Text text);

class ListingAccessible : public QAccessibleWidget {
public:
    explicit ListingAccessible(QWidget* widget);
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
};

// The interface of line k of the listing a view shows, made on first use and kept as long as the view.
QAccessibleInterface* LineInterface(QWidget& listingView, int line);
