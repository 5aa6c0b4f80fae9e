// Lookup of a form's components by name.
#include "form.h"

TComponent* TForm::FindComponent(std::string_view name) const {
    for (const auto& c : components_) {
        if (c->Name() == name) return c.get();
    }
    return nullptr;
}

void TForm::Destroy(TControl& control) {
    while (!control.Controls().empty()) Destroy(*control.Controls().back());
    // A copy: each listener may remove itself, or delete its view, while being told.
    for (ChangeListener* listener : std::vector(control.Listeners())) listener->Released(control);
    control.SetParent(nullptr);
    std::erase_if(components_, [&control](const auto& c) { return c.get() == &control; });
}
