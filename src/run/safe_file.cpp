// Replacing a file atomically, refusing non-files, and removing named temporary files on termination signals.
#include "safe_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Named temporary files that a termination signal must remove. Plain arrays and atomics: the handler may only
// call async-signal-safe functions.
constexpr std::size_t kSlots = 8;
std::array<char[PATH_MAX], kSlots> gTempPaths;
std::array<std::atomic<bool>, kSlots> gTempUsed{};
constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, 3> gPrevious;
std::atomic<int> gRegistered{0};

void OnTerminationSignal(int signal) {
    for (std::size_t i = 0; i < kSlots; ++i)
        if (gTempUsed[i].load(std::memory_order_acquire)) ::unlink(gTempPaths[i]);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (kSignals[i] != signal) continue;
        const struct sigaction& before = gPrevious[i];
        if (before.sa_handler == SIG_IGN) return;
        if (before.sa_handler == SIG_DFL || (before.sa_flags & SA_SIGINFO) != 0) {
            ::sigaction(signal, &before, nullptr);
            ::raise(signal);  // delivered with the old action once this handler returns
            return;
        }
        before.sa_handler(signal);
    }
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
}

void RestoreHandlers() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
}

// Blocks the termination signals for a scope, so that a name and its registration come and go together.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kSignals) sigaddset(&set, s);
        ::pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

// Call with the signals held.
bool Register(const std::string& path) {
    if (path.size() >= PATH_MAX) return false;
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (gTempUsed[i].load(std::memory_order_acquire)) continue;
        std::memcpy(gTempPaths[i], path.c_str(), path.size() + 1);
        gTempUsed[i].store(true, std::memory_order_release);
        if (gRegistered.fetch_add(1) == 0) InstallHandlers();
        return true;
    }
    return false;
}

void Unregister(const std::string& path) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (!gTempUsed[i].load(std::memory_order_acquire) || path != gTempPaths[i]) continue;
        gTempUsed[i].store(false, std::memory_order_release);
        if (gRegistered.fetch_sub(1) == 1) RestoreHandlers();
        return;
    }
}

std::string RandomSuffix() {
    static std::mt19937_64 random{std::random_device{}()};
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i) suffix += kLetters[random() % (sizeof kLetters - 1)];
    return suffix;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a new file under a fresh random name beside target; -1 with errno on failure.
int CreateNamed(const std::string& target, std::string& name, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + RandomSuffix();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::optional<std::string> NotARegularFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISDIR(info.st_mode)) return "это папка, а не файл";
    if (S_ISFIFO(info.st_mode)) return "это именованный канал (FIFO), а не файл";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "это устройство, а не файл";
    if (S_ISSOCK(info.st_mode)) return "это сокет, а не файл";
    return "это не обычный файл";
}

std::unique_ptr<SafeFile> SafeFile::Open(const std::string& path, std::string& why, Options options) {
    std::unique_ptr<SafeFile> file(new SafeFile);
    file->target_ = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            why = errno == ENOENT ? "символическая ссылка ведёт к несуществующему файлу" : FileErrorText(errno);
            return nullptr;
        }
        file->target_ = resolved;
    }
    mode_t mode = 0666;  // the umask applies
    if (::stat(file->target_.c_str(), &info) == 0) {
        if (auto what = NotARegularFile(file->target_)) {
            why = *what;
            return nullptr;
        }
        file->targetExists_ = true;
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        why = FileErrorText(errno);
        return nullptr;
    }
    const std::string directory = DirectoryOf(file->target_);
    if (options.unnamedTemporary) file->fd_ = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (file->fd_ < 0) {
        const SignalsHeld held;
        file->fd_ = CreateNamed(file->target_, file->tempName_, mode);
        if (file->fd_ >= 0 && !Register(file->tempName_)) {
            ::close(file->fd_);
            ::unlink(file->tempName_.c_str());
            file->fd_ = -1;
            errno = EMFILE;
        }
        if (file->fd_ < 0) {
            why = FileErrorText(errno);
            file->tempName_.clear();
            return nullptr;
        }
    }
    if (file->targetExists_) ::fchmod(file->fd_, mode);  // the new file keeps the old one's permissions
    file->sink_ = std::make_unique<FdSink>(file->fd_);
    return file;
}

SafeFile::~SafeFile() { Cancel(); }

void SafeFile::Cancel() {
    if (fd_ < 0) return;
    sink_.reset();  // its flush goes to the file about to be dropped
    ::close(fd_);
    fd_ = -1;
    if (!tempName_.empty()) {
        const SignalsHeld held;
        ::unlink(tempName_.c_str());
        Unregister(tempName_);
        tempName_.clear();
    }
}

std::optional<std::string> SafeFile::Commit() {
    if (fd_ < 0) return FileErrorText(EBADF);
    int error = sink_->Flush() ? 0 : sink_->Error();
    if (error == 0 && ::fdatasync(fd_) != 0) error = errno;
    if (error != 0) {
        Cancel();
        return FileErrorText(error);
    }
    if (tempName_.empty()) {
        // An unnamed file gets a name only now: the final one when it is new, else a temporary one renamed over it.
        const SignalsHeld held;
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        auto link = [&](const std::string& name) {
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
            if (errno == ENOENT && ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
            return errno;
        };
        error = targetExists_ ? EEXIST : link(target_);
        if (error == EEXIST) {
            std::string name;
            for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
                name = target_ + RandomSuffix();
                error = link(name);
            }
            if (error == 0 && ::rename(name.c_str(), target_.c_str()) != 0) {
                error = errno;
                ::unlink(name.c_str());
            }
        }
        sink_.reset();
        if (::close(fd_) != 0 && error == 0) error = errno;
        fd_ = -1;
        return error == 0 ? std::nullopt : std::optional(FileErrorText(error));
    }
    sink_.reset();
    if (::close(fd_) != 0) error = errno;
    fd_ = -1;
    const SignalsHeld held;
    if (error == 0 && ::rename(tempName_.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(tempName_.c_str());
    Unregister(tempName_);
    tempName_.clear();
    return error == 0 ? std::nullopt : std::optional(FileErrorText(error));
}

std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes) {
    std::string why;
    const auto file = SafeFile::Open(path, why);
    if (file == nullptr) return why;
    file->Sink().Write(bytes);
    return file->Commit();
}
