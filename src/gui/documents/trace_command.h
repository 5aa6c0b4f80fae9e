// The command line's PDF: the one trace format that needs Qt, painted without any display.
#pragma once

#include "trace.h"

#include <optional>
#include <string>

// Writes a trace as PDF to path; an offscreen QGuiApplication is made for it when none runs. Returns why not.
std::optional<std::string> WriteTracePdfWithoutWindow(const Trace& trace, const std::string& path, int argc, char** argv);
