// Parsing the command line into one command; Qt's own window options are known by name and passed on.
#include "command_line.h"

#include "build.h"
#include "trace_export.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace cli {
namespace {

struct QtOption {
    std::string_view name;
    bool takesValue;
};

// The options QGuiApplication and QApplication take for themselves (one or two leading dashes).
constexpr std::array<QtOption, 30> kQtOptions{{
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},   {"qwindowtitle", true},  {"reverse", false},
    {"session", true},    {"style", true},              {"stylesheet", true},    {"widgetcount", false},
    {"display", true},    {"geometry", true},           {"title", true},         {"name", true},
    {"visual", true},     {"ncols", true},              {"cmap", false},         {"nograb", false},
    {"dograb", false},    {"sync", false},              {"fn", true},            {"font", true},
    {"bg", true},         {"fg", true},                 {"btn", true},           {"im", true},
    {"testability", false}, {"qmljsdebugger", true},
}};

// The Qt option an argument names, with "=value" allowed for the ones that take a value.
const QtOption* QtOptionOf(std::string_view argument, bool& valueAttached) {
    std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    const auto equals = name.find('=');
    valueAttached = equals != std::string_view::npos;
    if (valueAttached) name = name.substr(0, equals);
    const auto found = std::find_if(kQtOptions.begin(), kQtOptions.end(), [&](const QtOption& o) { return o.name == name; });
    if (found == kQtOptions.end() || (valueAttached && !found->takesValue)) return nullptr;
    return &*found;
}

std::string Quoted(std::string_view text) { return "«" + std::string(text) + "»"; }

std::string UnknownOption(std::string_view argument) {
    std::string message = "неизвестный параметр " + Quoted(argument);
    // A file whose name starts with a dash reads as an option; "--" before it says it is a file.
    if (argument.find_first_of("./") != std::string_view::npos)
        message += "; если это имя файла, поставьте перед ним «--»: array-demo -- " + std::string(argument);
    return message;
}

bool IsProgramName(const std::string& name) { return LanguageOfPath(name).has_value(); }

std::string UnknownFormat(const std::string& name) {
    return Quoted(name) + ": неизвестный формат таблицы; имя файла должно кончаться на .csv, .html или .pdf";
}

// --trace [OUT] [FILE]: one name is the program when its ending names a language, else the table's file.
std::string TraceFiles(const std::vector<std::string>& names, Command& command) {
    if (names.size() > 2) return "лишний аргумент " + Quoted(names[2]);
    std::string out;
    if (names.size() == 2) {
        out = names[0];
        command.program = names[1];
    } else if (names.size() == 1) {
        (IsProgramName(names[0]) ? command.program : out) = names[0];
    }
    if (out.empty() || out == "-") return {};
    if (!TraceFormatOf(out)) return UnknownFormat(out);
    command.output = out;
    return {};
}

// --declare TEXT, --task TEXT and their "=TEXT" forms: the value, or none for another argument. A missing value is an
// error.
std::optional<std::string> FragmentValue(const std::vector<std::string>& arguments, std::size_t& i, std::string& error) {
    const std::string& a = arguments[i];
    for (std::string_view option : {"--declare", "--task"}) {
        if (a == option) {
            if (i + 1 >= arguments.size()) {
                error = "после " + Quoted(option) + " нужно " + (option == "--task" ? "текст задания" : "объявление, например A[1..10]");
                return std::nullopt;
            }
            return arguments[++i];
        }
        if (a.starts_with(std::string(option) + "=")) return a.substr(option.size() + 1);
    }
    return std::nullopt;
}

