// A demonstration form in its shown window, and helpers that play clicks on it and reach its views.
#pragma once

#include "control_views.h"
#include "demo_support.h"
#include "form_window.h"
#include "listing_view.h"

#include <QtTest>
#include <memory>

struct ShownWindow {
    ShownWindow() : form(std::make_unique<DemonstrationForm>()), window(std::make_unique<FormWindow>(*form)) {
        window->show();
    }
    std::unique_ptr<DemonstrationForm> form;
    std::unique_ptr<FormWindow> window;
};

// A shown window that has become the active one, so keys reach it.
inline std::unique_ptr<ShownWindow> ActiveShownWindow() {
    auto shown = std::make_unique<ShownWindow>();
    shown->window->activateWindow();
    if (!QTest::qWaitForWindowActive(shown->window.get())) return nullptr;
    return shown;
}

inline QWidget& View(const TComponent& c) {
    ControlView* view = ViewOf(c);
    if (view == nullptr) qFatal("component %s has no view", c.Name().c_str());
    return view->Widget();
}

// Events named by letters, as in demo_support.h.
inline void Play(DemonstrationForm& form, const QString& letters) { Play(form, letters.toStdString()); }

inline QImage Grab(const TComponent& c) { return View(c).grab().toImage(); }

// Where a listing's row k is on its view, and the row as painted.
inline QRect RowRect(const TListing& listing, int line) {
    return static_cast<ListingView&>(View(listing)).RowRect(line);
}
inline QImage GrabRow(const TListing& listing, int line) { return View(listing).grab(RowRect(listing, line)).toImage(); }
// The scroll bar beside a listing taller than its panel, null for one that fits.
inline TScrollBar* ListingBar(const DemonstrationForm& form) {
    for (TControl* c : form.CodePanel->Controls())
        if (auto* bar = dynamic_cast<TScrollBar*>(c)) return bar;
    return nullptr;
}
// A left click in the middle of a listing's row, as a pupil clicks a line or its number.
inline void ClickRow(const TListing& listing, int line) {
    QTest::mouseClick(&View(listing), Qt::LeftButton, {}, RowRect(listing, line).center());
}

// nexts < 0: the form stays ready; otherwise Start, then that many clicks on Next.
inline void PlaySteps(DemonstrationForm& form, int nexts) {
    if (nexts < 0) return;
    form.bbStart->Click();
    for (int i = 0; i < nexts; ++i) form.bbNext->Click();
}
