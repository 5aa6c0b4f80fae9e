// The practice set: exam-style tasks written for this program, each a Pascal program (and its Python twin) and
// its question.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the pupil is asked for.
enum class AnswerKind { FinalArray, Output, Variable };

struct PracticeTask {
    std::string file;      // "02-squares.pas"
    int level = 1;         // 1 easy, 2 medium, 3 hard
    AnswerKind kind = AnswerKind::Output;
    std::string variable;  // for AnswerKind::Variable
    std::string title;
    std::string question;
    std::string_view source;
    std::string_view pythonSource;  // the same task in Python (tasks/NAME.py), empty when there is none
};

// Every task, easy to hard; the built-in program is the first.
const std::vector<PracticeTask>& PracticeTasks();
// "Простые", "Средние", "Сложные".
std::string LevelName(int level);

struct EmbeddedFile {
    std::string_view name;
    std::string_view text;
};
// The files of tasks/, compiled in.
std::string_view EmbeddedTaskIndex();
std::vector<EmbeddedFile> EmbeddedTaskFiles();
