// What a program is, as one value: its text and language, the title and question it is shown with, what the
// question asks for, and where it came from. The window, the check page and new variants read this, never a caption.
#pragma once

#include "question.h"
#include "tree.h"

#include <cstdint>
#include <string>
#include <vector>

enum class ProgramOrigin : std::uint8_t {
    Builtin,       // the program the window opens with
    PracticeTask,  // a task of the practice set, chosen in the list or opened as its file
    File,          // any other program file
    EditedText,    // the editor's text, applied
};

struct ProgramDescription {
    std::string source;
    tree::Language language = tree::Language::Pascal;
    std::string title;  // the window's title
    Question question;
    ProgramOrigin origin = ProgramOrigin::File;
    std::string file;    // the task's file name or the path read; empty for edited text
    std::string input;   // what the program reads while it runs
    bool readsInput = false;  // it reads (read, readln, input()): the window shows its input beside the screen
    // A fragment from an exam paper: source is the statements alone, wrapped into a program with these declarations
    // ("A[1..10]", "s: int64", "N = 10"; other names are integers); wholeProgram is that program, as the copy tab
    // shows it.
    bool fragment = false;
    std::vector<std::string> declarations;
    std::string wholeProgram;
    std::string runs;    // the task's list of runs as the exam prints it ("(1, 2); (8, 4)"); empty for one run
    bool variant = false;  // "Новый вариант": the same task with other numbers
    friend bool operator==(const ProgramDescription&, const ProgramDescription&) = default;
};

// The question of a program that brings none: the task bar asks what it prints, the check page asks for every
// array and the printed lines.
Question QuestionOfAnyProgram();

// The program's name in window titles, after the file's: "Массивы в Паскале: шаг за шагом" and so on.
std::string ProgramNameIn(tree::Language language);

// A program file with no question of its own.
ProgramDescription FileProgram(std::string source, tree::Language language, std::string title, std::string path);
// The editor's text, applied.
ProgramDescription EditedProgram(std::string source, tree::Language language);
// A fragment of Pascal statements with what is declared around it; the task's text, if given, is its question.
ProgramDescription FragmentProgram(std::string fragment, std::vector<std::string> declarations, std::string taskText,
                                   std::string path);
// A new variant: other numbers in the same task, the question kept, the title marked once.
ProgramDescription VariantOf(const ProgramDescription& program, std::string source);
