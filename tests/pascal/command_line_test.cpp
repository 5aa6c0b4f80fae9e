// The window-free modes: exact output, traces as CSV, errors on standard error, exit codes.
#include "command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace {

class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("arraydemo-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Runs with standard output and error captured.
    int Call(std::vector<std::string> args, bool& handled) {
        args.insert(args.begin(), "array-demo");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        std::ostringstream out, err;
        auto* oldOut = std::cout.rdbuf(out.rdbuf());
        auto* oldErr = std::cerr.rdbuf(err.rdbuf());
        const int code = RunPascalCommandLine(static_cast<int>(argv.size()), argv.data(), handled);
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
        out_ = out.str();
        err_ = err.str();
        return code;
    }
    int Call(std::vector<std::string> args) {
        bool handled = false;
        const int code = Call(std::move(args), handled);
        EXPECT_TRUE(handled);
        return code;
    }

    std::filesystem::path dir_;
    std::string out_, err_;
};

TEST_F(CommandLine, RunPrintsExactlyTheProgramsOutput) {
    const auto file = Write("p.pas", "var i: integer;\nbegin\n  for i := 1 to 3 do write(i:2);\n  writeln;\n  write('Готово')\nend.\n");
    EXPECT_EQ(Call({"--run", file}), 0);
    EXPECT_EQ(out_, " 1 2 3\nГотово");
    EXPECT_EQ(err_, "");
}

TEST_F(CommandLine, CompileErrorsGoToStandardErrorWithFileLineColumn) {
    const auto file = Write("bad.pas", "var i: integer;\nbegin\n  i := k;\n  j := 1\nend.\n");
    EXPECT_EQ(Call({"--run", file}), 1);
    EXPECT_EQ(out_, "");
    EXPECT_EQ(err_, file + ":3:8: неизвестное имя «k»\n" + file + ":4:3: неизвестное имя «j»\n");
}

TEST_F(CommandLine, RuntimeErrorKeepsTheOutputAndExitsWithTwo) {
    const auto file = Write("rt.pas", "var i: integer;\n  A: array[1..2] of integer;\nbegin\n  write('ok');\n  i := 3;\n  A[i] := 1\nend.\n");
    EXPECT_EQ(Call({"--run", file}), 2);
    EXPECT_EQ(out_, "ok");
    EXPECT_EQ(err_, file + ":6:5: индекс 3 вне границ массива A[1..2]\n");
}

TEST_F(CommandLine, MissingFileIsOneLineAndExitOne) {
    EXPECT_EQ(Call({"--run", (dir_ / "none.pas").string()}), 1);
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1);
    EXPECT_EQ(Call({"--run", dir_.string()}), 1);  // a directory cannot be read as a program
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1);
}

TEST_F(CommandLine, TraceWritesOneCsvRowPerStep) {
    const auto file = Write("t.pas", "var k: integer;\n  B: array[-1..0] of integer;\nbegin\n  k := 5;\n  B[0] := k; write(k)\nend.\n");
    const auto csv = (dir_ / "t.csv").string();
    EXPECT_EQ(Call({"--trace", csv, file}), 0);
    std::ifstream in(csv, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "\xEF\xBB\xBF"
              "Шаг;Строка;Оператор;k;B[-1];B[0];Вывод\r\n"
              "1;4;\"k := 5;\";5;?!;?!;\r\n"
              "2;5;\"B[0] := k; write(k)\";5;?!;5;\r\n"
              "3;5;\"B[0] := k; write(k)\";5;?!;5;5\r\n"
              "4;;;?!;?!;?!;Программа закончена...\r\n");
    EXPECT_EQ(Call({"--trace", file}), 0);  // no OUT: standard output
    EXPECT_EQ(out_, text.str());
}

TEST_F(CommandLine, OtherArgumentsAreLeftToTheWindow) {
    bool handled = true;
    EXPECT_EQ(Call({}, handled), 0);
    EXPECT_FALSE(handled);
    EXPECT_EQ(Call({"--trace", "table.csv"}, handled), 0);
    EXPECT_FALSE(handled);
    EXPECT_EQ(Call({"-platform", "offscreen"}, handled), 0);
    EXPECT_FALSE(handled);
}

}  // namespace
