// Runs an event handler; an error inside it is shown in an error box and the program goes on.
#pragma once

#include <functional>

class QWidget;

void RunGuarded(QWidget* owner, const std::function<void()>& handler);
