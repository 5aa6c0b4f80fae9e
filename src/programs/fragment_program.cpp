// Reading declarations, and fragments through pascal::WrapFragment and pascal::CompileFragment into runs.
#include "fragment_program.h"

namespace {
std::string TypeSuffix(pascal::Type type) {
    switch (type) {
    case pascal::Type::Int64: return "int64";
    case pascal::Type::Boolean: return "boolean";
    default: return "integer";
    }
}
}  // namespace

ReadDeclarations ParseDeclarations(const std::vector<std::string>& texts) {
    ReadDeclarations read;
    for (const std::string& text : texts) {
        const std::optional<pascal::Declaration> d = pascal::ParseDeclaration(text);
        if (!d) {
            read.bad = text;
            return read;
        }
        read.declarations.push_back(*d);
    }
    return read;
}

std::string DeclarationText(const pascal::Declaration& d) {
    using Kind = pascal::Declaration::Kind;
    const std::string range = std::to_string(d.low) + ".." + std::to_string(d.high);
    switch (d.kind) {
    case Kind::Constant: return d.name + " = " + std::to_string(d.value);
    case Kind::Scalar: return d.name + ": " + TypeSuffix(d.type);
    case Kind::Array:
    case Kind::Grid: {
        std::string text = d.name + "[" + range;
        if (d.kind == Kind::Grid) text += ", " + std::to_string(d.low2) + ".." + std::to_string(d.high2);
        text += "]";
        if (d.type != pascal::Type::Integer) text += " of " + TypeSuffix(d.type);
        return text;
    }
    }
    return d.name;
}

std::string BadDeclarationMessage(const std::string& text) {
    return "не понимаю объявление «" + text + "»: например A[1..10], A[0..10, 0..10], s: int64, N = 10";
}

FragmentBuild BuildFragment(std::string_view fragment, const std::vector<pascal::Declaration>& declarations,
                            const tree::RunOptions& options) {
    FragmentBuild result;
    const pascal::WrappedFragment wrapped = pascal::WrapFragment(fragment, declarations);
    if (!wrapped.Ok()) {
        result.built.errors = wrapped.errors;
        return result;
    }
    result.wholeProgram = wrapped.program;
    pascal::Compilation compilation = pascal::CompileFragment(wrapped);
    if (!compilation.Ok()) {
        result.built.errors = std::move(compilation.errors);
        return result;
    }
    tree::RunResult run = pascal::Run(compilation, options);
    result.built.trace = std::move(run.trace);
    result.built.end = run.end;
    result.built.error = std::move(run.error);
    result.built.output = std::move(run.output);
    result.built.readsInput = ReadsInput(*compilation.program);
    return result;
}

FragmentBuild BuildDescribed(const ProgramDescription& program, tree::RunOptions run) {
    run.input = program.input;
    if (!program.fragment) {
        BuildOptions options;
        options.language = program.language;
        options.run = run;
        return {BuildProgram(program.source, options), {}};
    }
    const ReadDeclarations read = ParseDeclarations(program.declarations);
    if (!read.Ok()) {
        FragmentBuild refused;
        refused.built.errors.push_back({{1, 1}, BadDeclarationMessage(read.bad)});
        return refused;
    }
    return BuildFragment(program.source, read.declarations, run);
}
