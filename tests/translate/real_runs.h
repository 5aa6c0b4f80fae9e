// Running a translation with the language's real compiler or interpreter: the source program's run, the
// translation with every cell the source wrote printed at each way out, and what the real run printed and kept.
#pragma once

#include "differences.h"
#include "kumir.h"
#include "pascal.h"
#include "python.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

struct SourceProgram {
    std::string name;
    std::string text;
    tree::Language language = tree::Language::Pascal;
    std::string input;
};

// The source's own run, as our front end plays it.
struct SourceRun {
    tree::RunResult run;
    std::vector<int> written;  // the cells some step wrote, in cell order
};

inline std::optional<SourceRun> RunSource(const SourceProgram& p, const tree::RunOptions& options) {
    SourceRun s;
    if (p.language == tree::Language::Pascal) {
        auto c = pascal::Compile(p.text);
        if (!c.Ok()) return std::nullopt;
        s.run = pascal::Run(c, options);
    } else if (p.language == tree::Language::Python) {
        auto c = python::Compile(p.text);
        if (!c.Ok()) return std::nullopt;
        s.run = python::Run(c, options);
    } else {
        auto c = kumir::Compile(p.text);
        if (!c.Ok()) return std::nullopt;
        s.run = kumir::Run(c, options);
    }
    if (s.run.end == tree::RunEnd::StepLimit) return std::nullopt;
    const Trace& trace = *s.run.trace;
    std::vector<bool> wrote(static_cast<std::size_t>(trace.Layout().CellCount()), false);
    for (int k = 1; k <= trace.StepCount(); ++k)
        for (const auto& w : trace.WritesAt(k)) wrote[static_cast<std::size_t>(w.cell)] = true;
    for (std::size_t cell = 0; cell < wrote.size(); ++cell)
        if (wrote[cell] && !trace.FinalValues()[cell].absent) s.written.push_back(static_cast<int>(cell));
    return s;
}

// A value as the dump compares it: booleans as 1 and 0 whichever way the language prints them.
inline std::string Normalised(const std::string& word) {
    if (word == "TRUE" || word == "True" || word == "true") return "1";
    if (word == "FALSE" || word == "False" || word == "false") return "0";
    return word;
}

inline std::vector<std::string> FinalWritten(const SourceRun& s) {
    std::vector<std::string> values;
    const auto final = s.run.trace->FinalValues();
    for (int cell : s.written) values.push_back(Normalised(final[static_cast<std::size_t>(cell)].Text(kPascalWords)));
    return values;
}

inline std::string Trimmed(const std::string& line) {
    const auto from = line.find_first_not_of(' ');
    return from == std::string::npos ? std::string() : line.substr(from);
}

// The translation printing "\n#DUMP\n" and then every written cell, one a line, wherever the program ends.
inline std::string WithDump(const translate::Translation& t, const MemoryLayout& layout, const std::vector<int>& cells) {
    using tree::Language;
    std::vector<std::string> names;
    for (int cell : cells) names.push_back(t.CellName(layout, cell));
    std::string dump;
    switch (t.language) {
    case Language::Cpp:
        dump = "cout << \"\\n#DUMP\\n\";";
        for (const auto& n : names) dump += " cout << " + n + " << \"\\n\";";
        break;
    case Language::Pascal:
        dump = "writeln; writeln('#DUMP');";
        for (const auto& n : names) dump += " writeln(" + n + ");";
        break;
    default:
        dump = "print('\\n#DUMP')";
        for (const auto& n : names) dump += "\nprint(" + n + ")";
        break;
    }
    std::string text;
    for (std::size_t i = 0; i < t.lines.size(); ++i) {
        const std::string& line = t.lines[i];
        const std::string indent = line.substr(0, line.size() - Trimmed(line).size());
        if (t.language == Language::Cpp && Trimmed(line) == "return 0;") {
            text += indent + "{ " + dump + " return 0; }\n";
        } else if (t.language == Language::Pascal && Trimmed(line) == "exit;") {
            text += indent + "begin " + dump + " exit; end;\n";
        } else if (t.language == Language::Pascal && line == "end.") {
            text += "  " + dump + "\nend.\n";
        } else {
            text += line + "\n";
        }
    }
    if (t.language == Language::Python) text += dump + "\n";
    return text;
}

// What a real run did: its own output, how it ended, and the dumped values.
struct RealRun {
    bool compiled = false;
    std::string log;
    std::string output;
    bool finished = false;
    bool undefined = false;  // C++: the sanitizer stopped it
    bool endless = false;
    bool dumped = false;
    int stopLine = 0;  // the translation's line where an error stopped it, when the implementation says
    bool valuesAtStop = false;  // values also when it stopped with an error (CPython's globals)
    std::vector<std::string> values;
};

inline void ReadDump(const std::string& printed, RealRun& r) {
    const std::size_t at = printed.rfind("\n#DUMP\n");
    if (at == std::string::npos) {
        r.output = printed;
        return;
    }
    r.dumped = true;
    r.output = printed.substr(0, at);
    std::istringstream rest(printed.substr(at + 7));
    for (std::string word; rest >> word;) r.values.push_back(Normalised(word));
}

// Where a real run parts from the source's: empty when it does not. Output first, then how it ended, then values.
struct Parting {
    bool differs = false;
    std::size_t outputAt = std::string::npos;  // the first character printed otherwise
    std::string what;
};

inline Parting PartingOf(const SourceRun& s, const RealRun& r, const translate::Translation& t) {
    Parting p;
    const std::string& mine = s.run.output;
    if (mine != r.output) {
        std::size_t at = 0;
        while (at < mine.size() && at < r.output.size() && mine[at] == r.output[at]) ++at;
        p.outputAt = at;
        p.differs = true;
        p.what = "output differs at " + std::to_string(at);
    }
    const bool finished = s.run.end == tree::RunEnd::Finished;
    if (r.undefined || r.endless || finished != r.finished) {
        p.differs = true;
        p.what += std::string(p.what.empty() ? "" : "; ") + (r.undefined ? "undefined behaviour" : r.endless ? "endless" : "ends otherwise");
    }
    if (!finished && !r.finished && r.stopLine > 0 && !p.differs) {
        const int line = static_cast<std::size_t>(r.stopLine) < t.sourceOf.size() ? t.sourceOf[static_cast<std::size_t>(r.stopLine)] : 0;
        if (line != s.run.error.pos.line) {
            p.differs = true;
            p.what = "stops on source line " + std::to_string(line) + " instead of " + std::to_string(s.run.error.pos.line);
        }
    }
    const bool comparable = (finished && r.finished) || (!finished && !r.finished && r.valuesAtStop);
    if (comparable && r.dumped && r.values != FinalWritten(s)) {
        p.differs = true;
        p.what += std::string(p.what.empty() ? "" : "; ") + "final values differ";
    }
    return p;
}

// The step of the source's run that printed the character at offset (its last step when nothing did).
inline int StepPrintingAt(const Trace& trace, std::size_t offset) {
    std::size_t printed = 0;
    for (int k = 1; k <= trace.StepCount(); ++k) {
        printed += trace.PrintedAt(k).size();
        if (printed > offset) return k;
    }
    return trace.StepCount();
}
