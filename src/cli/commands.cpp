// --run, --trace and --help: the program through BuildProgram, its output and tables through checked writers.
#include "commands.h"

#include "build.h"
#include "differences.h"
#include "builtin_trace.h"
#include "fragment_program.h"
#include "output_sink.h"
#include "program_source.h"
#include "runs_export.h"
#include "safe_file.h"
#include "trace_export.h"

#include <array>
#include <cerrno>
#include <charconv>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace cli {
namespace {

constexpr std::string_view kName = "array-demo: ";

// One line on standard error; nothing more can be done if that fails too.
void Say(const std::string& line) {
    FdSink err(STDERR_FILENO);
    err.Write(kName);
    err.Write(line);
    err.Put('\n');
    err.Flush();
}

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

bool ToValue(const std::string& ascii, std::int64_t& value) {
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return error == std::errc() && end == ascii.data() + ascii.size();
}

std::string OutputFailure(int error) {
    if (error == EBADF) return "стандартный вывод закрыт, вывод потерян";
    return "не удалось записать стандартный вывод: " + FileErrorText(error);
}

// Flushes and closes standard output, so that a failure of the last bytes is seen too.
bool FinishOutput(FdSink& out) {
    if (!out.Flush()) {
        Say(OutputFailure(out.Error()));
        return false;
    }
    if (out.Written() > 0 && ::close(STDOUT_FILENO) != 0 && errno != EINTR) {
        Say(OutputFailure(errno));
        return false;
    }
    return true;
}

void Report(const std::string& file, const tree::Diagnostic& d) {
    FdSink err(STDERR_FILENO);
    err.Write(file + ':' + std::to_string(d.pos.line) + ':' + std::to_string(d.pos.column) + ": " + d.message + '\n');
}

// Standard input, read whole when it is redirected; a terminal gives no input rather than waiting for Ctrl+D.
std::optional<std::string> ReadInput(std::string& input) {
    if (::isatty(STDIN_FILENO)) return std::nullopt;
    std::array<char, 1 << 16> chunk;
    while (true) {
        const ssize_t n = ::read(STDIN_FILENO, chunk.data(), chunk.size());
        if (n == 0) return std::nullopt;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd wait{STDIN_FILENO, POLLIN, 0};
                ::poll(&wait, 1, -1);
                continue;
            }
            if (errno == EBADF) return std::nullopt;  // closed: no input
            return "не удалось прочитать стандартный ввод: " + FileErrorText(errno);
        }
        if (input.size() + static_cast<std::size_t>(n) > kMaxInputBytes)
            return "входные данные на стандартном вводе длиннее 16 МБ";
        input.append(chunk.data(), static_cast<std::size_t>(n));
    }
}

struct Built {
    BuiltProgram program;
    int failure = -1;  // an exit code when there is no run
};

// --fragment: the declarations given first (the first of a name counts), then the arrays the task's text names.
BuiltProgram BuildFragmentOf(const Command& command, const std::string& text, const tree::RunOptions& run, int& failure) {
    std::vector<pascal::Declaration> declarations;
    for (const std::string& written : command.declarations) {
        const std::optional<pascal::Declaration> d = pascal::ParseDeclaration(written);
        if (!d) {
            Say(BadDeclarationMessage(written));
            failure = kNotRun;
            return {};
        }
        declarations.push_back(*d);
    }
    for (pascal::Declaration& named : pascal::ArraysInTaskText(command.task)) declarations.push_back(std::move(named));
    return BuildFragment(text, declarations, run).built;
}

Built BuildFromFile(const Command& command) {
    const std::string& path = command.program;
    Built built;
    const SourceFile file = ReadProgramFile(path);
    if (!file.Ok()) {
        Say(file.error);
        built.failure = kNotRun;
        return built;
    }
    if (file.EncodingGuessed())
        Say("файл " + Quoted(path) + " прочитан в кодировке " + std::string(EncodingName(file.encoding)));
    BuildOptions options;
    options.language = LanguageOfPath(path).value_or(tree::Language::Pascal);
    if (command.fragment && options.language != tree::Language::Pascal) {
        Say(Quoted(path) + ": фрагменты бывают только на Паскале; программа на Python выполняется без --fragment");
        built.failure = kNotRun;
        return built;
    }
    if (const auto why = ReadInput(options.run.input)) {
        Say(*why);
        built.failure = kNotRun;
        return built;
    }
    built.program = command.fragment ? BuildFragmentOf(command, file.text, options.run, built.failure)
                                     : BuildProgram(file.text, options);
    if (built.failure >= 0) return built;
    if (!built.program.Ok()) {
        for (const auto& d : built.program.errors) Report(path, d);
        built.failure = kNotRun;
    }
    return built;
}

