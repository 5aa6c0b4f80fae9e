// What the "Заполни сам" tests share: the programs filled in, a clock moved by hand and a scripted pupil.
#pragma once

#include "attempt.h"
#include "build.h"
#include "builtin_trace.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Division and remainder of a negative number, a loop's variable read after the loop, an if, and a product
// that wraps around 64 bits.
inline constexpr std::string_view kSignsProgram = R"(program signs;
var x, q, r, i, s: integer;
begin
  x := -7;
  q := x div 2;
  r := x mod 2;
  for i := 1 to 4 do
    write(i * i, ' ');
  writeln;
  if x < 0 then
    s := i
  else
    s := 0;
  writeln(x * 1000000000 * 1000000000 * 10)
end.
)";

// An array filled, every other element rewritten from its neighbour, both ways of an if inside a loop, and a
// negative number divided in the output.
inline constexpr std::string_view kPairsProgram = R"(program pairs;
var i, k: integer;
  A: array[1..6] of integer;
begin
  for i := 1 to 6 do
    A[i] := i * i;
  k := 1;
  while k < 6 do
  begin
    A[k] := A[k + 1] - A[k];
    k := k + 2
  end;
  for i := 1 to 3 do
    if A[2 * i] mod 3 = 0 then
      A[2 * i] := A[2 * i] div 3
    else
      A[2 * i] := -A[2 * i];
  writeln(A[2] div 3)
end.
)";

inline std::shared_ptr<const Trace> PascalTrace(std::string_view source) {
    BuiltProgram built = BuildProgram(source);
    if (!built.Ok()) throw std::runtime_error(built.FirstError());
    return built.trace;
}

// A run recorded by hand as a language whose loop over a range leaves the variable at its last value writes it:
//   1 s = 0 / 2 big = 2 ** 70 / 3 for i in range(3): / 4     s = s + i / 5 ok = s > 2 / 6 print(s, ok)
// Step 9 is the loop's last check: it writes nothing.
inline std::shared_ptr<const Trace> RangeLoopTrace() {
    MemoryLayout layout;
    for (const char* name : {"s", "big", "i", "ok"}) layout.AddScalar(name);
    layout.SetWords(kPythonWords);
    TraceBuilder builder({"s = 0", "big = 2 ** 70", "for i in range(3):", "    s = s + i", "ok = s > 2", "print(s, ok)"},
                         layout);
    const int s = 0, big = 1, i = 2, ok = 3;
    const auto step = [&](int line, std::vector<StepRecord::Write> writes, std::vector<int> reads, std::string printed = {}) {
        StepRecord r;
        r.line = line;
        if (line == 3 || line == 4) r.block = {3, 4};
        for (const auto& w : writes) r.marks.push_back({w.cell, Mark::Written});
        for (int c : reads) r.marks.push_back({c, Mark::Read});
        r.writes = std::move(writes);
        r.printed = std::move(printed);
        builder.Add(r);
    };
    step(1, {{s, CellValue::Int(0)}}, {});
    step(2, {{big, CellValue::Big("1180591620717411303424")}}, {});
    for (int v = 0; v < 3; ++v) {
        step(3, {{i, CellValue::Int(v)}}, {});
        step(4, {{s, CellValue::Int(v * (v + 1) / 2)}}, {i});
    }
    step(3, {}, {});
    step(5, {{ok, CellValue::Bool(true)}}, {s});
    step(6, {}, {s, ok}, "3 True\n");
    builder.EndRun();
    return builder.Finish();
}

// A clock the test moves; it starts on 1 May 2024, 10:00:00 UTC (the tests run in UTC).
class FakeClock final : public Clock {
public:
    std::chrono::steady_clock::time_point Now() const override { return steady; }
    std::chrono::system_clock::time_point Wall() const override { return wall; }
    void Advance(std::chrono::seconds s) {
        steady += s;
        wall += s;
    }
    std::chrono::steady_clock::time_point steady{};
    std::chrono::system_clock::time_point wall = std::chrono::system_clock::from_time_t(1714557600);
};

// Local time is UTC in these tests, so dates in files are the same on every machine.
inline void UseUtc() {
    setenv("TZ", "UTC", 1);
    tzset();
}

// What the pupil types, by step and cell name ("A[3]", "вывод", "строка"): the tries in order; after them, the
// right answer. A try "?" asks for the right value instead of typing.
using PupilScript = std::map<std::pair<int, std::string>, std::vector<std::string>>;

// Fills the attempt to its end as the script says; returns how many times the pupil pressed Enter.
inline int FillAsScripted(Attempt& attempt, const PupilScript& script) {
    std::map<std::pair<int, std::string>, std::size_t> used;
    const auto peek = [&](int step, const FillCell& cell) -> std::string {
        const auto key = std::make_pair(step, cell.name);
        const auto it = script.find(key);
        const std::size_t n = used[key];
        return it != script.end() && n < it->second.size() ? it->second[n] : cell.expected;
    };
    const auto take = [&](int step, const FillCell& cell) {
        std::string text = peek(step, cell);
        ++used[std::make_pair(step, cell.name)];
        return text;
    };
    int presses = 0;
    for (int guard = 0; attempt.State() == AttemptState::Filling; ++guard) {
        if (guard > 100000) throw std::logic_error("the attempt does not move on");
        const FillRow& row = *attempt.Current();
        if (row.LineOpen()) {
            attempt.AnswerLine(std::stoi(take(row.step, row.cells.front())));
            continue;
        }
        bool revealed = false;
        for (std::size_t i = 0; i < row.cells.size() && !revealed; ++i) {
            if (row.cells[i].Settled() || peek(row.step, row.cells[i]) != "?") continue;
            take(row.step, row.cells[i]);
            if (!attempt.Reveal(i)) throw std::logic_error("a scripted request to show a value was refused");
            revealed = true;
        }
        if (revealed) continue;
        std::vector<std::string> texts(row.cells.size());
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            if (!row.cells[i].Settled()) texts[i] = take(row.step, row.cells[i]);
        }
        ++presses;
        if (!attempt.Submit(texts).checked) throw std::logic_error("a scripted answer was not taken");
    }
    return presses;
}
