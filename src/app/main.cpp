// array-demo: the command line. The modes that draw nothing run here without loading Qt, so they start like a
// small C++ program; the window and PDF tables are the Qt program's, which this process becomes (same process,
// same arguments) only for them.
#include "command_line.h"
#include "commands.h"

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string Directory(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Beside this program in a build tree; in the installed tree where the build put it.
std::string WindowProgram() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string dir = n > 0 ? Directory(std::string(self, static_cast<std::size_t>(n))) : ".";
    const std::string beside = dir + "/array-demo-window";
    if (::access(beside.c_str(), X_OK) == 0) return beside;
    return dir + "/" ARRAYDEMO_WINDOW_PROGRAM;
}

int BecomeWindowProgram(char** argv) {
    const std::string program = WindowProgram();
    ::execv(program.c_str(), argv);
    const int error = errno;
    std::string line = "array-demo: не удалось запустить часть программы с окном " + program + ": ";
    line += error == ENOENT ? "её нет (программа собрана без окна или установлена не полностью)" : "код ошибки " + std::to_string(error);
    line += '\n';
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    return cli::kNotRun;
}

}  // namespace

int main(int argc, char* argv[]) {
    cli::GuardStandardStreams();
    const cli::Parsed parsed = cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Ok()) return cli::UsageError(parsed.error);
    if (cli::NeedsQt(parsed.command)) return BecomeWindowProgram(argv);
    return cli::Execute(parsed.command);
}
