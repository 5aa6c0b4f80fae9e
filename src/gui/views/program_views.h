// The window's side of a program change: the views of the new program's listing and memory, and its scroll box.
#pragma once

#include "control_views.h"
#include "scroll_box.h"

#include <QScrollArea>

class DemonstrationForm;

// A scroll box: its children sit on a content widget as tall as the box says; a scroll bar shows when needed.
class ScrollBoxView : public QScrollArea, public ControlView {
public:
    ScrollBoxView(TScrollBox& box, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SizeContent();
    TScrollBox& box_;
};

// Gives the form the window's text widths and builds the views of each program it loads (the views of the one
// before went with its controls). Install it before any other listener that reads the new program's views.
void InstallProgramViews(DemonstrationForm& form, QObject& owner);
