// Runs a checked program step by step as CPython runs it. A first run learns the memory layout (names in order of
// first assignment, each list's longest length); the second records every step against that layout.
#include "integer.h"
#include "python.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace python {
namespace {

constexpr int kMaxListLength = kMaxCells;
// An index or a repeat count that does not fit 64 bits, as CPython reports it.
constexpr const char* kIndexOverflow = "OverflowError: число слишком велико для индекса списка";

struct Fault {
    Pos pos;
    std::string message;
};
struct OutOfSteps {};

// An int or a bool (bool is an int that prints as True or False).
struct Scalar {
    Integer i;
    bool boolean = false;
};

struct ListObject {
    std::vector<Scalar> items;
    std::vector<int> names;  // the symbols bound to this list now
};

struct Value {
    Scalar s;
    std::shared_ptr<ListObject> list;
};

Value Of(Integer i) { return {{std::move(i), false}, nullptr}; }
Value OfBool(bool b) { return {{Integer(b ? 1 : 0), true}, nullptr}; }

bool Truthy(const Value& v) { return v.list ? !v.list->items.empty() : !v.s.i.IsZero(); }

std::string Text(const Scalar& s) { return s.boolean ? (s.i.IsZero() ? "False" : "True") : s.i.ToString(); }

// Python's whitespace for str.split() and int(): ASCII spaces, the separators \x1c-\x1f and Unicode spaces.
std::size_t SpaceLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b >= 0x09 && b <= 0x0D) || (b >= 0x1C && b <= 0x20)) return 1;
    static const std::string_view kWide[] = {"\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\xA8", "\xE2\x80\xA9",
                                             "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (std::string_view w : kWide)
        if (s.substr(i, w.size()) == w) return w.size();
    if (s.substr(i, 2) == "\xE2\x80" && i + 2 < s.size() && static_cast<unsigned char>(s[i + 2]) >= 0x80 &&
        static_cast<unsigned char>(s[i + 2]) <= 0x8A)
        return 3;
    return 0;
}

std::vector<std::string_view> SplitWords(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        if (std::size_t n = SpaceLength(s, i)) {
            i += n;
            continue;
        }
        const std::size_t from = i;
        while (i < s.size() && SpaceLength(s, i) == 0) ++i;
        words.push_back(s.substr(from, i - from));
    }
    return words;
}

