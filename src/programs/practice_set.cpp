// Reads the compiled-in index of the practice set and pairs each entry with its program text.
#include "practice_set.h"

#include <stdexcept>

namespace {

std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t bar; (bar = line.find('|', from)) != std::string_view::npos; from = bar + 1)
        fields.emplace_back(line.substr(from, bar - from));
    fields.emplace_back(line.substr(from));
    return fields;
}

std::string_view SourceOf(const std::vector<EmbeddedFile>& files, std::string_view name) {
    for (const EmbeddedFile& f : files)
        if (f.name == name) return f.text;
    throw std::logic_error("practice set names a missing file: " + std::string(name));
}

PracticeTask ParseTask(std::string_view line, const std::vector<EmbeddedFile>& files) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 5) throw std::logic_error("practice set index: bad line " + std::string(line));
    PracticeTask task;
    task.file = f[0];
    task.level = std::stoi(f[1]);
    if (f[2] == "array") {
        task.kind = AnswerKind::FinalArray;
    } else if (f[2] == "output") {
        task.kind = AnswerKind::Output;
    } else if (f[2].starts_with("variable:")) {
        task.kind = AnswerKind::Variable;
        task.variable = f[2].substr(9);
    } else {
        throw std::logic_error("practice set index: unknown kind " + f[2]);
    }
    task.title = f[3];
    task.question = f[4];
    task.source = SourceOf(files, task.file);
    const std::string twin = task.file.substr(0, task.file.rfind('.')) + ".py";
    for (const EmbeddedFile& file : files)
        if (file.name == twin) task.pythonSource = file.text;
    return task;
}

std::vector<PracticeTask> LoadTasks() {
    const std::vector<EmbeddedFile> files = EmbeddedTaskFiles();
    std::vector<PracticeTask> tasks;
    const std::string_view index = EmbeddedTaskIndex();
    std::size_t from = 0;
    while (from < index.size()) {
        std::size_t nl = index.find('\n', from);
        if (nl == std::string_view::npos) nl = index.size();
        const std::string_view line = index.substr(from, nl - from);
        from = nl + 1;
        if (line.empty() || line.front() == '#') continue;
        tasks.push_back(ParseTask(line, files));
    }
    return tasks;
}

}  // namespace

const std::vector<PracticeTask>& PracticeTasks() {
    static const std::vector<PracticeTask> tasks = LoadTasks();
    return tasks;
}

std::string LevelName(int level) {
    switch (level) {
    case 1: return "Простые";
    case 2: return "Средние";
    default: return "Сложные";
    }
}
