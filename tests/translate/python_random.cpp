// Random Python programs as translation sources (apart, since both generators name their result alike).
#include "python_random.h"

#include "../python/program_generator.h"

std::vector<SourceProgram> PythonRandomSources(unsigned long long seed, int count) {
    std::vector<SourceProgram> sources;
    for (int i = 0; i < count; ++i) {
        std::mt19937_64 rng(seed + static_cast<unsigned long long>(i));
        GeneratedProgram p = GeneratePythonProgram(rng);
        sources.push_back({"random Python " + std::to_string(i), std::move(p.source), tree::Language::Python, std::move(p.input)});
    }
    return sources;
}
