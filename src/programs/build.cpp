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

bool Reads(const tree::Stmt& s) {
    if (s.kind == tree::StmtKind::Read) return true;
    if ((s.body && Reads(*s.body)) || (s.elseBody && Reads(*s.elseBody))) return true;
    if (std::any_of(s.arms.begin(), s.arms.end(), [](const tree::CaseArm& arm) { return Reads(*arm.body); })) return true;
    return std::any_of(s.list.begin(), s.list.end(), [](const auto& inner) { return Reads(*inner); });
}

BuiltProgram BuildPascal(std::string_view source, const tree::RunOptions& options) {
    pascal::Compilation compilation = pascal::Compile(source);
    if (!compilation.Ok()) {
        BuiltProgram built;
        built.errors = std::move(compilation.errors);
        return built;
    }
    BuiltProgram built = FromRun(pascal::Run(compilation, options));
    built.readsInput = ReadsInput(*compilation.program);
    return built;
}

BuiltProgram BuildPython(std::string_view source, const tree::RunOptions& options) {
    python::Compilation compilation = python::Compile(source);
    if (!compilation.Ok()) {
        BuiltProgram built;
        built.errors = std::move(compilation.errors);
        return built;
    }
    BuiltProgram built = FromRun(python::Run(compilation, options));
    built.readsInput = ReadsInput(*compilation.program);
    return built;
}

BuiltProgram BuildKumir(std::string_view source, const tree::RunOptions& options) {
    kumir::Compilation compilation = kumir::Compile(source);
    if (!compilation.Ok()) {
        BuiltProgram built;
        built.errors = std::move(compilation.errors);
        return built;
    }
    BuiltProgram built = FromRun(kumir::Run(compilation, options));
    built.readsInput = ReadsInput(*compilation.program);
    return built;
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
    BuiltProgram built = language_ == tree::Language::Python  ? FromRun(python::Run(front_->python, options))
                         : language_ == tree::Language::Kumir ? FromRun(kumir::Run(front_->kumir, options))
                                                              : FromRun(pascal::Run(front_->pascal, options));
    built.readsInput = ReadsInput(*Tree());
    return built;
}

std::vector<tree::Diagnostic> CompileErrors(std::string_view source, tree::Language language) {
    switch (language) {
    case tree::Language::Pascal: return pascal::Compile(source).errors;
    case tree::Language::Python: return python::Compile(source).errors;
    case tree::Language::Kumir: return kumir::Compile(source).errors;
    case tree::Language::Cpp:
    case tree::Language::Basic: break;
    }
    BuildOptions options;
    options.language = language;
    return BuildProgram(source, options).errors;
}

tree::Language LanguageOfText(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto hasWord = [&lower](std::string_view word) {
        for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
            const bool before = at == 0 || !(std::isalnum(static_cast<unsigned char>(lower[at - 1])) || lower[at - 1] == '_');
            const std::size_t end = at + word.size();
            const bool after = end >= lower.size() || !(std::isalnum(static_cast<unsigned char>(lower[end])) || lower[end] == '_');
            if (before && after) return true;
        }
        return false;
    };
    if (lower.find(":=") != std::string::npos || hasWord("begin") || hasWord("writeln")) return tree::Language::Pascal;
    return python::Compile(text).Ok() ? tree::Language::Python : tree::Language::Pascal;
}

bool ReadsInput(const tree::Program& program) {
    return std::any_of(program.body.begin(), program.body.end(), [](const auto& s) { return Reads(*s); });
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
