// What the tests share: playing events on a form by letters, the printed rows, and the labels of a whole run.
#pragma once

#include "demo_form.h"
#include "snapshot.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Moves the timeline to step k, as the user drags it.
inline void SeekTo(DemonstrationForm& form, int k) { form.tbTimeline->MoveTo(k); }

// Presses the buttons, delivers ticks and moves the timeline, named by letters:
// S Start, N Next, X Stop, A Auto, P Pause, T tick, B Back, H the first step, E the last step before the end.
inline void Play(DemonstrationForm& form, const std::string& events) {
    for (char e : events) {
        switch (e) {
        case 'S': form.bbStart->Click(); break;
        case 'N': form.bbNext->Click(); break;
        case 'X': form.bbStop->Click(); break;
        case 'A': form.bbAuto->Click(); break;
        case 'P': form.bbPauseAuto->Click(); break;
        case 'T': form.Timer1->Tick(); break;
        case 'B': form.bbBack->Click(); break;
        case 'H': SeekTo(form, 1); break;
        case 'E': SeekTo(form, form.GetPlayer().StepCount() - 1); break;
        default: throw std::invalid_argument("unknown event letter");
        }
    }
}

// A program shown under a title with a question's text that asks for everything, as an opened file's does.
inline ProgramDescription Described(std::string title, std::string question = "q") {
    ProgramDescription program;
    program.title = std::move(title);
    program.question.text = std::move(question);
    return program;
}

inline std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Start, then k-1 clicks on Next: the way to step k without the timeline.
inline void PlayTo(DemonstrationForm& form, int k) { Play(form, "S" + Repeat('N', k - 1)); }

inline std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

inline const std::string kFirstRow = "  2  3  4  5  6  7  8  9 10 11 12";
inline const std::string kSecondRow = " 11 10  9  8  7  7 10 11 12 13 14";
inline constexpr int kRunSteps = 87;

// The labels of a whole run in the order the steps are performed.
inline std::vector<std::int32_t> RunOrder() {
    std::vector<std::int32_t> order{0};
    for (int i = 0; i <= 10; ++i) order.insert(order.end(), {10, 20});
    order.push_back(30);
    for (int i = 0; i <= 10; ++i) order.insert(order.end(), {40, 50});
    order.insert(order.end(), {60, 70});
    for (int i = 0; i <= 4; ++i) order.insert(order.end(), {80, 85, 90});
    order.push_back(100);
    for (int i = 0; i <= 10; ++i) order.insert(order.end(), {110, 120});
    order.push_back(170);
    return order;
}
