// A file replaced whole or not at all: the bytes go to a temporary file beside it that is renamed over it only
// when everything was written and synced. No GUI toolkit.
//
// The temporary file has no name at all where the file system allows (O_TMPFILE: ext4, xfs, btrfs, tmpfs), so no
// signal, crash or power loss can leave it behind. Elsewhere (FUSE mounts such as USB sticks, NFS, vfat) it is
// named "FILE.XXXXXX", and SIGINT, SIGTERM and SIGHUP remove it before the process ends as the signal says.
#pragma once

#include "output_sink.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class SafeFile {
public:
    struct Options {
        bool unnamedTemporary = true;  // false: always a named temporary file (tests of that path)
    };
    // Prepares to replace path; refuses a path that exists and is not a regular file (a FIFO, a device, a
    // folder, a socket), and says why in Russian. Symbolic links are followed: the file they lead to is replaced.
    static std::unique_ptr<SafeFile> Open(const std::string& path, std::string& why, Options options);
    static std::unique_ptr<SafeFile> Open(const std::string& path, std::string& why) { return Open(path, why, {}); }
    ~SafeFile();  // without Commit the temporary file goes and the old file stays as it was
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    OutputSink& Sink() { return *sink_; }
    // Writes out the buffer, syncs, and puts the file in place. Returns why not (the old file is untouched then).
    std::optional<std::string> Commit();
    // Drops everything written; the old file stays.
    void Cancel();
    // The temporary file's name, empty while it has none.
    const std::string& TemporaryName() const { return tempName_; }

private:
    SafeFile() = default;
    std::string target_;
    std::string tempName_;
    int fd_ = -1;
    bool targetExists_ = false;
    std::unique_ptr<FdSink> sink_;
};

// Writes bytes to path through a SafeFile: the whole file or, with why it could not in Russian, nothing.
std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes);

// "это именованный канал", "это устройство", ...: what a path is when it exists and is not a regular file;
// nothing for a regular file or a path that does not exist.
std::optional<std::string> NotARegularFile(const std::string& path);
