// The program's one command line: every option, for the window and the modes that draw nothing. No GUI toolkit.
#pragma once

#include <string>
#include <vector>

namespace cli {

enum class Mode {
    Window,  // array-demo [Qt's options] [FILE]
    Run,     // array-demo --run FILE
    Trace,   // array-demo --trace [OUT] [FILE]
    Runs,    // array-demo --runs LIST [--param NAME=VALUES] [OUT.csv] FILE
    Help,    // array-demo --help
    Translate,  // array-demo --translate LANG FILE
};

struct Command {
    Mode mode = Mode::Window;
    std::string program;                 // the program's file; empty for the built-in program
    std::string output;                  // --trace's file (empty for CSV on standard output), --runs' CSV file
    std::string runs;                    // --runs' list as given: "(1, 2); (8, 4)", "1..100", "@FILE", "@-"
    std::string parameter;               // --param's NAME=VALUES: "A=0..20", "A=1; 5; 9"
    std::string language;                // --translate's language: pascal, python, cpp, kumir or basic
    std::vector<std::string> qtOptions;  // the window's: Qt's own options, each followed by its value if it takes one
    // --fragment: the file holds statements without the program around them (as exam papers print them), wrapped
    // with the arrays the task's text names (--task) and each --declare ("A[1..10]", "s: int64", "N = 10").
    bool fragment = false;
    std::vector<std::string> declarations;
    std::string task;
};

struct Parsed {
    Command command;
    std::string error;  // in Russian, without the usage; empty when the arguments make sense
    bool Ok() const { return error.empty(); }
};

// The arguments after the program's name. "--" ends the options: every later argument is a file name.
Parsed ParseCommandLine(const std::vector<std::string>& arguments);

// The usage, in Russian, as --help prints it.
std::string Usage();

// Whether a command needs Qt: the window, and a trace written as PDF.
bool NeedsQt(const Command& command);

}  // namespace cli