std::string Resolve(const std::vector<std::string>& names, Command& command) {
    switch (command.mode) {
    case Mode::Help: return {};
    case Mode::Window:
        if (names.size() > 1) return "лишний аргумент " + Quoted(names[1]) + ": окно открывает одну программу";
        if (!names.empty()) command.program = names[0];
        return {};
    case Mode::Run:
        if (!command.qtOptions.empty()) return UnknownOption(command.qtOptions.front());
        if (names.empty()) return "после --run нужно имя файла программы";
        if (names.size() > 1) return "лишний аргумент " + Quoted(names[1]);
        command.program = names[0];
        return {};
    case Mode::Trace:
        if (!command.qtOptions.empty()) return UnknownOption(command.qtOptions.front());
        return TraceFiles(names, command);
    case Mode::Runs:
        if (!command.qtOptions.empty()) return UnknownOption(command.qtOptions.front());
        if (names.empty()) return "после --runs СПИСОК нужно имя файла программы";
        if (names.size() > 2) return "лишний аргумент " + Quoted(names[2]);
        command.program = names.back();
        if (names.size() == 2) {
            if (TraceFormatOf(names[0]) != TraceFormat::Csv)
                return Quoted(names[0]) + ": таблица запусков пишется в CSV; имя файла должно кончаться на .csv";
            command.output = names[0];
        }
        return {};
    case Mode::Translate:
        if (!command.qtOptions.empty()) return UnknownOption(command.qtOptions.front());
        if (names.empty()) return "после --translate нужен язык (pascal, python, cpp, kumir, basic) и имя файла программы";
        if (names[0] != "pascal" && names[0] != "python" && names[0] != "cpp" && names[0] != "kumir" && names[0] != "basic")
            return "неизвестный язык " + Quoted(names[0]) + ": можно pascal, python, cpp, kumir или basic";
        command.language = names[0];
        if (names.size() < 2) return "после --translate " + names[0] + " нужно имя файла программы";
        if (names.size() > 2) return "лишний аргумент " + Quoted(names[2]);
        command.program = names[1];
        return {};
    }
    return {};
}

}  // namespace

Parsed ParseCommandLine(const std::vector<std::string>& arguments) {
    Parsed parsed;
    Command& command = parsed.command;
    std::vector<std::string> names;
    bool optionsOver = false, modeGiven = false, parameterGiven = false;
    auto setMode = [&](Mode mode, std::string_view option) {
        if (modeGiven && command.mode != mode)
            parsed.error = Quoted(option) + " нельзя сочетать с другим режимом (--run, --trace, --runs, --translate, --help)";
        command.mode = mode;
        modeGiven = true;
    };
    for (std::size_t i = 0; i < arguments.size() && parsed.Ok(); ++i) {
        const std::string& a = arguments[i];
        if (optionsOver || a == "-" || !a.starts_with("-")) {
            names.push_back(a);
        } else if (a == "--") {
            optionsOver = true;
        } else if (a == "--run") {
            setMode(Mode::Run, a);
        } else if (a == "--trace") {
            setMode(Mode::Trace, a);
        } else if (a == "--runs" || a == "--param" || a.starts_with("--runs=") || a.starts_with("--param=")) {
            // The value is taken as it is, even when it starts with a minus: "-5..5".
            const bool runs = a.starts_with("--runs");
            const std::string option = runs ? "--runs" : "--param";
            const bool attached = a.size() > option.size();
            if (!attached && i + 1 >= arguments.size()) {
                parsed.error = "после " + Quoted(option) + (runs ? " нужен список запусков" : " нужно ИМЯ=ЗНАЧЕНИЯ");
            } else {
                (runs ? command.runs : command.parameter) = attached ? a.substr(option.size() + 1) : arguments[++i];
                if (runs) setMode(Mode::Runs, option);
                parameterGiven = parameterGiven || !runs;
            }
        } else if (a == "--translate") {
            setMode(Mode::Translate, a);
        } else if (a == "--help" || a == "-h") {
            setMode(Mode::Help, a);
        } else if (a == "--fragment") {
            command.fragment = true;
        } else if (const auto value = FragmentValue(arguments, i, parsed.error)) {
            if (a.starts_with("--task")) {
                command.task = *value;
            } else {
                command.declarations.push_back(*value);
            }
        } else if (!parsed.Ok()) {
            break;
        } else {
            bool valueAttached = false;
            const QtOption* qt = QtOptionOf(a, valueAttached);
            if (qt == nullptr) {
                parsed.error = UnknownOption(a);
            } else if (qt->takesValue && !valueAttached && i + 1 >= arguments.size()) {
                parsed.error = "после " + Quoted(a) + " нужно значение";
            } else {
                command.qtOptions.push_back(a);
                if (qt->takesValue && !valueAttached) command.qtOptions.push_back(arguments[++i]);
            }
        }
    }
    if (parsed.Ok() && !command.fragment && (!command.declarations.empty() || !command.task.empty()))
        parsed.error = Quoted(command.task.empty() ? "--declare" : "--task") + " — только вместе с --fragment";
    if (parsed.Ok() && command.fragment && command.mode == Mode::Help) parsed.error = "«--fragment» нельзя сочетать с --help";
    if (parsed.Ok() && parameterGiven && command.mode != Mode::Runs) parsed.error = "«--param» бывает только вместе с --runs";
    if (parsed.Ok()) parsed.error = Resolve(names, command);
    if (parsed.Ok() && command.fragment && command.program.empty()) parsed.error = "после --fragment нужно имя файла с фрагментом";
    return parsed;
}

