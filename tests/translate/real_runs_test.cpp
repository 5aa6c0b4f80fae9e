// Every translation a real implementation here can run is run by it: C++ with g++ (undefined behaviour stops the
// run), Python with CPython, Pascal with Free Pascal. Over the practice set, both corpora and random programs, the
// real run differs from the source's run exactly when the translation says it does, and not later than the step
// it names.
#include "cpython_oracle.h"
#include "fpc_oracle.h"
#include "gxx_oracle.h"
#include "languages.h"
#include "python_random.h"
#include "real_runs.h"
#include "sources.h"

#include "../pascal/program_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

namespace {

using tree::Language;

constexpr tree::RunOptions Options(const std::string& input) { return {.stepLimit = 100000, .input = input}; }

std::vector<SourceProgram> FixedSources() {
    std::vector<SourceProgram> sources;
    for (const auto& p : PascalSources()) sources.push_back({p.name, p.text, Language::Pascal, p.input});
    for (const auto& p : PythonSources()) sources.push_back({p.name, p.text, Language::Python, p.input});
    return sources;
}

unsigned long long Seed() {
    if (const char* s = std::getenv("ARRAYDEMO_TRANSLATE_SEED")) return std::stoull(s);
    return std::random_device{}();
}

int RandomCount() {
    if (const char* s = std::getenv("ARRAYDEMO_TRANSLATE_PROGRAMS")) return std::max(0, std::atoi(s));
    return 150;
}

// The practice set, the corpora and this run's random programs, generated once.
const std::vector<SourceProgram>& AllSources() {
    static const std::vector<SourceProgram> all = [] {
        std::vector<SourceProgram> sources = FixedSources();
        const unsigned long long seed = Seed();
        const int count = RandomCount();
        std::printf("random programs: %d Pascal and %d Python, seed %llu (ARRAYDEMO_TRANSLATE_SEED=%llu "
                    "ARRAYDEMO_TRANSLATE_PROGRAMS=%d repeats them)\n", count, count, seed, seed, count);
        for (int i = 0; i < count; ++i) {
            std::mt19937_64 rng(seed + static_cast<unsigned long long>(i));
            GeneratedProgram p = GenerateProgram(rng);
            // its Python translation is a random Python program of the part the other languages can say
            if (const auto c = pascal::Compile(p.source); c.Ok()) {
                const translate::Translation python = translate::Translate(*c.program, Language::Python);
                if (python.Ok()) sources.push_back({"random Pascal " + std::to_string(i) + " in Python", python.Text(), Language::Python, p.input});
            }
            sources.push_back({"random Pascal " + std::to_string(i), std::move(p.source), Language::Pascal, std::move(p.input)});
        }
        for (auto& p : PythonRandomSources(seed, count)) sources.push_back(std::move(p));
        return sources;
    }();
    return all;
}

// One translation to run: its source's run, the comparison, and the text with the dump.
struct Job {
    const SourceProgram* source = nullptr;
    SourceRun run;
    translate::Comparison comparison;
    std::string text;
};

struct Tally {
    int run = 0, refused = 0, differing = 0, failures = 0;
};

std::vector<Job> JobsFor(Language target, Tally& tally) {
    std::vector<Job> jobs;
    for (const SourceProgram& p : AllSources()) {
        if (p.language == target) continue;
        std::optional<SourceRun> run = RunSource(p, Options(p.input));
        if (!run) continue;
        Job job;
        job.source = &p;
        job.comparison = translate::Compare(p.text, p.language, target, Options(p.input));
        const auto& differences = job.comparison.differences;
        const bool untranslated = std::any_of(differences.begin(), differences.end(), [](const auto& d) {
            return d.kind == translate::Difference::Kind::Untranslated;
        });
        if (!job.comparison.Ok() || untranslated) {
            ++tally.refused;
            continue;
        }
        job.run = std::move(*run);
        job.text = WithDump(job.comparison.translation, job.run.run.trace->Layout(), job.run.written);
        jobs.push_back(std::move(job));
    }
    return jobs;
}

std::string Shown(const Job& job, const RealRun& real) {
    std::string s = "--- " + job.source->name + " (" + translate::LanguageWord(job.source->language) + ")\n" + job.source->text +
                    "--- input:\n" + job.source->input + "--- translation:\n" + job.text + "--- reported:\n" +
                    translate::DifferenceLines(job.comparison) + "--- source printed:\n" + job.run.run.output +
                    "\n--- real run printed:\n" + real.output + "\n";
    if (!real.log.empty()) s += "--- log:\n" + real.log.substr(0, 2000) + "\n";
    return s;
}

// Whether every cell the step writes is written again by a later step (so a value differing there need not last).
bool WrittenOverLater(const Trace& trace, int step) {
    if (step < 1 || step > trace.StepCount() || trace.WritesAt(step).empty()) return false;
    for (const auto& w : trace.WritesAt(step)) {
        bool again = false;
        for (int k = step + 1; k <= trace.StepCount() && !again; ++k)
            for (const auto& later : trace.WritesAt(k)) again = again || later.cell == w.cell;
        if (!again) return false;
    }
    return true;
}

// The real run parts from the source's exactly when a difference is reported, and not before the step it names.
// A C++ read of a variable never assigned is undefined, whatever this run happens to print (the pattern the compiler
// fills such variables with may give the same result): such a report stands even when the run agrees; so does one
// before an error both runs stop at, where fpc and g++ leave no values to compare (CPython's globals are compared),
// and one at a step whose every written cell the source writes again later: the real run shows only its output and
// its last values (the values between are our own front ends', checked against fpc and CPython by their own tests).
void Check(const Job& job, const RealRun& real, Tally& tally) {
    ++tally.run;
    const Parting parting = PartingOf(job.run, real, job.comparison.translation);
    if (parting.differs) ++tally.differing;
    const translate::Difference* first = nullptr;
    for (const auto& d : job.comparison.differences)
        if (d.kind != translate::Difference::Kind::Untranslated && (!first || d.step < first->step)) first = &d;
    std::string fault;
    if (!real.compiled) {
        fault = "the translation does not compile";
    } else if (parting.differs && !first) {
        fault = "the real run differs (" + parting.what + "), nothing was reported";
    } else if (!parting.differs && first) {
        // C++ leaves a variable as it was where it reads past the end of the input: perhaps never assigned, perhaps
        // holding the 0 the source reads there
        const bool unassigned = first->text.find("нет начального значения") != std::string::npos ||
                                (job.comparison.translation.language == Language::Cpp &&
                                 first->text.find("ввод закончился") != std::string::npos);
        // both stopped on the same line, and the implementation keeps no values at an error (fpc, g++): a value
        // that differed before the stop cannot show
        const bool hidden = job.run.run.end == tree::RunEnd::RuntimeError && !real.finished && !real.valuesAtStop;
        const bool writtenOver = WrittenOverLater(*job.run.run.trace, first->step);
        if (!unassigned && !hidden && !writtenOver) fault = "a difference was reported, the real run is the same";
    } else if (parting.differs && parting.outputAt != std::string::npos) {
        const int printing = StepPrintingAt(*job.run.run.trace, parting.outputAt);
        if (first->step > printing) fault = "reported at step " + std::to_string(first->step) + ", the output parts at step " + std::to_string(printing);
    }
    if (fault.empty()) return;
    if (++tally.failures <= 5) ADD_FAILURE() << fault << "\n" << Shown(job, real);
}

// A Python run that stopped with an error has no dump: its globals give the written cells' values instead.
void ValuesFromGlobals(const Job& job, const CPythonOutcome& o, RealRun& real) {
    const MemoryLayout& layout = job.run.run.trace->Layout();
    real.values.clear();
    for (int cell : job.run.written) {
        const std::string name = job.comparison.translation.CellName(layout, cell);
        const std::size_t open = name.find('[');
        const auto found = o.globals.find(name.substr(0, open));
        if (found == o.globals.end()) {
            real.values.push_back("absent");
            continue;
        }
        std::istringstream words(found->second);
        std::string kind, word;
        words >> kind;
        std::size_t index = open == std::string::npos ? 0 : std::stoul(name.substr(open + 1));
        for (std::size_t i = 0; i <= index && words >> word; ++i) {}
        real.values.push_back(Normalised(word));
    }
    real.dumped = real.valuesAtStop = true;
}

void Report(Language target, const Tally& t) {
    std::printf("%s: %d translations run, %d differ from their source (reported), %d refused\n",
                translate::LanguageWord(target).c_str(), t.run, t.differing, t.refused);
}

TEST(RealRuns, CppTranslationsUnderGxx) {
    Tally tally;
    std::vector<Job> jobs = JobsFor(Language::Cpp, tally);
    std::vector<GxxProgram> programs;
    for (const Job& j : jobs) programs.push_back({j.text, j.source->input});
    const std::vector<GxxOutcome> outcomes = RunWithGxx(programs);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const GxxOutcome& o = outcomes[i];
        RealRun real;
        real.compiled = o.compiled;
        real.log = o.compilerLog + o.errors;
        real.undefined = o.undefined;
        real.endless = o.exitCode == 124;
        real.finished = o.compiled && o.exitCode == 0;
        ReadDump(o.output, real);
        Check(jobs[i], real, tally);
    }
    Report(Language::Cpp, tally);
    EXPECT_GT(tally.run, 40);
}

