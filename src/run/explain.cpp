// Tracing a value back through the run's writes and reads, and wording the chain.
#include "explain.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The identifiers of a Pascal line, lower-cased; quoted text is skipped.
std::vector<std::string> Identifiers(std::string_view line) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '\'') {
            const auto close = line.find('\'', i + 1);
            i = close == std::string_view::npos ? line.size() : close + 1;
        } else if (std::isalpha(static_cast<unsigned char>(line[i])) != 0 || line[i] == '_') {
            std::size_t end = i;
            while (end < line.size() && IsWordChar(line[end])) ++end;
            words.push_back(Lower(line.substr(i, end - i)));
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(line[i])) != 0) {
            while (i < line.size() && IsWordChar(line[i])) ++i;  // a number, never a name
        } else {
            ++i;
        }
    }
    return words;
}

std::string Statement(std::string_view line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    std::string_view s = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    if (s.ends_with(';')) s.remove_suffix(1);
    return std::string(s);
}

class Tracer {
public:
    explicit Tracer(const Trace& trace) : trace_(trace) {}

    // The origin of the value cell holds after step k.
    Origin Follow(int cell, const CellValue& value, int k) {
        Origin o;
        o.cell = cell;
        o.value = value;
        o.step = trace_.LastWriteBefore(cell, k);
        if (o.step == 0) return o;
        o.line = trace_.LineAt(o.step);
        const auto& listing = trace_.Listing();
        if (o.line >= 1 && o.line <= static_cast<int>(listing.size()))
            o.statement = Statement(listing[static_cast<std::size_t>(o.line - 1)]);
        if (++traced_ > kMaxExplainedSteps) {
            o.cut = true;
            return o;
        }
        const std::vector<CellValue> before = trace_.ValuesAt(o.step - 1);
        NameScalars(o, before);
        for (const auto& m : trace_.MarksAt(o.step)) {
            if (m.mark != Mark::Read || !trace_.Layout().VariableOf(m.cell).IsArray()) continue;
            o.sources.push_back(Follow(m.cell, before[static_cast<std::size_t>(m.cell)], o.step - 1));
        }
        return o;
    }

private:
    void NameScalars(Origin& o, const std::vector<CellValue>& before) const {
        const auto marks = trace_.MarksAt(o.step);
        const auto writes = trace_.WritesAt(o.step);
        const std::vector<std::string> words = o.line == 0 ? std::vector<std::string>{}
                                                            : Identifiers(trace_.Listing()[static_cast<std::size_t>(o.line - 1)]);
        for (const Variable& v : trace_.Layout().Variables()) {
            if (v.IsArray()) continue;
            const bool read = std::any_of(marks.begin(), marks.end(),
                                          [&](const auto& m) { return m.cell == v.firstCell && m.mark == Mark::Read; });
            const bool written = std::any_of(writes.begin(), writes.end(), [&](const auto& w) { return w.cell == v.firstCell; });
            const bool named = std::find(words.begin(), words.end(), Lower(v.name)) != words.end();
            if (read || (named && !written)) o.scalars.push_back({v.name, before[static_cast<std::size_t>(v.firstCell)]});
        }
    }

    const Trace& trace_;
    int traced_ = 0;
};

std::string Unwritten(const std::string& name, const std::string& value) {
    return value + ": значение в " + name + " не записал ни один шаг";
}

// The chain's lines in the order the steps ran: what a step read comes before the step.
class ChainWriter {
public:
    ChainWriter(const MemoryLayout& layout, std::vector<TextPiece>& out) : layout_(layout), out_(out) {}

    void Write(const Origin& o) {
        for (const Origin& source : o.sources) Write(source);
        if (o.step != 0 && std::find(told_.begin(), told_.end(), o.step) != told_.end()) return;
        const std::string name = layout_.CellName(o.cell);
        const std::string value = name + " = " + layout_.Text(o.value);
        const std::string number = std::to_string(++lines_) + ". ";
        if (o.step == 0) {
            out_.push_back({number + Unwritten(name, value) + "\n", 0});
            return;
        }
        told_.push_back(o.step);
        out_.push_back({number, 0});
        out_.push_back({"Шаг " + std::to_string(o.step), o.step});
        std::string text = ", строка " + std::to_string(o.line) + ": " + o.statement;
        for (std::size_t i = 0; i < o.scalars.size(); ++i)
            text += (i == 0 ? " при " : ", ") + o.scalars[i].name + " = " + layout_.Text(o.scalars[i].value);
        text += " → " + value;
        if (o.earlier) text += " (прежнее значение " + name + ")";
        if (o.cut) text += "; более ранние шаги не показаны";
        out_.push_back({text + "\n", 0});
    }

private:
    const MemoryLayout& layout_;
    std::vector<TextPiece>& out_;
    std::vector<int> told_;
    int lines_ = 0;
};

// Marks every link whose value the cell no longer holds at the explained moment k.
void MarkEarlier(Origin& o, const Trace& trace, int k) {
    o.earlier = o.step != 0 && !(trace.ValueAt(o.cell, k) == o.value);
    for (Origin& source : o.sources) MarkEarlier(source, trace, k);
}

// Neighbouring plain pieces joined, so a view gets one run of text between links.
std::vector<TextPiece> Merged(const std::vector<TextPiece>& pieces) {
    std::vector<TextPiece> out;
    for (const TextPiece& p : pieces) {
        if (!out.empty() && out.back().step == 0 && p.step == 0) {
            out.back().text += p.text;
        } else {
            out.push_back(p);
        }
    }
    return out;
}

}  // namespace

int LastRealStep(const Trace& trace) {
    const int n = trace.StepCount();
    return n > 0 && trace.KindAt(n) == FrameKind::Ended ? n - 1 : n;
}

Origin Explain(const Trace& trace, int cell, int k) {
    Origin origin = Tracer(trace).Follow(cell, trace.ValueAt(cell, k), k);
    MarkEarlier(origin, trace, k);
    return origin;
}

Origin ExplainFinal(const Trace& trace, int cell) { return Explain(trace, cell, LastRealStep(trace)); }

std::vector<TextPiece> ExplanationPieces(const MemoryLayout& layout, const Origin& origin) {
    const std::string value = layout.CellName(origin.cell) + " = " + layout.Text(origin.value);
    if (origin.step == 0) return {{Unwritten(layout.CellName(origin.cell), value), 0}};
    std::vector<TextPiece> out{{value + ":\n", 0}};
    ChainWriter(layout, out).Write(origin);
    out.back().text.pop_back();  // no line break after the last line
    return Merged(out);
}

std::string PlainText(const std::vector<TextPiece>& pieces) {
    std::string text;
    for (const TextPiece& p : pieces) text += p.text;
    return text;
}
