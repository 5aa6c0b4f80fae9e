// Why a cell holds its value: the steps that produced it, traced back from the last write to constants.
//
// Which variables the chain follows: array elements the writing step read (its Read marks) are followed
// back to the step that wrote them, since their values are what a pupil predicts. Scalars are only named,
// with the value they had when the step ran ("при i = 4"): in these programs they are loop counters and
// indices, and following them would bury the array's story under "i := i + 1". A scalar is named when the
// step read it or its name appears in the step's line.
#pragma once

#include "trace.h"

#include <string>
#include <vector>

struct NamedValue {
    std::string name;
    CellValue value;
};

// One link of the chain: a cell's value and the step that wrote it.
struct Origin {
    int cell = 0;
    CellValue value;
    int step = 0;  // the step that wrote the value, 0 when no step did
    int line = 0;
    std::string statement;            // the step's line, without indentation and the closing ';'
    std::vector<NamedValue> scalars;  // values the statement used, only named
    std::vector<Origin> sources;      // array elements the statement read, each traced further back
    bool cut = false;                 // not traced further, to keep the explanation readable
    bool earlier = false;             // by the explained moment the cell holds another value: this one is an earlier one
};

// At most this many steps are traced for one cell; a program adding up a cell in a long loop would
// otherwise explain itself step by step for pages.
inline constexpr int kMaxExplainedSteps = 12;

// The chain for cell's value once step k is done (k = 0: before the run).
Origin Explain(const Trace& trace, int cell, int k);
// The chain for the value the cell has when the run is over.
Origin ExplainFinal(const Trace& trace, int cell);
// The last step of the run that did something: the end frame resets the cells and is not it.
int LastRealStep(const Trace& trace);

// A piece of the explanation's text; a piece naming a step links to it.
struct TextPiece {
    std::string text;
    int step = 0;  // 0: plain text
    friend bool operator==(const TextPiece&, const TextPiece&) = default;
};

// A short numbered chain, one step a line in the order the steps ran, each step a link:
//   A[6] = 10:
//   1. Шаг 14, строка 7: A[i] := 2 + i при i = 6 → A[6] = 8 (прежнее значение A[6])
//   2. Шаг 61, строка 13: A[i]:=A[10-i]-1 при i = 4 → A[4] = 7
//   3. Шаг 62, строка 14: A[10-i]:=A[i]+3 при i = 4 → A[6] = 10
// Lines end in "\n"; a step reached twice is told once.
std::vector<TextPiece> ExplanationPieces(const MemoryLayout& layout, const Origin& origin);
std::string PlainText(const std::vector<TextPiece>& pieces);
