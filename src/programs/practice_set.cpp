// Reads the compiled-in index of the practice set and pairs each entry with its program text (and input, if any).
#include "practice_set.h"

#include "build.h"
#include "input_list.h"
#include "program_source.h"

#include <filesystem>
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

const EmbeddedFile* FileNamed(const std::vector<EmbeddedFile>& files, std::string_view name) {
    for (const EmbeddedFile& f : files)
        if (f.name == name) return &f;
    return nullptr;
}

PracticeTask ParseTask(std::string_view line, const std::vector<EmbeddedFile>& files) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 5) throw std::logic_error("practice set index: bad line " + std::string(line));
    PracticeTask task;
    task.file = f[0];
    task.level = std::stoi(f[1]);
    try {
        task.question.asks = ParseAsks(f[2]);
    } catch (const std::invalid_argument& e) {
        throw std::logic_error("practice set index: " + std::string(e.what()));
    }
    task.title = f[3];
    task.question.text = f[4];
    const EmbeddedFile* source = FileNamed(files, task.file);
    if (source == nullptr) throw std::logic_error("practice set names a missing file: " + task.file);
    task.source = source->text;
    const std::string stem = std::filesystem::path(task.file).stem().string();
    if (const EmbeddedFile* runs = FileNamed(files, stem + ".runs")) task.runs = runs->text;
    std::vector<RunInput> listed;
    if (!task.runs.empty()) {
        const InputList list = ParseInputList(task.runs);
        if (!list.Ok()) throw std::logic_error("practice set: " + task.file + ": runs: " + list.error->Text());
        listed = list.runs;
    }
    if (const EmbeddedFile* input = FileNamed(files, stem + ".in")) {
        task.input = std::string(input->text);
    } else if (!listed.empty()) {
        task.input = StandardInput(listed.front());
    }
    task.questionTemplate = task.question.text;
    if (task.question.OverRuns())
        task.question.text = FillQuestionText(task.questionTemplate, task.question.asks, ExamText(listed), static_cast<int>(listed.size()));
    if (const EmbeddedFile* twin = FileNamed(files, stem + ".py")) task.pythonSource = twin->text;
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
        std::string_view line = index.substr(from, nl - from);
        from = nl + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        tasks.push_back(ParseTask(line, files));
    }
    return tasks;
}

// The text with "\r\n" as "\n" and without final line ends: what two copies of one program share.
std::string Normalized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

ProgramDescription PracticeTask::Description(tree::Language language) const {
    const bool python = language == tree::Language::Python;
    if (python && pythonSource.empty()) throw std::logic_error("practice task without a Python twin: " + file);
    ProgramDescription program;
    program.source = std::string(python ? pythonSource : source);
    program.language = python ? tree::Language::Python : LanguageOfPath(file).value_or(tree::Language::Pascal);
    program.file = python ? std::filesystem::path(file).replace_extension(".py").string() : file;
    program.title = title + " — " + program.file;
    program.question = question;
    program.origin = ProgramOrigin::PracticeTask;
    program.input = input;
    program.runs = std::string(runs);
    return program;
}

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

const PracticeTask* PracticeTaskOf(std::string_view source) {
    const std::string text = Normalized(source);
    for (const PracticeTask& task : PracticeTasks())
        if (Normalized(task.source) == text || (!task.pythonSource.empty() && Normalized(task.pythonSource) == text))
            return &task;
    return nullptr;
}

ProgramDescription DescribeProgramFile(const std::string& path, std::string source) {
    const tree::Language language = LanguageOfPath(path).value_or(tree::Language::Pascal);
    if (const PracticeTask* task = PracticeTaskOf(source)) {
        const bool python = !task->pythonSource.empty() && Normalized(task->pythonSource) == Normalized(source);
        ProgramDescription program = task->Description(python ? tree::Language::Python : tree::Language::Pascal);
        program.source = std::move(source);
        program.file = path;
        return program;
    }
    return FileProgram(std::move(source), language, TitleFor(path, language), path);
}