TEST(RealRuns, PythonTranslationsUnderCPython) {
    Tally tally;
    std::vector<Job> jobs = JobsFor(Language::Python, tally);
    std::vector<CPythonProgram> programs;
    for (const Job& j : jobs) programs.push_back({j.text, j.source->input});
    const std::vector<CPythonOutcome> outcomes = RunWithCPython(programs, 400000);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const CPythonOutcome& o = outcomes[i];
        RealRun real;
        real.compiled = o.end != CPythonOutcome::End::SyntaxError && o.end != CPythonOutcome::End::Missing;
        real.log = o.errorClass + " " + std::to_string(o.errorLine);
        real.endless = o.end == CPythonOutcome::End::Endless;
        real.finished = o.end == CPythonOutcome::End::Finished;
        if (o.end == CPythonOutcome::End::RuntimeError) real.stopLine = o.errorLine;
        ReadDump(o.output, real);
        if (o.end == CPythonOutcome::End::RuntimeError) ValuesFromGlobals(jobs[i], o, real);
        Check(jobs[i], real, tally);
    }
    Report(Language::Python, tally);
    EXPECT_GT(tally.run, 40);
}

TEST(RealRuns, PascalTranslationsUnderFreePascal) {
    Tally tally;
    std::vector<Job> jobs = JobsFor(Language::Pascal, tally);
    std::vector<std::string> sources, inputs;
    for (const Job& j : jobs) {
        sources.push_back(j.text);
        inputs.push_back(j.source->input);
    }
    const std::vector<FpcOutcome> outcomes = RunWithFpc(sources, 5, inputs);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const FpcOutcome& o = outcomes[i];
        RealRun real;
        real.compiled = o.compiled;
        real.log = o.compilerLog;
        real.endless = o.exitCode == 124;
        real.finished = o.compiled && o.exitCode == 0;
        if (!real.finished && !real.endless) real.stopLine = o.runtimeErrorLine;
        ReadDump(o.output, real);
        Check(jobs[i], real, tally);
    }
    Report(Language::Pascal, tally);
    EXPECT_GT(tally.run, 0);
}

}  // namespace
