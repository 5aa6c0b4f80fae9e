// Building the views of a newly loaded program's listing and memory on the stored containers.
#include "program_views.h"

#include "demo_form.h"
#include "faces.h"
#include "view_factory.h"

#include <QFontMetrics>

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