// The run's own verdict once its output is out: 0, or the error reported and 2.
int RunVerdict(const std::string& path, const BuiltProgram& program) {
    if (program.end == tree::RunEnd::Finished) return kDone;
    Report(path, program.error);
    return kRunFailed;
}

int RunProgram(const Command& command) {
    const Built built = BuildFromFile(command);
    if (built.failure >= 0) return built.failure;
    FdSink out(STDOUT_FILENO);
    out.Write(built.program.output);
    const bool written = FinishOutput(out);
    const int verdict = RunVerdict(command.program, built.program);
    return written ? verdict : kNotRun;
}

std::optional<std::string> WriteTable(const Trace& trace, const std::string& path, const PdfWriter& writePdf) {
    const TraceFormat format = *TraceFormatOf(path);
    if (format != TraceFormat::Pdf) return WriteTraceTextFile(trace, path, format);
    if (!writePdf) return "PDF пишет только полная сборка программы, с окном";
    return writePdf(trace, path);
}

int TraceProgram(const Command& command, const PdfWriter& writePdf) {
    std::shared_ptr<const Trace> trace;
    Built built;
    if (command.program.empty()) {
        trace = RecordBuiltinTrace();
    } else {
        built = BuildFromFile(command);
        if (built.failure >= 0) return built.failure;
        trace = built.program.trace;
    }
    bool written = true;
    if (command.output.empty()) {
        FdSink out(STDOUT_FILENO);
        WriteTraceCsv(*trace, out);
        written = FinishOutput(out);
    } else if (const auto why = WriteTable(*trace, command.output, writePdf)) {
        Say("не удалось записать " + Quoted(command.output) + ": " + *why);
        written = false;
    }
    const int verdict = command.program.empty() ? kDone : RunVerdict(command.program, built.program);
    return written ? verdict : kNotRun;
}

// The translation on standard output; what it computes otherwise, one line each, on standard error.
int TranslateProgram(const Command& command) {
    const SourceFile file = ReadProgramFile(command.program);
    if (!file.Ok()) {
        Say(file.error);
        return kNotRun;
    }
    tree::RunOptions options;
    if (const auto why = ReadInput(options.input)) {
        Say(*why);
        return kNotRun;
    }
    tree::Language target = tree::Language::Pascal;
    translate::LanguageOfWord(command.language, target);
    const tree::Language source = LanguageOfPath(command.program).value_or(tree::Language::Pascal);
    const translate::Comparison comparison = translate::Compare(file.text, source, target, options);
    if (!comparison.Ok()) {
        for (const auto& d : comparison.errors) Report(command.program, d);
        return kNotRun;
    }
    FdSink out(STDOUT_FILENO);
    if (comparison.translation.Ok()) out.Write(comparison.translation.Text());
    const bool written = FinishOutput(out);
    if (!comparison.Equivalent()) {
        FdSink err(STDERR_FILENO);
        err.Write(comparison.translation.Ok() ? "Перевод выполняется иначе, чем программа:\n" : "Перевод не получился:\n");
        err.Write(translate::DifferenceLines(comparison));
        err.Flush();
    }
    if (!written) return kNotRun;
    return comparison.Equivalent() ? kDone : kTranslationDiffers;
}

// --runs' list: written in the argument, or read from a file (@FILE) or standard input (@-) like a program's text.
std::optional<std::string> ReadRunsList(const std::string& given, std::string& text) {
    if (!given.starts_with('@')) {
        text = given;
        return std::nullopt;
    }
    if (given == "@-") {
        std::string bytes;
        if (const auto why = ReadInput(bytes)) return why;
        const SourceFile decoded = DecodeProgramText(std::move(bytes), "стандартный ввод");
        if (!decoded.Ok()) return decoded.error;
        text = decoded.text;
        return std::nullopt;
    }
    const SourceFile file = ReadProgramFile(given.substr(1));
    if (!file.Ok()) return file.error;
    text = file.text;
    return std::nullopt;
}

