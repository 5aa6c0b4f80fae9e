// One entry for every language's front end: compile, then run into a trace.
#include "build.h"

#include "kumir.h"
#include "pascal.h"
#include "python.h"

#include <algorithm>
#include <cctype>

std::string BuiltProgram::FirstError() const { return errors.empty() ? std::string() : errors.front().Text(); }

namespace {

BuiltProgram FromRun(tree::RunResult run) {
    BuiltProgram built;
    built.trace = std::move(run.trace);
    built.end = run.end;
    built.error = std::move(run.error);
    built.output = std::move(run.output);
    return built;
}

BuiltProgram BuildPascal(std::string_view source, const tree::RunOptions& options) {
    pascal::Compilation compilation = pascal::Compile(source);
    if (!compilation.Ok()) {
        BuiltProgram built;
        built.errors = std::move(compilation.errors);
        return built;
    }
    return FromRun(pascal::Run(compilation, options));
}

BuiltProgram BuildPython(std::string_view source, const tree::RunOptions& options) {
    python::Compilation compilation = python::Compile(source);
    if (!compilation.Ok()) {
        BuiltProgram built;
        built.errors = std::move(compilation.errors);
        return built;
    }
    return FromRun(python::Run(compilation, options));
}

BuiltProgram BuildKumir(std::string_view source, const tree::RunOptions& options) {
    kumir::Compilation compilation = kumir::Compile(source);
    if (!compilation.Ok()) {
        BuiltProgram built;
        built.errors = std::move(compilation.errors);
        return built;
    }
    return FromRun(kumir::Run(compilation, options));
}

}  // namespace

BuiltProgram BuildProgram(std::string_view source, const BuildOptions& options) {
    switch (options.language) {
    case tree::Language::Pascal: return BuildPascal(source, options.run);
    case tree::Language::Python: return BuildPython(source, options.run);
    case tree::Language::Kumir: return BuildKumir(source, options.run);
    case tree::Language::Cpp:
    case tree::Language::Basic: break;
    }
    BuiltProgram refused;
    refused.errors.push_back({{1, 1}, "программы на этом языке пока не исполняются"});
    return refused;
}

struct CompiledProgram::Front {
    pascal::Compilation pascal;
    python::Compilation python;
    kumir::Compilation kumir;
};

CompiledProgram::CompiledProgram(std::string_view source, tree::Language language)
    : language_(language), front_(std::make_unique<Front>()) {
    switch (language) {
    case tree::Language::Pascal: front_->pascal = pascal::Compile(source); errors_ = front_->pascal.errors; break;
    case tree::Language::Python: front_->python = python::Compile(source); errors_ = front_->python.errors; break;
    case tree::Language::Kumir: front_->kumir = kumir::Compile(source); errors_ = front_->kumir.errors; break;
    case tree::Language::Cpp:
    case tree::Language::Basic: {
        BuildOptions options;
        options.language = language;
        errors_ = BuildProgram(source, options).errors;
        break;
    }
    }
    if (!Tree() && errors_.empty()) errors_.push_back({{1, 1}, "программа не компилируется"});
}

CompiledProgram::~CompiledProgram() = default;
CompiledProgram::CompiledProgram(CompiledProgram&&) noexcept = default;
CompiledProgram& CompiledProgram::operator=(CompiledProgram&&) noexcept = default;

const tree::Program* CompiledProgram::Tree() const {
    if (language_ == tree::Language::Pascal) return front_->pascal.program.get();
    if (language_ == tree::Language::Python) return front_->python.program.get();
    if (language_ == tree::Language::Kumir) return front_->kumir.program.get();
    return nullptr;
}

BuiltProgram CompiledProgram::Run(const tree::RunOptions& options) const {
    if (language_ == tree::Language::Python) return FromRun(python::Run(front_->python, options));
    if (language_ == tree::Language::Kumir) return FromRun(kumir::Run(front_->kumir, options));
    return FromRun(pascal::Run(front_->pascal, options));
}

std::vector<tree::Diagnostic> CompileErrors(std::string_view source, tree::Language language) {
    switch (language) {
    case tree::Language::Pascal: return pascal::Compile(source).errors;
    case tree::Language::Python: return python::Compile(source).errors;
    case tree::Language::Kumir:
    case tree::Language::Cpp:
    case tree::Language::Basic: break;
    }
    return {{{1, 1}, "программы на этом языке пока не исполняются"}};
}

std::optional<tree::Language> LanguageOfPath(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".pas" || extension == ".pp") return tree::Language::Pascal;
    if (extension == ".py") return tree::Language::Python;
    if (extension == ".kum") return tree::Language::Kumir;
    return std::nullopt;
}