std::string Usage() {
    return "Использование:\n"
           "  array-demo [ФАЙЛ]                  открыть окно с программой из файла (без файла — встроенная программа)\n"
           "  array-demo --run ФАЙЛ              выполнить программу и напечатать то, что она выводит\n"
           "  array-demo --trace [ВЫХОД] [ФАЙЛ]  записать трассировочную таблицу в ВЫХОД.csv, ВЫХОД.html или ВЫХОД.pdf\n"
           "                                     (без ВЫХОДА — CSV на стандартный вывод, без ФАЙЛА — встроенная программа)\n"
           "  array-demo --runs СПИСОК [--param ИМЯ=ЗНАЧЕНИЯ] [ВЫХОД.csv] ФАЙЛ\n"
           "                                     выполнить программу для каждого запуска из СПИСКА и напечатать\n"
           "                                     по строке на запуск: ввод и то, что программа вывела\n"
           "                                     (СПИСОК — как в задании: \"(1, 2); (8, 4); (6, −12)\", или \"1..100\",\n"
           "                                     или @ФАЙЛ со списком, @- — список со стандартного ввода;\n"
           "                                     --param A=0..20 — те же запуски при каждом значении A)\n"
           "  array-demo --translate ЯЗЫК ФАЙЛ   перевести программу на pascal, python, cpp, kumir или basic;\n"
           "                                     где перевод выполняется иначе, сказано на стандартном выводе ошибок\n"
           "  array-demo --help                  показать эту справку\n"
           "\n"
           "Фрагмент из экзаменационного задания (операторы без program, var и begin … end.) выполняется с --fragment:\n"
           "  array-demo --run --fragment ФАЙЛ [--declare \"A[1..10]\"]... [--task \"текст задания\"]\n"
           "Массивы берутся из текста задания (A[1..10], A[0..10, 0..10]) и из --declare; там же можно указать\n"
           "тип переменной или константу: --declare \"s: int64\", --declare \"N = 10\". Остальные имена — целые переменные.\n"
           "\n"
           "После «--» все аргументы — имена файлов, даже если начинаются с «-»: array-demo --run -- -1.pas\n"
           "Программа читает (read, readln) стандартный ввод, если он перенаправлен из файла или канала:\n"
           "  array-demo --run ФАЙЛ < данные.txt\n"
           "\n"
           "Коды выхода: 0 — готово; 1 — файл программы не прочитан, в программе ошибка компиляции\n"
           "или результат не удалось записать; 2 — ошибка во время выполнения, программа не закончилась\n"
           "за 1 000 000 шагов, неверная командная строка или список запусков (ошибки самих запусков\n"
           "--runs показывает в их строках); 3 — перевод не равен программе: он напечатан, но выполняется\n"
           "иначе, или не напечатан, потому что что-то в ней на этот язык не переводится (что именно —\n"
           "в стандартном потоке ошибок).\n";
}

bool NeedsQt(const Command& command) {
    return command.mode == Mode::Window ||
           (command.mode == Mode::Trace && TraceFormatOf(command.output) == TraceFormat::Pdf);
}

}  // namespace cli
