// Descriptions of programs that come without a question of their own, and of variants.
#include "program_description.h"

namespace {
constexpr std::string_view kVariantMark = "Вариант: ";
}  // namespace

Question QuestionOfAnyProgram() { return {"Задание: определить, что выведет программа.", {}}; }

ProgramDescription FileProgram(std::string source, tree::Language language, std::string title, std::string path) {
    ProgramDescription program;
    program.source = std::move(source);
    program.language = language;
    program.title = std::move(title);
    program.question = QuestionOfAnyProgram();
    program.origin = ProgramOrigin::File;
    program.file = std::move(path);
    return program;
}

std::string ProgramNameIn(tree::Language language) {
    switch (language) {
    case tree::Language::Python: return "Массивы в Python: шаг за шагом";
    case tree::Language::Kumir: return "Массивы в КуМире: шаг за шагом";
    case tree::Language::Cpp: return "Массивы в C++: шаг за шагом";
    case tree::Language::Basic: return "Массивы в Бейсике: шаг за шагом";
    case tree::Language::Pascal: break;
    }
    return "Массивы в Паскале: шаг за шагом";
}

ProgramDescription EditedProgram(std::string source, tree::Language language) {
    ProgramDescription program;
    program.source = std::move(source);
    program.language = language;
    program.title = "Изменённая программа — " + ProgramNameIn(language);
    program.question = QuestionOfAnyProgram();
    program.origin = ProgramOrigin::EditedText;
    return program;
}

ProgramDescription FragmentProgram(std::string fragment, std::vector<std::string> declarations, std::string taskText,
                                   std::string path) {
    ProgramDescription program;
    program.source = std::move(fragment);
    program.language = tree::Language::Pascal;
    const std::size_t slash = path.find_last_of('/');
    program.title = path.empty() ? "Фрагмент программы" : "Фрагмент — " + (slash == std::string::npos ? path : path.substr(slash + 1));
    program.question = taskText.empty() ? QuestionOfAnyProgram() : Question{std::move(taskText), {}};
    program.origin = path.empty() ? ProgramOrigin::EditedText : ProgramOrigin::File;
    program.file = std::move(path);
    program.fragment = true;
    program.declarations = std::move(declarations);
    return program;
}

ProgramDescription VariantOf(const ProgramDescription& program, std::string source) {
    ProgramDescription variant = program;
    variant.source = std::move(source);
    variant.variant = true;
    if (!variant.title.starts_with(kVariantMark)) variant.title = std::string(kVariantMark) + variant.title;
    return variant;
}
