// The window's side of a program change: the program's views go before its controls do and come back after.
#pragma once

#include "control_views.h"
#include "scroll_box.h"

#include <QScrollArea>

class TForm1;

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

// Gives the form the window's text widths and rebuilds the program's views whenever it loads another program.
void InstallProgramViews(TForm1& form);
