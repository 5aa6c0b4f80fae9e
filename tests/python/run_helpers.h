// Compiling and running Python source in one call, and what a run shows in the terms CPython's harness reports.
#pragma once

#include "cpython_oracle.h"
#include "python.h"

#include <gtest/gtest.h>

#include <string>

struct PyRan {
    python::Compilation compiled;
    tree::RunResult run;
};

inline PyRan PyCompileAndRun(const std::string& source, const std::string& input = {},
                             int stepLimit = tree::kDefaultStepLimit) {
    PyRan r{python::Compile(source), {}};
    if (r.compiled.Ok()) r.run = python::Run(r.compiled, {stepLimit, input});
    return r;
}

inline std::string PyFirstError(const python::Compilation& c) { return c.errors.empty() ? "" : c.errors.front().Text(); }

// "IndexError" from "IndexError: индекс 10 ...", empty for a message of our own.
inline std::string ErrorClass(const std::string& message) {
    const auto colon = message.find(':');
    if (colon == std::string::npos) return {};
    const std::string name = message.substr(0, colon);
    for (char c : name)
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    return name.ends_with("Error") ? name : std::string();
}

// The run's final variables as the harness writes CPython's: "int 5", "bool True", "list 1 2" (absent ones left out).
inline std::map<std::string, std::string> FinalGlobals(const Trace& trace) {
    std::map<std::string, std::string> globals;
    const auto values = trace.FinalValues();
    const MemoryLayout& layout = trace.Layout();
    for (const Variable& v : layout.Variables()) {
        const CellValue& first = v.CellCount() > 0 ? values[static_cast<std::size_t>(v.firstCell)] : CellValue::Absent();
        if (v.shape == Shape::Scalar) {
            if (first.absent) continue;
            globals[v.name] = (first.type == ValueType::Boolean ? "bool " : "int ") + layout.Text(first);
            continue;
        }
        std::string items = "list";
        for (int k = 0; k < v.CellCount(); ++k) {
            const CellValue& c = values[static_cast<std::size_t>(v.firstCell + k)];
            if (c.absent) break;
            items += " " + layout.Text(c);
        }
        globals[v.name] = items;
    }
    return globals;
}
