// Running a translation beside its source and naming the first place they part.
#include "differences.h"
#include "languages.h"

#include "kumir.h"
#include "machine.h"
#include "pascal.h"
#include "python.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace translate {
namespace {

struct Source {
    std::unique_ptr<tree::Program> program;
    std::vector<std::string> listing;
    MemoryLayout layout;
    std::vector<int> initialBlock;
    tree::RunResult run;
};

std::optional<Source> CompileSource(std::string_view text, Language language, const tree::RunOptions& options,
                                    std::vector<tree::Diagnostic>& errors) {
    Source s;
    if (language == Language::Pascal) {
        pascal::Compilation c = pascal::Compile(text);
        if (!c.Ok()) {
            errors = c.errors;
            return std::nullopt;
        }
        s.run = pascal::Run(c, options);
        s.program = std::move(c.program);
        s.listing = std::move(c.listing);
        s.layout = std::move(c.layout);
        s.initialBlock = std::move(c.initialBlock);
        return s;
    }
    if (language == Language::Kumir) {
        kumir::Compilation c = kumir::Compile(text);
        if (!c.Ok()) {
            errors = c.errors;
            return std::nullopt;
        }
        s.run = kumir::Run(c, options);
        s.program = std::move(c.program);
        s.listing = std::move(c.listing);
        s.layout = std::move(c.layout);
        s.initialBlock = std::move(c.initialBlock);
        return s;
    }
    python::Compilation c = python::Compile(text);
    if (!c.Ok()) {
        errors = c.errors;
        return std::nullopt;
    }
    s.run = python::Run(c, options);
    s.program = std::move(c.program);
    s.listing = std::move(c.listing);
    return s;
}

// One thing a run did: a value written into a variable's element (named in the source's terms), at a step.
struct Event {
    int step = 0;
    std::string what;
    bool loopVariable = false;
};

struct Symbols {
    std::map<std::string, const tree::Symbol*> byTargetName;  // the translation's name of each source variable
    std::map<std::string, std::string> sourceName;
};

// The source's own index of a cell of the translation's layout (Python's lists are shifted or flat).
std::string SourceIndex(const tree::Symbol& s, const Variable& v, const MemoryLayout& layout, int cell, Language language) {
    if (s.kind == tree::SymbolKind::Scalar) return "";
    if (language == Language::Python && v.shape == Shape::List) {
        const std::int32_t at = layout.IndexOf(cell);
        if (s.kind == tree::SymbolKind::Grid) {
            const std::int32_t columns = s.high2 - s.low2 + 1;
            return "[" + std::to_string(s.low + at / columns) + "," + std::to_string(s.low2 + at % columns) + "]";
        }
        return "[" + std::to_string(s.low < 0 ? at + s.low : at) + "]";
    }
    if (v.shape == Shape::Grid) return "[" + std::to_string(layout.IndexOf(cell)) + "," + std::to_string(layout.ColumnOf(cell)) + "]";
    return "[" + std::to_string(layout.IndexOf(cell)) + "]";
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The writes of a run in the source's terms. Steps on lines no source statement shows (a translation's list
// made before the program starts) do not count; nor do variables the source does not have (a hidden counter).
std::vector<Event> Events(const Trace& trace, const tree::Program& source, const Translation* translation,
                          Language language, const std::vector<int>* stepOf) {
    std::map<std::string, const tree::Symbol*> byName;
    std::set<std::string> loopVariables;
    for (const auto& s : source.symbols) {
        std::string name = s.name;
        if (translation) {
            const auto found = translation->names.find(s.name);
            if (found != translation->names.end()) name = found->second;
        }
        byName[Lower(name)] = &s;
    }
    std::set<int> statementLines;
    for (const tree::Stmt* s : Loops(source, [](const tree::Stmt&) { return true; })) statementLines.insert(s->stepLine);
    for (const tree::Stmt* loop : Loops(source, [](const tree::Stmt& s) { return s.kind == tree::StmtKind::For && s.variable; }))
        loopVariables.insert(Lower(source.symbols[static_cast<std::size_t>(loop->variable->symbol)].name));
    std::vector<Event> events;
    const MemoryLayout& layout = trace.Layout();
    for (int k = 1; k <= trace.StepCount(); ++k) {
        if (trace.KindAt(k) != FrameKind::Step) continue;
        const int line = trace.LineAt(k);
        if (translation && (line <= 0 || static_cast<std::size_t>(line) >= translation->sourceOf.size() ||
                            !statementLines.count(translation->sourceOf[static_cast<std::size_t>(line)])))
            continue;
        for (const auto& w : trace.WritesAt(k)) {
            const Variable& v = layout.VariableOf(w.cell);
            const auto found = byName.find(Lower(v.name));
            if (found == byName.end()) continue;
            Event e;
            e.step = stepOf ? (*stepOf)[static_cast<std::size_t>(k)] : k;
            e.what = found->second->name + SourceIndex(*found->second, v, layout, w.cell, language) + "=" + w.value.Text(kPascalWords);
            e.loopVariable = loopVariables.count(Lower(found->second->name)) > 0;
            events.push_back(std::move(e));
        }
    }
    return events;
}

// The step of a trace that printed the character at offset.
int StepPrinting(const Trace& trace, std::size_t offset) {
    std::size_t printed = 0;
    for (int k = 1; k <= trace.StepCount(); ++k) {
        if (trace.KindAt(k) == FrameKind::Fault) return k;
        printed += trace.PrintedAt(k).size();
        if (printed > offset) return k;
    }
    return trace.StepCount();
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

struct TargetRun {
    tree::RunResult run;
    std::vector<tree::Diagnostic> errors;  // the translation does not compile: our own fault
};

TargetRun RunTranslation(const Source& source, const Translation& translation, Language sourceLanguage,
                         const tree::RunOptions& options) {
    TargetRun t;
    const std::string text = translation.Text();
    switch (translation.language) {
    case Language::Pascal: {
        pascal::Compilation c = pascal::Compile(text);
        if (c.Ok()) t.run = pascal::Run(c, options);
        else t.errors = c.errors;
        return t;
    }
    case Language::Python: {
        python::Compilation c = python::Compile(text);
        if (c.Ok()) t.run = python::Run(c, options);
        else t.errors = c.errors;
        return t;
    }
    case Language::Kumir: {
        kumir::Compilation c = kumir::Compile(text);
        if (c.Ok()) t.run = kumir::Run(c, options);
        else t.errors = c.errors;
        return t;
    }
    case Language::Cpp:
    case Language::Basic: {
        const kumir::Semantics semantics = kumir::SemanticsOf(translation.language);
        const kumir::Semantics reference = kumir::SemanticsOf(sourceLanguage);
        t.run = kumir::RunModel(*source.program, source.listing, source.layout, source.initialBlock, semantics, &reference, options).run;
        return t;
    }
    }
    return t;
}

Difference At(Difference::Kind kind, int step, const Trace& trace, const Translation& translation, std::string text) {
    Difference d;
    d.kind = kind;
    d.step = step;
    d.sourceLine = step > 0 && step <= trace.StepCount() ? trace.LineAt(step) : 0;
    d.line = translation.LineFor(d.sourceLine);
    d.text = std::move(text);
    return d;
}

// The sentence for a place where the runs part: the model's note closest before it, else what the target did.
std::string Explain(const std::vector<kumir::Note>& notes, int step, const std::string& fallback) {
    const kumir::Note* best = nullptr;
    for (const auto& n : notes)
        if (n.step <= step) best = &n;
    if (!best && !notes.empty()) best = &notes.front();
    return best ? best->text : fallback;
}

std::string Quote(std::string_view s) {
    std::string q;
    for (char c : s) q += c == '\n' ? std::string("¶") : c == ' ' ? std::string("·") : std::string(1, c);
    return "«" + q + "»";
}

}  // namespace

Comparison Compare(std::string_view text, Language sourceLanguage, Language target, const tree::RunOptions& options) {
    Comparison result;
    std::optional<Source> source = CompileSource(text, sourceLanguage, options, result.errors);
    if (!source) return result;
    result.translation = Translate(*source->program, target);
    const Translation& translation = result.translation;
    const Trace& trace = *source->run.trace;
    for (const auto& refusal : translation.refusals) {
        Difference d;
        d.kind = Difference::Kind::Untranslated;
        d.sourceLine = refusal.pos.line;
        d.text = refusal.message;
        result.differences.push_back(std::move(d));
    }
    if (!translation.Ok() || sourceLanguage == target) return result;

    TargetRun run = RunTranslation(*source, translation, sourceLanguage, options);
    if (!run.errors.empty()) {
        Difference d;
        d.kind = Difference::Kind::Untranslated;
        d.line = run.errors.front().pos.line;
        d.text = "перевод не компилируется: " + run.errors.front().Text();
        result.differences.push_back(std::move(d));
        return result;
    }
    const kumir::Semantics semantics = kumir::SemanticsOf(target);
    const kumir::Semantics reference = kumir::SemanticsOf(sourceLanguage);
    const std::vector<kumir::Note> notes =
        kumir::RunModel(*source->program, source->listing, source->layout, source->initialBlock, semantics, &reference, options).notes;

    const bool modelled = target == Language::Cpp || target == Language::Basic;
    const std::vector<Event> mine = Events(trace, *source->program, nullptr, sourceLanguage, nullptr);
    const Trace& theirTrace = *run.run.trace;
    const std::vector<Event> theirs = Events(theirTrace, *source->program, modelled ? nullptr : &translation,
                                             modelled ? sourceLanguage : target, nullptr);

    // the first write that differs, loop variables aside
    auto withoutLoops = [](const std::vector<Event>& events) {
        std::vector<const Event*> kept;
        for (const auto& e : events)
            if (!e.loopVariable) kept.push_back(&e);
        return kept;
    };
    const auto a = withoutLoops(mine), b = withoutLoops(theirs);
    int partStep = 0;
    std::string partText;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i < a.size() && i < b.size() && a[i]->what == b[i]->what) continue;
        partStep = i < a.size() ? a[i]->step : trace.StepCount();
        if (i < a.size() && i < b.size()) {
            const std::string& x = a[i]->what;
            const std::string& y = b[i]->what;
            partText = "Здесь " + kumir::InLanguage(target) + " получается " + y.substr(0, y.find('=')) + " = " + y.substr(y.find('=') + 1) +
                       ", а " + kumir::InLanguage(sourceLanguage) + " " + x.substr(x.find('=') + 1);
        } else if (i < a.size()) {
            partText = kumir::InLanguage(target) + " программа останавливается раньше";
        } else {
            partText = kumir::InLanguage(target) + " программа делает больше, чем " + kumir::InLanguage(sourceLanguage);
        }
        break;
    }
    // the first character printed otherwise
    const std::string& mineOut = source->run.output;
    const std::string& theirOut = run.run.output;
    int printStep = 0;
    bool spacingOnly = false;
    if (mineOut != theirOut) {
        std::size_t at = 0;
        while (at < mineOut.size() && at < theirOut.size() && mineOut[at] == theirOut[at]) ++at;
        printStep = StepPrinting(trace, at);
        spacingOnly = Words(mineOut) == Words(theirOut);
    }
    // C++ does not stop where its behaviour is undefined: the model stopping there is a difference of its own
    const bool undefined = target == Language::Cpp && run.run.end == tree::RunEnd::RuntimeError;
    const bool endsDiffer = undefined || (source->run.end == tree::RunEnd::Finished) != (run.run.end == tree::RunEnd::Finished);
    int endStep = 0;
    if (endsDiffer) endStep = modelled ? theirTrace.StepCount() : trace.StepCount();

