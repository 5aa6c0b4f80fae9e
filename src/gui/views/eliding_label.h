// A one-line label that shortens a text too long for it with "…" and shows the whole text in its tooltip.
#pragma once

#include <QLabel>

class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The text as drawn.
    QString ShownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
