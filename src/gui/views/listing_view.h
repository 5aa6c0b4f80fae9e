// The view of a listing: one widget that paints only the rows in view, each as a line label of its own would.
#pragma once

#include "code_listing.h"
#include "control_views.h"

#include <QWidget>

class ListingView : public QWidget, public ControlView {
public:
    ListingView(TListing& listing, QWidget* parent);
    TListing& Listing() const { return listing_; }
    // A row in widget pixels, at the window's zoom.
    QRect RowRect(int line) const;
    // The line whose row holds widget point y, 0 for none.
    int LineAt(int y) const;

protected:
    void OnChanged(Prop prop) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Repaints only the rows a change of the lit line or the block touched.
    void UpdateRows(int line);
    TListing& listing_;
    int lit_ = 0;              // the highlighted line last painted
    std::vector<int> block_;   // the block last painted
};
