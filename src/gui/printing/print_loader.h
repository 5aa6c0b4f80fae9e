// Prints through the printing module beside the window program, loading it on first use.
#pragma once

#include "print_job.h"

#include <QString>

#include <optional>

// The module's path: beside the running program, as it is built and as it is installed.
QString PrintModulePath();

// Shows the print dialog and prints. Returns why printing could not start (the module missing or broken);
// nullopt when it ran, whether or not the user went on to print.
std::optional<QString> PrintThroughModule(QWidget* parent, const PrintJob& job, const QString& modulePath = PrintModulePath());
