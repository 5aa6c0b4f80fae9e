// Runs fpc in scratch directories, several at a time.
#include "fpc_oracle.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace {

// Calls work(0) .. work(count - 1) on a pool of threads, one compiler per core and at least two.
void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) work(i);
        });
    for (auto& t : pool) t.join();
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int FirstLineOf(const std::string& text, const std::regex& pattern) {
    std::smatch m;
    return std::regex_search(text, m, pattern) ? std::stoi(m[1].str()) : 0;
}

// Compiles source into dir/p; the outcome says whether it compiled.
FpcOutcome Compile(const std::filesystem::path& dir, const std::string& source) {
    FpcOutcome r;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "p.pas", std::ios::binary) << source;
    const std::string d = dir.string();
    const std::string compile = "cd '" + d + "' && fpc -Mobjfpc -Cr -gl -O- -v0e -op p.pas > compile.log 2>&1";
    r.compiled = std::system(compile.c_str()) == 0 && std::filesystem::exists(dir / "p");
    r.compilerLog = ReadAll(dir / "compile.log");
    if (!r.compiled) {
        static const std::regex error(R"(p\.pas\((\d+),\d+\) (?:Error|Fatal))");
        r.compileErrorLine = FirstLineOf(r.compilerLog, error);
    }
    return r;
}

FpcOutcome CompileAndRun(const std::filesystem::path& dir, const std::string& source, int runSeconds,
                         const std::string& input) {
    FpcOutcome r = Compile(dir, source);
    if (!r.compiled) return r;
    const std::string d = dir.string();
    std::ofstream(dir / "in.txt", std::ios::binary) << input;
    const std::string run =
        "cd '" + d + "' && timeout " + std::to_string(runSeconds) + " ./p < in.txt > out.txt 2> err.txt";
    const int status = std::system(run.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = ReadAll(dir / "out.txt");
    static const std::regex line(R"(line (\d+) of p\.pas)");
    r.runtimeErrorLine = FirstLineOf(ReadAll(dir / "err.txt"), line);
    return r;
}

}  // namespace

std::vector<FpcOutcome> RunWithFpc(const std::vector<std::string>& sources, int runSeconds,
                                   const std::vector<std::string>& inputs) {
    const auto root = std::filesystem::temp_directory_path() / ("arraydemo-fpc-" + std::to_string(::getpid()));
    std::vector<FpcOutcome> outcomes(sources.size());
    ForEachInParallel(sources.size(), [&](std::size_t i) {
        outcomes[i] = CompileAndRun(root / std::to_string(i), sources[i], runSeconds,
                                    i < inputs.size() ? inputs[i] : std::string());
    });
    std::filesystem::remove_all(root);
    return outcomes;
}

namespace {

std::vector<FpcOutcome> CompileAndRunEach(const std::filesystem::path& dir, const std::string& source,
                                          const std::vector<std::string>& inputs) {
    const FpcOutcome compiled = Compile(dir, source);
    if (!compiled.compiled) return {compiled};
    std::string script;
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        const std::string n = std::to_string(j);
        std::ofstream(dir / ("in" + n), std::ios::binary) << inputs[j];
        script += "./p < in" + n + " > out" + n + " 2> err" + n + "; echo $? > rc" + n + "\n";
    }
    std::ofstream(dir / "runs.sh") << script;
    const std::string run = "cd '" + dir.string() + "' && timeout 120 sh runs.sh";
    [[maybe_unused]] const int status = std::system(run.c_str());
    std::vector<FpcOutcome> outcomes;
    static const std::regex line(R"(line (\d+) of p\.pas)");
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        const std::string n = std::to_string(j);
        FpcOutcome r = compiled;
        r.output = ReadAll(dir / ("out" + n));
        const std::string rc = ReadAll(dir / ("rc" + n));
        r.exitCode = rc.empty() ? 124 : std::stoi(rc);
        r.runtimeErrorLine = FirstLineOf(ReadAll(dir / ("err" + n)), line);
        outcomes.push_back(std::move(r));
    }
    return outcomes;
}

}  // namespace

std::vector<std::vector<FpcOutcome>> RunWithFpcOnInputs(const std::vector<std::string>& sources,
                                                        const std::vector<std::vector<std::string>>& inputs) {
    const auto root = std::filesystem::temp_directory_path() / ("arraydemo-fpc-runs-" + std::to_string(::getpid()));
    std::vector<std::vector<FpcOutcome>> outcomes(sources.size());
    ForEachInParallel(sources.size(), [&](std::size_t i) {
        outcomes[i] = CompileAndRunEach(root / std::to_string(i), sources[i],
                                        i < inputs.size() ? inputs[i] : std::vector<std::string>{});
    });
    std::filesystem::remove_all(root);
    return outcomes;
}

std::string WithArrayDump(const std::string& source, const std::vector<std::string>& arrays) {
    std::string lower = source;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t end = lower.rfind("end.");
    std::string dump = ";\nwriteln; writeln('#DUMP');\n";
    for (const std::string& a : arrays) dump += a + "\n";
    return source.substr(0, end) + dump + source.substr(end);
}

std::vector<std::string> DumpStatements(const MemoryLayout& layout) {
    std::vector<std::string> lines;
    for (const Variable& v : layout.Variables()) {
        if (!v.IsArray()) continue;
        std::string line = "write(";
        for (int cell = v.firstCell; cell < v.firstCell + v.CellCount(); ++cell)
            line += (cell > v.firstCell ? ", ' ', " : "") + layout.CellName(cell);
        lines.push_back(line + "); writeln;");
    }
    return lines;
}

bool SplitDump(const std::string& printed, std::string& output, std::vector<std::vector<long long>>& arrays) {
    const std::size_t at = printed.rfind("\n#DUMP\n");
    if (at == std::string::npos) return false;
    output = printed.substr(0, at);
    std::istringstream rest(printed.substr(at + 7));
    arrays.clear();
    for (std::string line; std::getline(rest, line);) {
        std::istringstream values(line);
        arrays.emplace_back();
        for (std::string word; values >> word;)
            arrays.back().push_back(word == "TRUE" ? 1 : word == "FALSE" ? 0 : std::stoll(word));
    }
    return true;
}
