// How a page takes its tab sheet: filling it at once, or built when the sheet is first shown.
#pragma once

#include "control_views.h"

#include <QVBoxLayout>
#include <QWidget>

#include <functional>

// The page made over the sheet's widget, from args and the widget as its parent, and laid out to fill it.
template <class Page, class... Args>
Page* FillSheet(ControlView& sheet, int margin, Args&... args) {
    auto* page = new Page(args..., &sheet.Widget());
    auto* layout = new QVBoxLayout(&sheet.Widget());
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(page);
    return page;
}

// Calls build once, when the widget is first shown: a page nobody opens costs nothing at start-up.
void WhenFirstShown(QWidget& widget, std::function<void()> build);
