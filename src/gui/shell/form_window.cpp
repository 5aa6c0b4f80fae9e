// Builds the window from the form's components and binds the step clock.
#include "form_window.h"

#include "accessibility.h"
#include "check_page.h"
#include "exam_tab.h"
#include "faces.h"
#include "guess_view.h"
#include "language_chooser.h"
#include "next_line_marker.h"
#include "projector.h"
#include "program_views.h"
#include "runs_page.h"
#include "shortcuts.h"
#include "trace_tab.h"
#include "view_factory.h"
#include "zoomed_widgets.h"

#include <QScreen>

FormWindow::FormWindow(DemonstrationForm& form)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      ControlView(form, *this),
      form_(form),
      timer_(new TimerDriver(*form.Timer1, this)) {
    InstallZoomedStyle();
    setWindowTitle(QString::fromStdString(form.Caption()));
    setFixedSize(form.ClientWidth, form.ClientHeight);
    CreateChildViews(form, this);
    ArrangeChildren();
    // First among the program's listeners: the others find the new program's views built.
    InstallProgramViews(form, *this);
    // The first page is built now, so its buttons take their keys and its screen a spoken name.
    if (auto* page = dynamic_cast<SheetView*>(ViewOf(*form.PageControl1->Controls().front()))) {
        page->EnsureBuilt();
        InstallShortcuts(form, *page);
        InstallNextLineMarker(form);
        InstallGuessMode(form);
        InstallLanguages(form, *this);  // before the pages that name cells in the chosen language
        if (ProgramLanguages* languages = LanguagesOf(form)) InstallExamTab(form, *languages);
    }
    InstallTraceTab(form);
    if (ControlView* trace = ViewOf(*form.TraceSheet)) InstallRunKeys(form, trace->Widget());
    InstallCheckPage(form);
    InstallRunsPage(form);
    InstallAccessibility(form, *this);
    new Projector(*this, size());
}

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first button in tab order starts with the focus, ready for Space.
    if (ControlView* start = ViewOf(*form_.bbStart); start != nullptr && focusWidget() == nullptr)
        start->Widget().setFocus();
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
