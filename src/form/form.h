// A window's root component: owns every component on it and finds them by name.
#pragma once

#include "components.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TForm : public TControl {
public:
    explicit TForm(std::string name) : TControl(std::move(name)) {}

    // Creates a component owned by this form; a control is placed on parent (the form when null).
    template <class T>
    T& Create(std::string name, TControl* parent = nullptr) {
        auto owned = std::make_unique<T>(std::move(name));
        T& made = *owned;
        if constexpr (std::is_base_of_v<TControl, T>) made.SetParent(parent != nullptr ? parent : this);
        components_.push_back(std::move(owned));
        return made;
    }

    // Removes a control and every control on it, children first; each one's listeners are told before it goes.
    void Destroy(TControl& control);

    TComponent* FindComponent(std::string_view name) const;
    // The named component, which the stored layout must contain with that class.
    template <class T>
    T& Component(std::string_view name) const {
        auto* found = dynamic_cast<T*>(FindComponent(name));
        if (found == nullptr) throw std::logic_error("stored layout lacks " + std::string(name));
        return *found;
    }
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }

    int ClientWidth = 0;
    int ClientHeight = 0;
    bool FixedDialog = false;  // no resizing, no minimise or maximise box
    std::function<void()> OnCreate;

private:
    std::vector<std::unique_ptr<TComponent>> components_;
};
