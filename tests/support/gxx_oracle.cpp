// Batches of C++ programs in one translation unit each: the includes lifted to the top, every program's main renamed
// and put in a namespace of its own, one main that runs the program its argument names.
#include "gxx_oracle.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBatch = 60;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program without its includes and using-directive, its main named run, inside namespace p<index>.
std::string Wrapped(const std::string& source, std::size_t index, std::set<std::string>& includes) {
    std::istringstream in(source);
    std::string body;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#include")) {
            includes.insert(line);
            continue;
        }
        if (line == "using namespace std;") continue;
        if (line.starts_with("int main()")) line = "int run()" + line.substr(std::string("int main()").size());
        body += line + "\n";
    }
    return "namespace p" + std::to_string(index) + " {\nusing namespace std;\n" + body + "}\n";
}

struct Batch {
    std::size_t first = 0, count = 0;
};

void CompileAndRun(const std::filesystem::path& dir, const std::vector<GxxProgram>& programs, Batch batch,
                   int runSeconds, std::vector<GxxOutcome>& outcomes) {
    std::filesystem::create_directories(dir);
    std::set<std::string> includes{"#include <cstdlib>", "#include <iostream>"};
    std::string bodies;
    for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) bodies += Wrapped(programs[i].source, i, includes);
    std::string unit;
    for (const auto& line : includes) unit += line + "\n";
    // unbuffered, so that what was printed before the sanitizer stops a run is not lost
    unit += bodies + "int main(int argc, char** argv) {\n    std::cout << std::unitbuf;\n    switch (argc > 1 ? std::atoi(argv[1]) : -1) {\n";
    for (std::size_t i = batch.first; i < batch.first + batch.count; ++i)
        unit += "    case " + std::to_string(i) + ": return p" + std::to_string(i) + "::run();\n";
    unit += "    }\n    return 99;\n}\n";
    std::ofstream(dir / "all.cpp", std::ios::binary) << unit;
    const std::string d = dir.string();
    const std::string compile = "cd '" + d + "' && g++ -std=c++17 -O0 -w -fsanitize=undefined -fno-sanitize-recover=all "
                                "-ftrivial-auto-var-init=pattern all.cpp -o all > compile.log 2>&1";
    const bool compiled = std::system(compile.c_str()) == 0 && std::filesystem::exists(dir / "all");
    const std::string log = ReadAll(dir / "compile.log");
    for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
        GxxOutcome& r = outcomes[i];
        r.compiled = compiled;
        if (!compiled) {
            r.compilerLog = log;
            continue;
        }
        const std::string n = std::to_string(i);
        std::ofstream(dir / (n + ".in"), std::ios::binary) << programs[i].input;
        const std::string run = "cd '" + d + "' && UBSAN_OPTIONS=print_stacktrace=0 timeout " + std::to_string(runSeconds) +
                                " ./all " + n + " < " + n + ".in > " + n + ".out 2> " + n + ".err";
        const int status = std::system(run.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = ReadAll(dir / (n + ".out"));
        r.errors = ReadAll(dir / (n + ".err"));
        r.undefined = r.errors.find("runtime error:") != std::string::npos;
    }
}

}  // namespace

std::vector<GxxOutcome> RunWithGxx(const std::vector<GxxProgram>& programs, int runSeconds) {
    const auto root = std::filesystem::temp_directory_path() / ("arraydemo-gxx-" + std::to_string(::getpid()));
    std::vector<GxxOutcome> outcomes(programs.size());
    std::vector<Batch> batches;
    for (std::size_t first = 0; first < programs.size(); first += kBatch)
        batches.push_back({first, std::min(kBatch, programs.size() - first)});
    std::atomic<std::size_t> next{0};
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            for (std::size_t b; (b = next++) < batches.size();)
                CompileAndRun(root / std::to_string(b), programs, batches[b], runSeconds, outcomes);
        });
    }
    for (auto& t : pool) t.join();
    std::filesystem::remove_all(root);
    return outcomes;
}
