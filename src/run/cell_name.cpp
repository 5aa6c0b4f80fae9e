// Reading a cell's name back: the variable, then one or two indexes in brackets.
#include "cell_name.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

std::optional<std::int32_t> Whole(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

int CellNamed(const MemoryLayout& layout, std::string_view name) {
    const auto open = name.find('[');
    if (open == std::string_view::npos) return layout.CellOf(name);
    if (!name.ends_with(']')) return -1;
    const std::string_view indexes = name.substr(open + 1, name.size() - open - 2);
    const auto comma = indexes.find(',');
    const auto index = Whole(indexes.substr(0, comma));
    const auto column = comma == std::string_view::npos ? std::optional<std::int32_t>(0) : Whole(indexes.substr(comma + 1));
    if (!index || !column) return -1;
    const int cell = layout.CellOf(name.substr(0, open), *index, *column);
    // "A[3]" of a grid, or "s[0]" of a scalar, names nothing.
    return cell >= 0 && layout.CellName(cell) == name ? cell : -1;
}