struct ParameterValues {
    std::string name;
    std::vector<std::int64_t> values;
};

// "A=0..20", "A=1; 5; 9": the name and its values, or why not.
std::optional<std::string> ParseParameter(const std::string& given, ParameterValues& parameter) {
    const auto equals = given.find('=');
    const std::string example = "; нужно ИМЯ=ЗНАЧЕНИЯ, например A=0..20";
    if (equals == std::string::npos || equals == 0) return "--param " + Quoted(given) + example;
    parameter.name = given.substr(0, equals);
    const InputList list = ParseInputList(given.substr(equals + 1));
    if (!list.Ok()) return "--param: значения " + Quoted(given.substr(equals + 1)) + ": " + list.error->Text();
    for (const RunInput& run : list.runs) {
        std::int64_t value = 0;
        if (run.numbers.size() != 1 || !ToValue(run.numbers.front(), value))
            return "--param: у параметра по одному целому значению на запуск" + example;
        parameter.values.push_back(value);
    }
    return std::nullopt;
}

int RunMany(const Command& command) {
    std::string listText;
    if (const auto why = ReadRunsList(command.runs, listText)) {
        Say("список запусков: " + *why);
        return kNotRun;
    }
    std::vector<RunInput> inputs;
    if (!(listText.find_first_not_of(" \t\n") == std::string::npos && !command.parameter.empty())) {
        const InputList list = ParseInputList(listText);
        if (!list.Ok()) {
            Say("список запусков: " + list.error->Text());
            return kRunFailed;
        }
        inputs = list.runs;
    }
    ParameterValues parameter;
    if (!command.parameter.empty()) {
        if (const auto why = ParseParameter(command.parameter, parameter)) {
            Say(*why);
            return kRunFailed;
        }
    }
    const SourceFile file = ReadProgramFile(command.program);
    if (!file.Ok()) {
        Say(file.error);
        return kNotRun;
    }
    RunsProgram program(file.text, LanguageOfPath(command.program).value_or(tree::Language::Pascal));
    if (!program.Ok()) {
        for (const auto& d : program.Compiled().Errors()) Report(command.program, d);
        return kNotRun;
    }
    std::vector<RunRow> rows;
    if (parameter.name.empty()) {
        rows = RunAll(program, inputs);
    } else {
        if (const auto why = program.FindParameter(parameter.name)) {
            Say(command.program + ": " + *why);
            return kRunFailed;
        }
        for (std::int64_t value : parameter.values) {
            std::vector<RunRow> some = RunAll(program, inputs.empty() ? std::vector<RunInput>{RunInput{}} : inputs, value);
            rows.insert(rows.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
        }
    }
    if (command.output.empty()) {
        FdSink out(STDOUT_FILENO);
        WriteRunsText(program, rows, out);
        return FinishOutput(out) ? kDone : kNotRun;
    }
    std::string why;
    if (const auto csv = SafeFile::Open(command.output, why)) {
        WriteRunsCsv(program, rows, csv->Sink());
        const auto failed = csv->Commit();
        if (!failed) return kDone;
        why = *failed;
    }
    Say("не удалось записать " + Quoted(command.output) + ": " + why);
    return kNotRun;
}

int Help() {
    FdSink out(STDOUT_FILENO);
    out.Write(Usage());
    return FinishOutput(out) ? kDone : kNotRun;
}

}  // namespace

void GuardStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", O_RDONLY);  // takes the lowest free number: this one
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

int UsageError(const std::string& message) {
    Say(message);
    FdSink err(STDERR_FILENO);
    err.Write(Usage());
    return kRunFailed;
}

int Execute(const Command& command, const PdfWriter& writePdf) {
    switch (command.mode) {
    case Mode::Run: return RunProgram(command);
    case Mode::Trace: return TraceProgram(command, writePdf);
    case Mode::Runs: return RunMany(command);
    case Mode::Help: return Help();
    case Mode::Translate: return TranslateProgram(command);
    case Mode::Window: break;
    }
    return UsageError("окно этой сборкой не открывается");
}

}  // namespace cli
