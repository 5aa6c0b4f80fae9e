// Whether every caption of the window fits the room its view has: labels, panels and buttons.
#pragma once

#include "control_views.h"
#include "demo_form.h"
#include "listing_view.h"
#include "zoom.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

namespace caption_fit {

// What a caption needs: the advance up to its last visible character (trailing blanks and tabs show no ink),
// and one line of the font.
inline QSize Needed(const QFontMetrics& fm, const QString& text) {
    QString visible = text;
    while (!visible.isEmpty() && visible.back().isSpace()) visible.chop(1);
    return {fm.horizontalAdvance(visible), fm.height()};
}

// The room a view's caption has, against what it needs.
struct Fit {
    QSize needed;
    QSize room;
};

inline Fit LabelFit(const QWidget& view, const QString& text) {
    return {Needed(view.fontMetrics(), text), view.size()};
}

// Drawn centred over the whole panel, the caption's ink must stay inside the frame (as wide as the window's zoom
// makes it): a cell's digits have no descenders to make room for.
inline Fit PanelFit(const QWidget& view, const TPanel& panel, const QString& text) {
    const int inset = Zoomed(panel.ClientInset(), ZoomOf(view));
    const QSize needed(Needed(view.fontMetrics(), text).width(), view.fontMetrics().tightBoundingRect(text).height());
    return {needed, view.size() - QSize(2 * inset, 2 * inset)};
}

inline Fit ButtonFit(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    QSize needed = Needed(button.fontMetrics(), button.text());
    if (!button.icon().isNull()) {
        needed.rwidth() += button.iconSize().width() + 4;  // the style's gap between picture and text
        needed.setHeight(std::max(needed.height(), button.iconSize().height()));
    }
    return {needed, contents.size()};
}

}  // namespace caption_fit

// Checks each caption on the form with QVERIFY2 and counts those it checked. Call it from a test function,
// followed by QTest::currentTestFailed().
inline void CheckCaptionsFit(const DemonstrationForm& form, int& checked) {
    using namespace caption_fit;
    const auto check = [&checked](const Fit& fit, const TControl& control, const QString& text) {
        const QByteArray what = QStringLiteral("%1 \"%2\" on %3: needs %4x%5, has %6x%7")
                                    .arg(QString::fromStdString(control.Name()), text,
                                         QString::fromStdString(control.Parent() != nullptr ? control.Parent()->Name() : ""))
                                    .arg(fit.needed.width()).arg(fit.needed.height())
                                    .arg(fit.room.width()).arg(fit.room.height()).toUtf8();
        QVERIFY2(fit.needed.width() <= fit.room.width() && fit.needed.height() <= fit.room.height(), what);
        ++checked;
    };
    // Each row of a listing: its line, or its number.
    for (const TListing* listing : {form.CodeListing, form.NumberListing}) {
        const auto* view = dynamic_cast<const ListingView*>(ViewOf(*listing));
        if (view == nullptr) continue;
        for (int k = 1; k <= listing->Count(); ++k) {
            const QString text = QString::fromStdString(listing->RowText(k));
            check({Needed(view->fontMetrics(), text), view->RowRect(k).size()}, *listing, text);
            if (QTest::currentTestFailed()) return;
        }
    }
    for (const auto& component : form.Components()) {
        ControlView* view = ViewOf(*component);
        const auto* control = dynamic_cast<const TControl*>(component.get());
        if (view == nullptr || control == nullptr || control->Caption().empty()) continue;
        QString text = QString::fromStdString(control->Caption());
        // A label that ends in an ellipsis needs room only for what it draws.
        if (const auto* label = dynamic_cast<const LabelView*>(&view->Widget())) text = label->ShownText();
        Fit fit;
        if (auto* button = dynamic_cast<QPushButton*>(&view->Widget())) {
            fit = ButtonFit(*button);
        } else if (auto* panel = dynamic_cast<const TPanel*>(control)) {
            fit = PanelFit(view->Widget(), *panel, text);
        } else if (dynamic_cast<const TLabel*>(control) != nullptr) {
            fit = LabelFit(view->Widget(), text);
        } else {
            continue;
        }
        check(fit, *control, text);
        if (QTest::currentTestFailed()) return;
    }
}
