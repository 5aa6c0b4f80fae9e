// Writes the programs to a temporary folder, runs the harness over them once and reads its report back.
#include "cpython_oracle.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

}  // namespace

std::vector<CPythonOutcome> RunWithCPython(const std::vector<CPythonProgram>& programs, int lineBudget) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/arraydemo-cpython-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
    const fs::path dir = pattern;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::ofstream(dir / (std::to_string(i) + ".py"), std::ios::binary) << programs[i].source;
        std::ofstream(dir / (std::to_string(i) + ".in"), std::ios::binary) << programs[i].input;
    }
    const std::string command = "PYTHONIOENCODING=utf-8 /usr/bin/python3 -X utf8 " ARRAYDEMO_CPYTHON_HARNESS " " +
                                dir.string() + " " + std::to_string(programs.size()) + " " + std::to_string(lineBudget) +
                                " 2>/dev/null";
    std::string report;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 65536> buffer{};
        for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) report.append(buffer.data(), n);
        pclose(pipe);
    }
    fs::remove_all(dir);
    std::vector<CPythonOutcome> outcomes(programs.size());
    std::istringstream in(report);
    CPythonOutcome* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "#PROGRAM") {
            std::size_t index = 0;
            words >> index;
            current = index < outcomes.size() ? &outcomes[index] : nullptr;
        } else if (!current) {
            continue;
        } else if (tag == "#OK") {
            current->end = CPythonOutcome::End::Finished;
        } else if (tag == "#ENDLESS") {
            current->end = CPythonOutcome::End::Endless;
        } else if (tag == "#ERROR" || tag == "#SYNTAX") {
            current->end = tag == "#ERROR" ? CPythonOutcome::End::RuntimeError : CPythonOutcome::End::SyntaxError;
            words >> current->errorClass >> current->errorLine;
        } else if (tag == "#OUTPUT") {
            std::string hex;
            words >> hex;
            current->output = FromHex(hex);
        } else if (tag == "#VAR") {
            std::string name;
            words >> name;
            std::string rest;
            std::getline(words, rest);
            current->globals[name] = rest.empty() ? rest : rest.substr(1);
        }
    }
    return outcomes;
}
