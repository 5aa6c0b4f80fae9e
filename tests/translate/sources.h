// The Pascal programs the translation tests read: the practice set and the interpreter's corpus, with their inputs.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct PascalSource {
    std::string name;
    std::string text;
    std::string input;
};

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<PascalSource> PascalSources() {
    std::vector<PascalSource> sources;
    for (const char* dir : {ARRAYDEMO_TASKS, ARRAYDEMO_PASCAL_CORPUS}) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".pas") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            PascalSource s{path.stem().string(), ReadWhole(path), ""};
            auto in = path;
            in.replace_extension(".in");
            if (std::filesystem::exists(in)) s.input = ReadWhole(in);
            sources.push_back(std::move(s));
        }
    }
    return sources;
}
