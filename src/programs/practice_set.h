// The practice set: exam-style tasks written for this program, each a program (Pascal, with its Python twin), its
// question and what it asks, and for a question over many runs the list of runs.
#pragma once

#include "program_description.h"

#include <string>
#include <string_view>
#include <vector>

struct PracticeTask {
    std::string file;      // "02-squares.pas"
    int level = 1;         // 1 easy, 2 medium, 3 hard
    std::string title;
    Question question;     // its text and what it asks for
    std::string questionTemplate;  // the text as the index writes it: a question over runs has {runs}, {low}, ...
    std::string_view source;
    std::string input;       // what the program reads: the file <name>.in beside it, else its first listed run
    std::string_view runs;   // the file <name>.runs beside it, if any: the list of runs its question is about
    std::string_view pythonSource;  // the same task in Python (tasks/NAME.py), empty when there is none
    // The task as the window shows it, "title — file", in Pascal or in its Python twin (which must exist).
    ProgramDescription Description(tree::Language language = tree::Language::Pascal) const;
};

// Every task, easy to hard; the built-in program is the first. Read from the compiled-in index on first use.
const std::vector<PracticeTask>& PracticeTasks();
// "Простые", "Средние", "Сложные".
std::string LevelName(int level);
// The task whose program, or Python twin, this text is (line ends and a final line end aside), or null: a task's
// file opened from anywhere keeps its question.
const PracticeTask* PracticeTaskOf(std::string_view source);
// A program file as the window opens it: a task of the set keeps its title and question, another file asks what
// it prints.
ProgramDescription DescribeProgramFile(const std::string& path, std::string source);

struct EmbeddedFile {
    std::string_view name;
    std::string_view text;
};
// The files of tasks/, compiled in.
std::string_view EmbeddedTaskIndex();
std::vector<EmbeddedFile> EmbeddedTaskFiles();