    std::vector<std::pair<int, bool>> parts;  // (step, spacing)
    int first = 0;
    for (int s : {partStep, spacingOnly ? 0 : printStep, endStep})
        if (s > 0 && (first == 0 || s < first)) first = s;
    if (first > 0) {
        std::string fallback;
        if (run.run.end != tree::RunEnd::Finished && source->run.end == tree::RunEnd::Finished)
            fallback = undefined ? run.run.error.message : kumir::InLanguage(target) + " программа остановится: " + run.run.error.message;
        if (fallback.empty() && undefined) fallback = run.run.error.message;
        if (fallback.empty()) fallback = partText;
        if (fallback.empty() && source->run.end != tree::RunEnd::Finished)
            fallback = kumir::InLanguage(sourceLanguage) + " программа останавливается с ошибкой, а " + kumir::InLanguage(target) + " — нет";
        if (fallback.empty()) fallback = kumir::InLanguage(target) + " напечатано " + Quote(theirOut.substr(0, 40)) + ", а " + kumir::InLanguage(sourceLanguage) + " " + Quote(mineOut.substr(0, 40));
        std::string sentence = Explain(notes, first, fallback);
        if (sentence.starts_with("в ")) sentence.replace(0, std::string("в ").size(), "В ");
        result.differences.push_back(At(Difference::Kind::Values, first, trace, translation, sentence));
        return result;
    }
    if (printStep > 0 && spacingOnly) {
        // the same numbers with other blanks: a widths the language has no word for, or Basic's own blanks
        std::size_t at = 0;
        while (at < mineOut.size() && at < theirOut.size() && mineOut[at] == theirOut[at]) ++at;
        const std::size_t from = at > 8 ? at - 8 : 0;
        result.differences.push_back(At(Difference::Kind::Spacing, printStep, trace, translation,
                                        "Вывод отличается только пробелами: " + kumir::InLanguage(target) + " " +
                                            Quote(theirOut.substr(from, 24)) + ", а " + kumir::InLanguage(sourceLanguage) + " " +
                                            Quote(mineOut.substr(from, 24))));
    }
    // the loop variables' last values
    std::map<std::string, std::string> mineLast, theirLast;
    std::map<std::string, int> lastStep;
    for (const auto& e : mine)
        if (e.loopVariable) {
            mineLast[e.what.substr(0, e.what.find('='))] = e.what;
            lastStep[e.what.substr(0, e.what.find('='))] = e.step;
        }
    for (const auto& e : theirs)
        if (e.loopVariable) theirLast[e.what.substr(0, e.what.find('='))] = e.what;
    for (const auto& [name, value] : mineLast) {
        const auto found = theirLast.find(name);
        if (found == theirLast.end() || found->second == value) continue;
        const int step = lastStep[name];
        std::string sentence;
        for (const auto& n : notes)
            if (n.text.starts_with("После цикла") && n.text.find(" " + name + " ") != std::string::npos) sentence = n.text;
        if (sentence.empty())
            sentence = "После цикла " + kumir::InLanguage(target) + " " + found->second.substr(0, found->second.find('=')) + " = " +
                       found->second.substr(found->second.find('=') + 1) + ", а " + kumir::InLanguage(sourceLanguage) + " " +
                       value.substr(value.find('=') + 1);
        // the step of the loop's last header: the write that ends the loop in the target
        Difference d = At(Difference::Kind::LoopVariable, step, trace, translation, sentence);
        for (const auto& n : notes)
            if (n.text == sentence) d = At(Difference::Kind::LoopVariable, n.step, trace, translation, sentence);
        result.differences.push_back(std::move(d));
    }
    return result;
}

std::string DifferenceLines(const Comparison& comparison) {
    std::string text;
    for (const auto& d : comparison.differences) {
        std::string where = d.sourceLine > 0 ? "строка " + std::to_string(d.sourceLine) : "перевод";
        if (d.line > 0) where += " (в переводе " + std::to_string(d.line) + ")";
        if (d.step > 0) where += ", шаг " + std::to_string(d.step);
        text += where + ": " + d.text + "\n";
    }
    return text;
}

}  // namespace translate
