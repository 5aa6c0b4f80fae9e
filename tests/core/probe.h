// Test access to the form's private steps and display operations, plus small helpers.
#pragma once

#include "demo_form.h"
#include "snapshot.h"

#include <sstream>
#include <string>
#include <vector>

class TForm1Probe {
public:
    explicit TForm1Probe(TForm1& form) : form_(form) {}
    void Step() { form_.ExecuteNextStep(); }
    void SetNextStep(std::int32_t label) { form_.NextStep = label; }
    void SetAuto(bool on) { form_.Auto = on; }
    void HighlightLine(int line) { form_.HighlightLine(line); }
    void MarkCodeBlock(LineSet lines) { form_.MarkCodeBlock(lines); }
    void MarkCell(TControl& cell, int mark) { form_.MarkCell(cell, mark); }

private:
    TForm1& form_;
};

// Presses the buttons and delivers ticks named by letters: S Start, N Next, X Stop, A Auto, P Pause, T tick.
inline void Play(TForm1& form, const std::string& events) {
    for (char e : events) {
        switch (e) {
        case 'S': form.bbStart->Click(); break;
        case 'N': form.bbNext->Click(); break;
        case 'X': form.bbStop->Click(); break;
        case 'A': form.bbAuto->Click(); break;
        case 'P': form.bbPauseAuto->Click(); break;
        case 'T': form.Timer1->Tick(); break;
        default: throw std::invalid_argument("unknown event letter");
        }
    }
}

inline std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

inline std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

inline const std::string kFirstRow = "  2  3  4  5  6  7  8  9 10 11 12";
inline const std::string kSecondRow = " 11 10  9  8  7  7 10 11 12 13 14";
