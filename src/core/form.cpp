// Lookup of a form's components by name.
#include "form.h"

TComponent* TForm::FindComponent(std::string_view name) const {
    for (const auto& c : components_) {
        if (c->Name() == name) return c.get();
    }
    return nullptr;
}