std::string_view Strip(std::string_view s) {
    std::size_t from = 0;
    while (from < s.size())
        if (std::size_t n = SpaceLength(s, from)) from += n; else break;
    std::size_t to = s.size();
    while (to > from) {
        std::size_t k = to - 1;
        while (k > from && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
        if (SpaceLength(s, k) != to - k) break;
        to = k;
    }
    return s.substr(from, to - from);
}

// Python's repr of a str, for ValueError's message: 'text' with quotes and escapes as CPython writes them.
std::string Repr(std::string_view s) {
    const bool single = s.find('\'') == std::string_view::npos || s.find('"') != std::string_view::npos;
    const char quote = single ? '\'' : '"';
    std::string out(1, quote);
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == quote || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (b < 0x20 || b == 0x7F) {
            static const char* kHex = "0123456789abcdef";
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    out += quote;
    return out;
}

class Machine {
public:
    // Without a layout the run only learns memory; with one it records the trace.
    Machine(const Compilation& c, const RunOptions& options, const MemoryLayout* layout)
        : program_(*c.program), limit_(options.stepLimit), input_(options.input), recording_(layout != nullptr),
          vars_(program_.symbols.size()), assigned_(program_.symbols.size(), false),
          longest_(program_.symbols.size(), 0), firstCell_(program_.symbols.size(), -1) {
        blocks_.emplace_back();
        if (!layout) return;
        builder_.emplace(c.listing, *layout, c.initialBlock);
        for (std::size_t s = 0; s < program_.symbols.size(); ++s) {
            for (const ::Variable& v : layout->Variables())
                if (v.name == program_.symbols[s].name) firstCell_[s] = v.firstCell;
        }
        markAt_.assign(static_cast<std::size_t>(layout->CellCount()), -1);
        markSerial_.assign(static_cast<std::size_t>(layout->CellCount()), 0);
    }

    RunResult Run() {
        RunResult result;
        try {
            Block(program_.body);
            if (builder_) builder_->EndRun();
        } catch (const Fault& f) {
            EndWithMessage(f.message);
            result.end = RunEnd::RuntimeError;
            result.error = {f.pos, f.message};
        } catch (const OutOfSteps&) {
            const std::string message = StepLimitMessage(limit_);
            EndWithMessage(message);
            result.end = RunEnd::StepLimit;
            result.error = {{step_.line, 1}, message};
        }
        result.output = std::move(output_);
        if (builder_) result.trace = builder_->Finish();
        return result;
    }

    // What the first run learned: the layout to record the second against.
    MemoryLayout Layout() const {
        MemoryLayout layout;
        for (int s : order_) {
            const Symbol& sym = program_.symbols[static_cast<std::size_t>(s)];
            if (sym.kind == SymbolKind::List) {
                layout.AddList(sym.name, longest_[static_cast<std::size_t>(s)]);
            } else {
                layout.AddScalar(sym.name);
            }
        }
        layout.SetWords(kPythonWords);
        layout.SetCellsStartAbsent(true);
        return layout;
    }

private:
    enum class Flow { Normal, Break, Continue };

    // --- steps ----------------------------------------------------------------------------------

    void BeginStep(int line) {
        if (steps_ >= limit_) {
            step_.line = line;
            throw OutOfSteps{};
        }
        ++serial_;
        if (!recording_) return;
        step_.Clear();
        step_.line = line;
        step_.block = blocks_.back();
    }

    void EndStep() {
        if (builder_) builder_->Add(step_);
        ++steps_;
    }

    // The failing step ends the run with its message, apart from the output; what it did before failing stays.
    void EndWithMessage(const std::string& message) {
        if (!builder_) return;
        if (builder_->Ended()) return;
        step_.fault = true;
        if (step_.line == 0) step_.line = 1;
        if (step_.block != blocks_.back()) step_.block = blocks_.back();
        step_.message = message;
        builder_->Add(step_);
    }

    void Mark(int cell, Mark mark) {
        const auto c = static_cast<std::size_t>(cell);
        if (markSerial_[c] == serial_) {
            auto& m = step_.marks[static_cast<std::size_t>(markAt_[c])];
            if (mark == ::Mark::Written) m.mark = mark;
            return;
        }
        markSerial_[c] = serial_;
        markAt_[c] = static_cast<int>(step_.marks.size());
        step_.marks.push_back({cell, mark});
    }

    // Big integers' digits are what a long run keeps most of; counted the same in both runs.
    void CountDigits(const Scalar& s, Pos pos) {
        if (s.i.IsSmall()) return;
        digitBytes_ += mpz_sizeinbase(s.i.Big().get_mpz_t(), 10) + 64;
        if (digitBytes_ > kMaxBigDigitBytes)
            throw Fault{pos, "слишком много длинных чисел: ход программы не помещается в память"};
    }

    CellValue Cell(const Scalar& s) const {
        if (s.boolean) return CellValue::Bool(!s.i.IsZero());
        if (s.i.IsSmall()) return CellValue::Int(s.i.Small());
        return CellValue::Big(s.i.ToString());
    }

    void Write(int cell, CellValue value, bool mark) {
        step_.writes.push_back({cell, std::move(value)});
        if (mark) Mark(cell, ::Mark::Written);
    }

    void Print(std::string_view text, Pos pos) {
        if (output_.size() + text.size() > kMaxOutputBytes)
            throw Fault{pos, "программа печатает слишком много: больше " + std::to_string(kMaxOutputBytes >> 20) + " МБ"};
        output_ += text;
        if (recording_) step_.printed += text;
    }

    // --- memory ----------------------------------------------------------------------------------

    const std::string& NameOf(int symbol) const { return program_.symbols[static_cast<std::size_t>(symbol)].name; }

    void CountCells(int more, Pos pos) {
        cells_ += more;
        if (cells_ > kMaxCells)
            throw Fault{pos, "слишком много ячеек памяти: всех переменных и элементов списков вместе больше " +
                                 std::to_string(kMaxCells)};
    }

    void CheckLength(std::size_t length, Pos pos) {
        if (length > static_cast<std::size_t>(kMaxListLength))
            throw Fault{pos, "список длиннее " + std::to_string(kMaxListLength) + " элементов: такие списки не показываются"};
    }

    // A list's names have rows as long as the list ever gets while they name it.
    void Grown(const ListObject& list, Pos pos) {
        CheckLength(list.items.size(), pos);
        for (int s : list.names) {
            auto& longest = longest_[static_cast<std::size_t>(s)];
            const int length = static_cast<int>(list.items.size());
            if (length > longest) {
                CountCells(length - longest, pos);
                longest = length;
            }
        }
    }

    void Bind(int s, Value v, Pos pos) {
        const auto sym = static_cast<std::size_t>(s);
        Value& slot = vars_[sym];
        if (slot.list) {
            auto& names = slot.list->names;
            names.erase(std::find(names.begin(), names.end(), s));
        }
        if (!assigned_[sym]) {
            assigned_[sym] = true;
            order_.push_back(s);
            if (!v.list) CountCells(1, pos);
        }
        if (v.list) {
            v.list->names.push_back(s);
            Grown(*v.list, pos);
            for (const Scalar& item : v.list->items) CountDigits(item, pos);
        } else {
            CountDigits(v.s, pos);
        }
        slot = std::move(v);
        if (!recording_) return;
        const int first = firstCell_[sym];
        if (!slot.list) {
            Write(first, Cell(slot.s), true);
            return;
        }
        const auto& items = slot.list->items;
        for (int k = 0; k < longest_[sym]; ++k) {
            if (k < static_cast<int>(items.size())) {
                Write(first + k, Cell(items[static_cast<std::size_t>(k)]), true);
            } else {
                Write(first + k, CellValue::Absent(), false);
            }
        }
    }

    // Element k changed (or appeared, or vanished past the end): every name of the list shows it.
    void ElementWritten(const ListObject& list, std::size_t k, Pos pos) {
        for (int s : list.names) {
            if (k < list.items.size()) CountDigits(list.items[k], pos);
            if (!recording_) continue;
            const int cell = firstCell_[static_cast<std::size_t>(s)] + static_cast<int>(k);
            Write(cell, k < list.items.size() ? Cell(list.items[k]) : CellValue::Absent(), true);
        }
    }

    void ElementRead(const ListObject& list, std::size_t k, bool forIndex) {
        if (forIndex || !recording_) return;
        for (int s : list.names) Mark(firstCell_[static_cast<std::size_t>(s)] + static_cast<int>(k), ::Mark::Read);
    }

    void AllRead(const ListObject& list) {
        for (std::size_t k = 0; k < list.items.size(); ++k) ElementRead(list, k, false);
    }

    // "a " for a list with a name, "" for one without.
    std::string ListName(const ListObject& list, const Expr& e) const {
        if (e.kind == ExprKind::Name) return e.text + " ";
        return list.names.empty() ? std::string() : NameOf(list.names.front()) + " ";
    }

    std::string EmptyPop(const ListObject& list, const Expr& e) const {
        std::string name = ListName(list, e);
        if (!name.empty()) name = " " + name.substr(0, name.size() - 1);
        return "IndexError: pop из пустого списка" + name;
    }

    // A Python index (negative counts from the end) as a position in the list, or IndexError.
    std::size_t Position(const ListObject& list, const Expr& listExpr, const Scalar& index, Pos pos, const char* what = "") {
        const auto n = static_cast<std::int64_t>(list.items.size());
        const std::optional<std::int64_t> i = index.i.ToInt64();
        if (i && *i >= -n && *i < n) return static_cast<std::size_t>(*i < 0 ? *i + n : *i);
        throw Fault{pos, "IndexError: индекс " + index.i.ToString() + " вне списка " + ListName(list, listExpr) + "длины " +
                             std::to_string(n) + what};
    }

    // --- expressions ------------------------------------------------------------------------------

    const Value& NameValue(const Expr& e) {
        const auto sym = static_cast<std::size_t>(e.symbol);
        if (e.symbol < 0 || !assigned_[sym]) throw Fault{e.pos, "NameError: имя " + e.text + " не определено"};
        return vars_[sym];
    }

    Scalar Number(const Expr& e) {
        if (e.text.empty()) return {Integer(e.value), false};
        auto it = literals_.find(&e);
        if (it == literals_.end()) it = literals_.emplace(&e, *Integer::FromDecimal(e.text)).first;
        return {it->second, false};
    }

    Scalar EvalScalar(const Expr& e, bool forIndex) { return Eval(e, forIndex).s; }

    Value Eval(const Expr& e, bool forIndex) {
        switch (e.kind) {
        case ExprKind::Number: return {Number(e), nullptr};
        case ExprKind::Boolean: return OfBool(e.value != 0);
        case ExprKind::Name: {
            const Value& v = NameValue(e);
            if (!v.list && !forIndex && recording_) Mark(firstCell_[static_cast<std::size_t>(e.symbol)], ::Mark::Read);
            return v;
        }
        case ExprKind::Index: {
            const Value list = Eval(*e.left, forIndex);
            const Scalar index = EvalScalar(*e.right, true);
            const std::size_t k = Position(*list.list, *e.left, index, e.pos);
            ElementRead(*list.list, k, forIndex);
            return {list.list->items[k], nullptr};
        }
        case ExprKind::Unary: {
            if (e.op == Op::Not) return OfBool(!Truthy(Eval(*e.left, forIndex)));
            const Scalar v = EvalScalar(*e.left, forIndex);
            return Of(e.op == Op::Neg ? Arithmetic([&] { return Neg(v.i); }, e.pos) : v.i);
        }
        case ExprKind::Binary: return Binary(e, forIndex);
        case ExprKind::Compare: return Compare(e, forIndex);
        case ExprKind::Call: return Call(e, forIndex);
        case ExprKind::ListLiteral: {
            auto list = std::make_shared<ListObject>();
            for (const auto& a : e.args) list->items.push_back(EvalScalar(*a, forIndex));
            CheckLength(list->items.size(), e.pos);
            return {{}, std::move(list)};
        }
        case ExprKind::String: break;
        }
        throw std::logic_error("the checker let through an expression the runner cannot evaluate");
    }

    template <typename F>
    Integer Arithmetic(F f, Pos pos) {
        try {
            return f();
        } catch (const IntegerTooLong&) {
            throw Fault{pos, "число длиннее " + std::to_string(kMaxDigits) + " цифр: такие числа не поддерживаются"};
        }
    }

    Value Binary(const Expr& e, bool forIndex) {
        if (e.op == Op::AndThen || e.op == Op::OrElse) {
            Value l = Eval(*e.left, forIndex);
            if (e.op == Op::AndThen ? !Truthy(l) : Truthy(l)) return l;
            return Eval(*e.right, forIndex);
        }
        const Value l = Eval(*e.left, forIndex);
        const Value r = Eval(*e.right, forIndex);
        if (e.op == Op::Repeat) return Repeat(l.list ? l : r, l.list ? r.s : l.s, forIndex, e.pos);
        const Integer& a = l.s.i;
        const Integer& b = r.s.i;
        switch (e.op) {
        case Op::Add: return Of(Arithmetic([&] { return Add(a, b); }, e.pos));
        case Op::Sub: return Of(Arithmetic([&] { return Sub(a, b); }, e.pos));
        case Op::Mul: return Of(Arithmetic([&] { return Mul(a, b); }, e.pos));
        case Op::FloorDiv:
        case Op::FloorMod:
            if (b.IsZero()) throw Fault{e.pos, "ZeroDivisionError: деление на ноль"};
            return Of(Arithmetic([&] { return e.op == Op::FloorDiv ? FloorDiv(a, b) : FloorMod(a, b); }, e.pos));
        case Op::Pow:
            if (b.Sign() < 0) {
                if (a.IsZero()) throw Fault{e.pos, "ZeroDivisionError: ноль нельзя возводить в отрицательную степень"};
                throw Fault{e.pos, "отрицательная степень даёт дробное число, а дробные числа не поддерживаются"};
            }
            return Of(Arithmetic([&] { return Pow(a, b); }, e.pos));
        default: break;
        }
        throw std::logic_error("an operator the runner does not know");
    }

    Value Repeat(const Value& list, const Scalar& count, bool forIndex, Pos pos) {
        // A count beyond 64 bits cannot be an index-sized integer, whatever the list: CPython says so first.
        if (!count.i.ToInt64()) throw Fault{pos, kIndexOverflow};
        auto result = std::make_shared<ListObject>();
        const std::size_t n = list.list->items.size();
        if (count.i.Sign() > 0 && n > 0) {
            const std::optional<std::int64_t> times = count.i.ToInt64();
            if (!times || *times > kMaxListLength) CheckLength(static_cast<std::size_t>(kMaxListLength) + 1, pos);
            CheckLength(n * static_cast<std::size_t>(*times), pos);
            if (!forIndex) AllRead(*list.list);
            for (std::int64_t t = 0; t < *times; ++t)
                result->items.insert(result->items.end(), list.list->items.begin(), list.list->items.end());
        }
        return {{}, std::move(result)};
    }

    static bool Holds(Op op, int c) {
        switch (op) {
        case Op::Eq: return c == 0;
        case Op::Ne: return c != 0;
        case Op::Lt: return c < 0;
        case Op::Le: return c <= 0;
        case Op::Gt: return c > 0;
        case Op::Ge: return c >= 0;
        default: return false;
        }
    }

    Value Compare(const Expr& e, bool forIndex) {
        Scalar left = EvalScalar(*e.args[0], forIndex);
        for (std::size_t k = 0; k < e.ops.size(); ++k) {
            Scalar right = EvalScalar(*e.args[k + 1], forIndex);
            if (!Holds(e.ops[k], python::Compare(left.i, right.i))) return OfBool(false);
            left = std::move(right);
        }
        return OfBool(true);
    }

    Value Call(const Expr& e, bool forIndex) {
        const std::string& f = e.text;
        if (f == "len") return Of(Integer(static_cast<std::int64_t>(Eval(*e.args[0], true).list->items.size())));
        if (f == "abs") return Of(Arithmetic([&] { return Abs(EvalScalar(*e.args[0], forIndex).i); }, e.pos));
        if (f == "int") {
            if (e.args[0]->kind == ExprKind::Call && e.args[0]->text == "input") return Of(ReadInteger(*e.args[0], e.pos));
            return Of(EvalScalar(*e.args[0], forIndex).i);
        }
        if (f == "sum") {
            const Value list = Eval(*e.args[0], forIndex);
            if (!forIndex) AllRead(*list.list);
            Integer total(0);
            for (const Scalar& item : list.list->items) total = Arithmetic([&] { return Add(total, item.i); }, e.pos);
            return Of(total);
        }
        if (f == "min" || f == "max") return Extreme(e, forIndex);
        if (f == "pop") return {Pop(e.args, e.pos), nullptr};
        throw std::logic_error("the checker let through a call the runner does not know");
    }

    // min and max keep the first of equal values, as CPython does.
    Value Extreme(const Expr& e, bool forIndex) {
        const bool isMin = e.text == "min";
        std::vector<Scalar> values;
        if (e.args.size() == 1) {
            const Value list = Eval(*e.args[0], forIndex);
            if (list.list->items.empty())
                throw Fault{e.pos, "ValueError: " + e.text + "() от пустого списка"};
            if (!forIndex) AllRead(*list.list);
            values = list.list->items;
        } else {
            for (const auto& a : e.args) values.push_back(EvalScalar(*a, forIndex));
        }
        Scalar best = values.front();
        for (std::size_t k = 1; k < values.size(); ++k) {
            const int c = python::Compare(values[k].i, best.i);
            if (isMin ? c < 0 : c > 0) best = values[k];
        }
        return {best, nullptr};
    }

    Scalar Pop(const std::vector<std::unique_ptr<Expr>>& args, Pos pos) {
        const Value list = Eval(*args[0], true);
        ListObject& l = *list.list;
        std::size_t k = l.items.size();
        if (args.size() == 2) {
            const Scalar index = EvalScalar(*args[1], true);
            if (!index.i.ToInt64()) throw Fault{pos, kIndexOverflow};
            if (l.items.empty()) throw Fault{pos, EmptyPop(l, *args[0])};
            k = Position(l, *args[0], index, pos, " (pop)");
        } else {
            if (l.items.empty()) throw Fault{pos, EmptyPop(l, *args[0])};
            k = l.items.size() - 1;
        }
        Scalar value = l.items[k];
        l.items.erase(l.items.begin() + static_cast<std::ptrdiff_t>(k));
        for (std::size_t j = k; j <= l.items.size(); ++j) ElementWritten(l, j, pos);
        return value;
    }

    // --- input -----------------------------------------------------------------------------------

    // One line of input without its end, as input() returns it; "\r\n" and "\r" end lines too.
    std::string_view ReadLine(Pos pos) {
        if (inputAt_ >= input_.size()) throw Fault{pos, "EOFError: ввод закончился, а программа ждёт ещё строку"};
        const std::size_t from = inputAt_;
        std::size_t end = input_.find_first_of("\r\n", from);
        std::size_t next = end;
        if (end == std::string::npos) {
            end = next = input_.size();
        } else {
            next = end + (input_[end] == '\r' && end + 1 < input_.size() && input_[end + 1] == '\n' ? 2 : 1);
        }
        inputAt_ = next;
        if (recording_) step_.input.append(input_, from, next - from);
        return std::string_view(input_).substr(from, end - from);
    }

    void Prompt(const Expr* prompt, Pos pos) {
        if (prompt) Print(prompt->text, pos);
    }

    // int() of a text: blanks around, a sign, digits with single underscores between them.
    Integer ToInteger(std::string_view text, Pos pos) {
        const std::string_view t = Strip(text);
        std::string digits;
        bool ok = !t.empty();
        std::size_t i = 0;
        if (ok && (t[0] == '+' || t[0] == '-')) {
            if (t[0] == '-') digits += '-';
            i = 1;
        }
        ok = ok && i < t.size();
        for (std::size_t k = i; ok && k < t.size(); ++k) {
            if (t[k] >= '0' && t[k] <= '9') {
                digits += t[k];
            } else {
                ok = t[k] == '_' && k > i && k + 1 < t.size() && t[k - 1] != '_' && t[k + 1] >= '0' && t[k + 1] <= '9';
            }
        }
        if (!ok) throw Fault{pos, "ValueError: int() не может превратить " + Repr(text) + " в целое число"};
        if (digits.size() - (digits[0] == '-' ? 1 : 0) > static_cast<std::size_t>(kMaxDigits))
            throw Fault{pos, "ValueError: в числе больше " + std::to_string(kMaxDigits) + " цифр"};
        return Arithmetic([&] { return *Integer::FromDecimal(digits); }, pos);
    }

    Integer ReadInteger(const Expr& input, Pos pos) {
        Prompt(input.args.empty() ? nullptr : input.args[0].get(), pos);
        return ToInteger(ReadLine(input.pos), pos);
    }

    // --- statements ------------------------------------------------------------------------------

    void Block(const std::vector<std::unique_ptr<Stmt>>& list) {
        for (const auto& s : list) Execute(*s);
    }

    Flow Body(const Stmt& body) {
        for (const auto& s : body.list) {
            const Flow f = Execute(*s);
            if (f != Flow::Normal) return f;
        }
        return Flow::Normal;
    }

    static std::vector<int> Lines(int first, int last) {
        std::vector<int> lines;
        for (int l = first; l <= last; ++l) lines.push_back(l);
        return lines;
    }

    // A branch's body is the active block while it runs.
    Flow Branch(const Stmt& body) {
        blocks_.push_back(Lines(body.pos.line, body.lastLine));
        const Flow f = Body(body);
        blocks_.pop_back();
        return f;
    }

    Flow Execute(const Stmt& s) {
        switch (s.kind) {
        case StmtKind::Empty: return Flow::Normal;
        case StmtKind::Pass:
        case StmtKind::Break:
        case StmtKind::Continue:
            BeginStep(s.stepLine);
            EndStep();
            return s.kind == StmtKind::Break ? Flow::Break : s.kind == StmtKind::Continue ? Flow::Continue : Flow::Normal;
        case StmtKind::Assign: Assign(s); return Flow::Normal;
        case StmtKind::Read: Read(s); return Flow::Normal;
        case StmtKind::Write: Write(s); return Flow::Normal;
        case StmtKind::Call: CallStatement(s); return Flow::Normal;
        case StmtKind::If: return If(s);
        case StmtKind::While: return While(s);
        case StmtKind::ForEach: return ForEach(s);
        case StmtKind::Compound: return Body(s);
        default: break;
        }
        throw std::logic_error("the Python parser made a statement it cannot run");
    }

    void Store(const Expr& target, Value v) {
        if (target.kind == ExprKind::Name) {
            Bind(target.symbol, std::move(v), target.pos);
            return;
        }
        const Value list = Eval(*target.left, true);
        const Scalar index = EvalScalar(*target.right, true);
        const std::size_t k = Position(*list.list, *target.left, index, target.pos);
        list.list->items[k] = v.s;
        ElementWritten(*list.list, k, target.pos);
    }

    static std::string Unpacking(std::size_t expected, std::size_t got, bool tooMany) {
        if (tooMany) return "ValueError: слишком много значений для распаковки (нужно " + std::to_string(expected) + ")";
        return "ValueError: не хватает значений для распаковки (нужно " + std::to_string(expected) + ", получено " +
               std::to_string(got) + ")";
    }

    void Assign(const Stmt& s) {
        BeginStep(s.stepLine);
        if (s.augment != Op::None) {
            Augmented(s);
        } else if (s.target) {
            Store(*s.target, Eval(*s.expr, false));
        } else if (s.chained) {
            const Value v = Eval(*s.expr, false);
            for (const auto& t : s.targets) Store(*t, v);
        } else if (!s.values.empty()) {
            std::vector<Value> values;
            for (const auto& v : s.values) values.push_back(Eval(*v, false));
            if (values.size() != s.targets.size())
                throw Fault{s.pos, Unpacking(s.targets.size(), values.size(), values.size() > s.targets.size())};
            for (std::size_t i = 0; i < values.size(); ++i) Store(*s.targets[i], values[i]);
        } else {
            const Value list = Eval(*s.expr, false);
            const std::vector<Scalar> items = list.list->items;
            if (items.size() != s.targets.size())
                throw Fault{s.pos, Unpacking(s.targets.size(), items.size(), items.size() > s.targets.size())};
            AllRead(*list.list);
            for (std::size_t i = 0; i < items.size(); ++i) Store(*s.targets[i], {items[i], nullptr});
        }
        EndStep();
    }

    Integer Combine(Op op, const Integer& a, const Integer& b, Pos pos) {
        switch (op) {
        case Op::Add: return Arithmetic([&] { return Add(a, b); }, pos);
        case Op::Sub: return Arithmetic([&] { return Sub(a, b); }, pos);
        case Op::Mul: return Arithmetic([&] { return Mul(a, b); }, pos);
        case Op::FloorDiv:
        case Op::FloorMod:
            if (b.IsZero()) throw Fault{pos, "ZeroDivisionError: деление на ноль"};
            return Arithmetic([&] { return op == Op::FloorDiv ? FloorDiv(a, b) : FloorMod(a, b); }, pos);
        case Op::Pow:
            if (b.Sign() < 0) {
                if (a.IsZero()) throw Fault{pos, "ZeroDivisionError: ноль нельзя возводить в отрицательную степень"};
                throw Fault{pos, "отрицательная степень даёт дробное число, а дробные числа не поддерживаются"};
            }
            return Arithmetic([&] { return Pow(a, b); }, pos);
        default: throw std::logic_error("an augmented operator the runner does not know");
        }
    }

    // x op= e: the target is read first (NameError, IndexError come before e), evaluated once.
    void Augmented(const Stmt& s) {
        const Expr& t = *s.target;
        if (t.kind == ExprKind::Name) {
            const Scalar current = EvalScalar(t, false);
            const Scalar operand = EvalScalar(*s.expr, false);
            Bind(t.symbol, Of(Combine(s.augment, current.i, operand.i, s.pos)), t.pos);
            return;
        }
        const Value list = Eval(*t.left, true);
        const Scalar index = EvalScalar(*t.right, true);
        const std::size_t k = Position(*list.list, *t.left, index, t.pos);
        ElementRead(*list.list, k, false);
        const Scalar current = list.list->items[k];
        const Scalar operand = EvalScalar(*s.expr, false);
        const Integer result = Combine(s.augment, current.i, operand.i, s.pos);
        const std::size_t at = Position(*list.list, *t.left, index, t.pos);  // the operand may have changed the list
        list.list->items[at] = {result, false};
        ElementWritten(*list.list, at, t.pos);
    }

    void Read(const Stmt& s) {
        BeginStep(s.stepLine);
        Prompt(s.expr.get(), s.pos);
        const std::string_view line = ReadLine(s.pos);
        if (s.name == "int") {
            Store(*s.targets[0], Of(ToInteger(line, s.pos)));
        } else if (s.name == "list") {
            auto list = std::make_shared<ListObject>();
            for (std::string_view word : SplitWords(line)) {
                list->items.push_back({ToInteger(word, s.pos), false});
                CheckLength(list->items.size(), s.pos);
            }
            Store(*s.targets[0], {{}, std::move(list)});
        } else if (s.name == "map") {
            // Unpacking takes one value more than it needs, to see whether there are too many.
            const std::vector<std::string_view> words = SplitWords(line);
            const std::size_t n = s.targets.size();
            std::vector<Value> values;
            for (std::size_t k = 0; k < words.size() && k <= n; ++k) values.push_back(Of(ToInteger(words[k], s.pos)));
            if (values.size() != n) throw Fault{s.pos, Unpacking(n, values.size(), values.size() > n)};
            for (std::size_t k = 0; k < n; ++k) Store(*s.targets[k], values[k]);
        }
        EndStep();
    }

    void Write(const Stmt& s) {
        BeginStep(s.stepLine);
        std::string text;
        for (std::size_t k = 0; k < s.args.size(); ++k) {
            if (k > 0) text += s.separator ? s.separator->text : " ";
            const Expr& arg = *s.args[k].value;
            if (arg.kind == ExprKind::String) {
                text += arg.text;
                continue;
            }
            const Value v = Eval(arg, false);
            if (!v.list) {
                text += Text(v.s);
                continue;
            }
            AllRead(*v.list);
            text += '[';
            for (std::size_t i = 0; i < v.list->items.size(); ++i) {
                if (i > 0) text += ", ";
                text += Text(v.list->items[i]);
            }
            text += ']';
        }
        text += s.ending ? s.ending->text : "\n";
        Print(text, s.pos);
        EndStep();
    }

    void CallStatement(const Stmt& s) {
        BeginStep(s.stepLine);
        if (s.name == "append") {
            const Value list = Eval(*s.callArgs[0], true);
            const Scalar v = EvalScalar(*s.callArgs[1], false);
            list.list->items.push_back(v);
            Grown(*list.list, s.pos);
            ElementWritten(*list.list, list.list->items.size() - 1, s.pos);
        } else {
            Pop(s.callArgs, s.pos);
        }
        EndStep();
    }

    Flow If(const Stmt& s) {
        BeginStep(s.stepLine);
        const bool taken = Truthy(Eval(*s.expr, false));
        EndStep();
        if (taken) return Branch(*s.body);
        if (!s.elseBody) return Flow::Normal;
        if (s.elseBody->kind == StmtKind::If) return If(*s.elseBody);
        return Branch(*s.elseBody);
    }

    Flow While(const Stmt& s) {
        blocks_.push_back(Lines(s.pos.line, s.lastLine));
        while (true) {
            BeginStep(s.stepLine);
            const bool go = Truthy(Eval(*s.expr, false));
            EndStep();
            if (!go || Body(*s.body) == Flow::Break) break;
        }
        blocks_.pop_back();
        return Flow::Normal;
    }

    // One step per pass, on the header, assigning the variable; an empty range or list shows the header once.
    Flow ForEach(const Stmt& s) {
        blocks_.push_back(Lines(s.pos.line, s.lastLine));
        BeginStep(s.stepLine);
        const Expr& it = *s.expr;
        if (it.kind == ExprKind::Call && it.text == "range") {
            Range(s, it);
        } else {
            Elements(s, Eval(it, false));
        }
        blocks_.pop_back();
        return Flow::Normal;
    }

    void Range(const Stmt& s, const Expr& range) {
        std::vector<Integer> args;
        for (const auto& a : range.args) args.push_back(EvalScalar(*a, false).i);
        Integer start(0);
        Integer stop(0);
        Integer step(1);
        if (args.size() == 1) {
            stop = args[0];
        } else {
            start = args[0];
            stop = args[1];
            if (args.size() == 3) step = args[2];
        }
        if (step.IsZero()) throw Fault{range.pos, "ValueError: шаг range() не может быть нулём"};
        const bool up = step.Sign() > 0;
        Integer value = start;
        auto inRange = [&] { return up ? python::Compare(value, stop) < 0 : python::Compare(value, stop) > 0; };
        if (!inRange()) {
            EndStep();
            return;
        }
        while (true) {
            Bind(s.variable->symbol, Of(value), s.variable->pos);
            EndStep();
            if (Body(*s.body) == Flow::Break) return;
            value = Arithmetic([&] { return Add(value, step); }, range.pos);
            if (!inRange()) return;
            BeginStep(s.stepLine);
        }
    }

    // Over a list as CPython walks it: by position, while the position is inside the list as it is now.
    void Elements(const Stmt& s, Value list) {
        std::size_t k = 0;
        if (list.list->items.empty()) {
            EndStep();
            return;
        }
        while (true) {
            ElementRead(*list.list, k, false);
            Bind(s.variable->symbol, {list.list->items[k], nullptr}, s.variable->pos);
            EndStep();
            if (Body(*s.body) == Flow::Break) return;
            if (++k >= list.list->items.size()) return;
            BeginStep(s.stepLine);
        }
    }

    const Program& program_;
    const int limit_;
    const std::string input_;
    const bool recording_;
    std::optional<TraceBuilder> builder_;
    StepRecord step_;
    std::vector<std::vector<int>> blocks_;
    std::string output_;
    std::size_t inputAt_ = 0;
    int steps_ = 0;
    int serial_ = 0;
    std::vector<Value> vars_;
    std::vector<bool> assigned_;
    std::vector<int> order_;
    std::vector<int> longest_;
    std::vector<int> firstCell_;
    std::vector<int> markAt_;
    std::vector<int> markSerial_;
    int cells_ = 0;
    std::size_t digitBytes_ = 0;
    std::unordered_map<const Expr*, Integer> literals_;
};

}  // namespace

MemoryLayout LayoutOfRun(const Compilation& compilation, const RunOptions& options) {
    Machine learning(compilation, options, nullptr);
    learning.Run();
    return learning.Layout();
}

RunResult Run(const Compilation& compilation, const RunOptions& options) {
    const MemoryLayout layout = LayoutOfRun(compilation, options);
    return Machine(compilation, options, &layout).Run();
}

}  // namespace python
