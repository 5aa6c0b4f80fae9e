// Free Pascal as the oracle for one program at a time: its output and, printed after a marker, its final arrays.
#pragma once

#include "trace.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

struct FpcRun {
    bool ran = false;
    std::string output;               // what the program printed
    std::vector<std::int32_t> arrays;  // every array element in declaration order, when dumped
    std::string log;                   // the compiler's messages when it failed
};

// The source with statements before its final "end." that print every array element after a marker.
inline std::string WithEveryArrayPrinted(const std::string& source, const MemoryLayout& layout) {
    std::string dump = "  ;\n  write('@@');\n";  // the empty statement ends one without a semicolon
    for (const Variable& v : layout.Variables()) {
        if (!v.isArray) continue;
        for (std::int32_t i = v.low; i <= v.high; ++i) dump += "  write(' ', " + v.name + "[" + std::to_string(i) + "]);\n";
    }
    std::string lower = source;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t end = lower.rfind("end.");
    return source.substr(0, end) + dump + source.substr(end);
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compiles and runs source; with dumpArrays the program's final arrays are read back too.
inline FpcRun CompileAndRunWithFpc(const std::string& source, const MemoryLayout* dumpArrays = nullptr) {
    char dirTemplate[] = "/tmp/arraydemo-fpc-XXXXXX";
    const std::string dir = mkdtemp(dirTemplate);
    {
        std::ofstream out(dir + "/p.pas", std::ios::binary);
        out << (dumpArrays != nullptr ? WithEveryArrayPrinted(source, *dumpArrays) : source);
    }
    FpcRun run;
    const std::string compile = "cd " + dir + " && fpc -Mobjfpc -Cr -v0 -op p.pas > log.txt 2>&1";
    if (std::system(compile.c_str()) != 0) {
        run.log = ReadAll(dir + "/log.txt");
    } else if (std::system(("cd " + dir + " && ./p > out.txt 2>/dev/null").c_str()) == 0) {
        run.ran = true;
        run.output = ReadAll(dir + "/out.txt");
        if (dumpArrays != nullptr) {
            const std::size_t marker = run.output.rfind("@@");
            if (marker == std::string::npos) {
                run.ran = false;
                run.log = "no array dump in the output";
                return run;
            }
            std::istringstream numbers(run.output.substr(marker + 2));
            for (std::int32_t v; numbers >> v;) run.arrays.push_back(v);
            run.output.erase(marker);
        }
    }
    std::system(("rm -rf " + dir).c_str());
    return run;
}

// The trace's final values of every array element, in declaration order.
inline std::vector<std::int32_t> FinalArrays(const Trace& trace, const std::vector<CellValue>& values) {
    std::vector<std::int32_t> arrays;
    for (const Variable& v : trace.Layout().Variables()) {
        if (!v.isArray) continue;
        for (int k = 0; k < v.CellCount(); ++k) arrays.push_back(values[static_cast<std::size_t>(v.firstCell + k)].value);
    }
    return arrays;
}
