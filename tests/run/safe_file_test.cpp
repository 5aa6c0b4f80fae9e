// Files replaced whole or not at all: what is refused, what is kept, and what a termination signal leaves behind.
#include "safe_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SafeFileTest : public testing::TestWithParam<bool> {  // the parameter: an unnamed temporary file allowed
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("arraydemo-safe-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    SafeFile::Options Options() const { return {GetParam()}; }
    fs::path dir_;
};

TEST_P(SafeFileTest, CommitReplacesTheFileAndKeepsItsPermissions) {
    const auto path = dir_ / "t.csv";
    std::ofstream(path) << "old";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string why;
    auto file = SafeFile::Open(path.string(), why, Options());
    ASSERT_TRUE(file) << why;
    file->Sink().Write("new");
    EXPECT_EQ(ReadAll(path), "old");  // nothing shows before the commit
    EXPECT_EQ(file->Commit(), std::nullopt);
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"t.csv"});
}

TEST_P(SafeFileTest, ANewFileAppearsOnlyOnCommit) {
    const auto path = dir_ / "new.html";
    std::string why;
    auto file = SafeFile::Open(path.string(), why, Options());
    ASSERT_TRUE(file) << why;
    file->Sink().Write("<html>");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(file->Commit(), std::nullopt);
    EXPECT_EQ(ReadAll(path), "<html>");
}

TEST_P(SafeFileTest, CancelOrDestructionKeepsTheOldFileAndLeavesNothing) {
    const auto path = dir_ / "t.csv";
    std::ofstream(path) << "old";
    std::string why;
    {
        auto file = SafeFile::Open(path.string(), why, Options());
        ASSERT_TRUE(file);
        file->Sink().Write(std::string(1 << 20, 'x'));
        if (!GetParam()) {
            EXPECT_EQ(Names(dir_).size(), 2u);  // the named temporary file is really there
        }
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"t.csv"});
}

TEST_P(SafeFileTest, ASymbolicLinkIsFollowedAndStaysALink) {
    std::ofstream(dir_ / "real.csv") << "old";
    fs::create_symlink("real.csv", dir_ / "link.csv");
    std::string why;
    auto file = SafeFile::Open((dir_ / "link.csv").string(), why, Options());
    ASSERT_TRUE(file) << why;
    file->Sink().Write("new");
    EXPECT_EQ(file->Commit(), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.csv"));
    EXPECT_EQ(ReadAll(dir_ / "real.csv"), "new");
}

// A termination signal while the file is being written: the process ends as the signal says, the old file stays,
// and no temporary file is left, named or not.
TEST_P(SafeFileTest, ATerminationSignalLeavesNothingBehind) {
    const auto path = dir_ / "t.pdf";
    std::ofstream(path) << "old";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t child = ::fork();
        if (child == 0) {
            std::string why;
            auto file = SafeFile::Open(path.string(), why, Options());
            if (!file) ::_exit(3);
            file->Sink().Write(std::string(1 << 20, 'x'));
            file->Sink().Flush();
            ::raise(signal);
            ::_exit(4);  // not reached: the signal ends the process
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(ReadAll(path), "old");
        EXPECT_EQ(Names(dir_), std::vector<std::string>{"t.pdf"});
    }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, SafeFileTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Unnamed" : "Named"; });

struct NotAFile {
    const char* name;
    std::string path;
    const char* says;
};

// A FIFO, a device or a folder named like an export is refused at once and left as it is.
TEST(SafeFileRefuses, ThingsThatAreNotRegularFiles) {
    const fs::path dir = fs::temp_directory_path() / ("arraydemo-notfile-" + std::to_string(::getpid()));
    fs::create_directories(dir / "folder.csv");
    ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
    for (const NotAFile& c : {NotAFile{"fifo", (dir / "fifo.csv").string(), "именованный канал"},
                              NotAFile{"device", "/dev/null", "устройство"},
                              NotAFile{"folder", (dir / "folder.csv").string(), "папка"},
                              NotAFile{"missing folder", (dir / "none" / "t.csv").string(), "Такой папки нет"}}) {
        std::string why;
        EXPECT_FALSE(SafeFile::Open(c.path, why)) << c.name;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.csv"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::remove_all(dir);
}

}  // namespace
