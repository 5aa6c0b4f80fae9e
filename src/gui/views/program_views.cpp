// Rebuilding the views of a newly loaded program's listing and memory on the stored containers.
#include "program_views.h"

#include "demo_form.h"
#include "faces.h"
#include "system_colors.h"
#include "view_factory.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

ScrollBoxView::ScrollBoxView(TScrollBox& box, QWidget* parent) : QScrollArea(parent), ControlView(box, *this), box_(box) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(box_.Color(), pal));
    content->setPalette(pal);
    content->setAutoFillBackground(true);
    viewport()->setPalette(pal);
    setWidget(content);
    CreateChildViews(box_, content);
    SizeContent();
}

// The bar is shown or not from the sizes alone, so it is right before any layout pass.
void ScrollBoxView::SizeContent() {
    const bool scrolls = box_.ContentHeight > height();
    setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    widget()->resize(viewport()->width(), std::max(box_.ContentHeight, viewport()->height()));
}

void ScrollBoxView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    SizeContent();
}

namespace {

void CreateViews(const DemonstrationForm& form) {
    for (TControl* control : form.ProgramControls()) {
        ControlView* parent = ViewOf(*control->Parent());
        if (parent == nullptr) continue;  // the page is not built yet: it builds everything when shown
        QWidget* view = CreateView(*control, &parent->Widget());
        if (view == nullptr) continue;
        if (dynamic_cast<TLabel*>(control) != nullptr) view->lower();
        view->show();
    }
    for (TControl* control : form.ProgramControls()) {
        if (ControlView* parent = ViewOf(*control->Parent())) parent->Widget().update();
    }
}

class ProgramViews : public QObject, private ProgramListener {
public:
    ProgramViews(DemonstrationForm& form, QObject& owner) : QObject(&owner), form_(form) { form_.AddProgramListener(this); }
    ~ProgramViews() override { form_.RemoveProgramListener(this); }

private:
    void ProgramChanged(DemonstrationForm& form) override { CreateViews(form); }
    DemonstrationForm& form_;
};

}  // namespace

void InstallProgramViews(DemonstrationForm& form, QObject& owner) {
    form.MeasureText = [](const TFont& font, std::string_view text) {
        return QFontMetrics(ToQFont(font)).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    new ProgramViews(form, owner);
}
