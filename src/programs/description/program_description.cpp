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

ProgramDescription EditedProgram(std::string source, tree::Language language) {
    ProgramDescription program;
    program.source = std::move(source);
    program.language = language;
    program.title = "Изменённая программа — Массивы в Паскале: шаг за шагом";
    program.question = QuestionOfAnyProgram();
    program.origin = ProgramOrigin::EditedText;
    return program;
}

ProgramDescription VariantOf(const ProgramDescription& program, std::string source) {
    ProgramDescription variant = program;
    variant.source = std::move(source);
    variant.variant = true;
    if (!variant.title.starts_with(kVariantMark)) variant.title = std::string(kVariantMark) + variant.title;
    return variant;
}
