// Builds the window from the form's components and binds the step clock.
#include "form_window.h"

#include "faces.h"
#include "view_factory.h"

#include <QScreen>

FormWindow::FormWindow(TForm1& form)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      ControlView(form, *this),
      form_(form),
      timer_(new TimerDriver(*form.Timer1, this)) {
    setWindowTitle(QString::fromStdString(form.Caption()));
    setFixedSize(form.ClientWidth, form.ClientHeight);
    CreateChildViews(form, this);
    ArrangeChildren();
    if (ControlView* start = ViewOf(*form.bbStart)) start->Widget().setFocus();  // ready to press Space
}

void FormWindow::CentreOnDesktop() {
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void FormWindow::OnChanged(Prop prop) {
    if (prop == Prop::Caption) {
        setWindowTitle(QString::fromStdString(form_.Caption()));
    } else if (prop != Prop::Bounds) {
        ControlView::OnChanged(prop);
    }
}

void FormWindow::resizeEvent(QResizeEvent*) { ArrangeChildren(); }
