// The step limit's message, shared by every language's runner.
#include "run.h"

namespace tree {

std::string StepLimitMessage(int limit) {
    std::string digits = std::to_string(limit);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    const int tens = limit % 100;
    const int ones = limit % 10;
    const char* noun = (tens >= 11 && tens <= 14) ? "шагов" : ones == 1 ? "шаг" : (ones >= 2 && ones <= 4) ? "шага" : "шагов";
    return "программа не закончилась за " + grouped + " " + noun;
}

}  // namespace tree
