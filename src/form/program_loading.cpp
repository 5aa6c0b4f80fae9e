// Loading another program into the demonstration form: listing lines and memory cells rebuilt from its trace.
#include "align.h"
#include "demo_form.h"
#include "scroll_box.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

constexpr int kListingHeight = 24;     // the built-in listing's 18 points
constexpr int kMinListingHeight = 12;  // below this a long line is clipped rather than shrunk
constexpr int kMinNumberHeight = 7;
constexpr int kScrollBarRoom = 18;
constexpr int kStoredScreen = 266;  // the screen's stored height, for long output
constexpr int kMinScreen = 130;
constexpr int kScreenCaption = 25;
constexpr int kScreenLine = 32;     // a line of the screen's 27-pixel font

// A line as wide as it is drawn: tabs as eight blanks. Past a few thousand bytes no line fits at any size, so only
// that much is measured.
int Measured(const TextMeasure& measure, const TFont& font, const std::string& line) {
    constexpr std::size_t kEnough = 2000;
    std::string expanded;
    for (std::size_t i = 0; i < line.size() && expanded.size() < kEnough; ++i) {
        if (line[i] == '\t') {
            expanded.append(8, ' ');
        } else {
            expanded += line[i];
        }
    }
    return measure(font, expanded);
}

// The widest texts the cells will show: the extreme integers of every write, and the longest other text.
// The lines the whole run prints (the closing message not counted).
int OutputLines(const Trace& trace) {
    int last = trace.StepCount();
    if (trace.KindAt(last) == FrameKind::Ended) --last;
    return trace.ScreenLineCount(last);
}

std::vector<std::string> ExtremeValues(const Trace& trace) {
    std::int64_t low = std::numeric_limits<std::int64_t>::max();
    std::int64_t high = std::numeric_limits<std::int64_t>::min();
    std::string longest;
    for (int k = 1; k <= trace.StepCount(); ++k) {
        for (const auto& w : trace.WritesAt(k)) {
            if (w.value.known && w.value.type == ValueType::Integer) {
                low = std::min(low, w.value.value);
                high = std::max(high, w.value.value);
            } else if (std::string text = trace.Layout().Text(w.value); text.size() > longest.size()) {
                longest = std::move(text);
            }
        }
    }
    std::vector<std::string> texts;
    if (low <= high) texts = {std::to_string(low), std::to_string(high)};
    if (!longest.empty()) texts.push_back(longest);
    return texts;
}

TLabel& PlainLabel(DemonstrationForm& form, TControl* parent, const TFont& font) {
    auto& label = form.Create<TLabel>("", parent);
    label.SetFont(font);
    label.AutoSize = false;
    return label;
}

}  // namespace

// Everything on the memory panel but its caption and the screen shows the stored program's memory.
void DemonstrationForm::RememberStoredProgramControls() {
    programControls_.clear();
    for (TControl* c : MemoryPanel->Controls())
        if (c != MemoryCaption && c != ScreenPanel) programControls_.push_back(c);
}

void DemonstrationForm::LoadProgram(std::shared_ptr<const Trace> trace, ProgramDescription program) {
    if (!trace || trace->StepCount() < 1) throw std::invalid_argument("a run has at least one step");
    Timer1->SetEnabled(false);
    // Their views go with them.
    for (TControl* c : programControls_) Destroy(*c);
    programControls_.clear();
    cells_.clear();
    cellNumbers_.clear();
    scrollsListing_ = true;

    program_ = std::move(program);
    SetCaption(program_.title);
    QuestionLabel->SetCaption(program_.question.text);
    Memo1->Lines.Assign(trace->Listing());
    BuildListing(trace->Listing());
    BuildMemory(*trace);
    memory_.assign(cells_.size(), CellValue{});
    player_.Load(std::move(trace));
    // A copy: a listener may leave while being told.
    for (ProgramListener* listener : std::vector(programListeners_)) listener->ProgramChanged(*this);
}

// The largest font up to the built-in size in which the longest line fits the panel. Each line is measured once at
// the largest size; at a smaller one only the lines that might still be too wide are measured again.
void DemonstrationForm::BuildListing(const std::vector<std::string>& lines) {
    const int codeWidth = CodePanel->Bounds().Width - 4;
    const int numberWidth = NPanel->Bounds().Width - 2;
    TFont font{"Tahoma", -kListingHeight, true, clBlack};
    std::vector<std::pair<int, const std::string*>> widest;  // width at the largest size, widest first
    widest.reserve(lines.size());
    for (const std::string& line : lines) widest.emplace_back(Measured(MeasureText, font, line), &line);
    std::sort(widest.begin(), widest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int h = kListingHeight; h >= kMinListingHeight; --h) {
        font.Height = -h;
        // Type a little smaller is never a quarter wider for its size than at the largest.
        const bool fits = std::none_of(widest.begin(), widest.end(), [&](const auto& line) {
            return 5 * line.first * h > 4 * codeWidth * kListingHeight && Measured(MeasureText, font, *line.second) > codeWidth;
        });
        if (fits && MeasureText(font, std::to_string(lines.size())) <= numberWidth) break;
    }
    const int rowHeight = (-font.Height * 5 + 3) / 4;
    listedLines_ = std::max(1, CodePanel->Bounds().Height / rowHeight);
    // Numbers of five or more digits get a smaller type of their own rather than a cut.
    TFont numberFont = font;
    const std::string widestNumber = std::to_string(lines.size());
    while (-numberFont.Height > kMinNumberHeight && MeasureText(numberFont, widestNumber) > numberWidth) ++numberFont.Height;
    for (TListing* listing : {CodeListing, NumberListing}) {
        TFont shown = listing == NumberListing ? numberFont : font;
        shown.Color = listing->Font().Color;
        listing->SetFont(shown);
        listing->SetRowHeight(rowHeight);
        listing->SetFirstShown(1);
        listing->SetLines(lines);
    }
}

// A line out of view brings the listing round so that it sits a third of the way down.
void DemonstrationForm::KeepLineInView(int line) {
    const int first = CodeListing->FirstShown();
    if (line < 1 || (line >= first && line < first + listedLines_)) return;
    const int lastFirst = std::max(1, CodeListing->Count() - listedLines_ + 1);
    const int shown = std::clamp(line - listedLines_ / 3, 1, lastFirst);
    CodeListing->SetFirstShown(shown);
    NumberListing->SetFirstShown(shown);
}

void DemonstrationForm::BuildMemory(const Trace& trace) {
    TPanel& memory = *MemoryPanel;
    // The screen keeps room for the program's output and the closing message; the memory takes the rest.
    TPanel& screen = *ScreenPanel;
    const int outputLines = OutputLines(trace) + 1;
    TRect screenBounds = screen.Bounds();
    screenBounds.Height = std::clamp(kScreenCaption + outputLines * kScreenLine + kScreenLine / 2, kMinScreen, kStoredScreen);
    screen.SetBounds(screenBounds);
    auto& box = Create<TScrollBox>("MemoryBox", &memory);
    box.BevelOuter = TBevel::None;
    box.Align = TAlign::Client;
    box.SetColor(memory.Color());
    ArrangeChildren(memory, memory.Bounds().Width, memory.Bounds().Height);
    const TRect area = box.Bounds();
    const std::vector<std::string> values = ExtremeValues(trace);
    MemoryPlan plan = PlanMemory(trace.Layout(), values, area.Width, area.Height, MeasureText);
    if (plan.contentHeight > area.Height)
        plan = PlanMemory(trace.Layout(), values, area.Width - kScrollBarRoom, area.Height, MeasureText);
    box.ContentHeight = plan.contentHeight;

    cells_.assign(static_cast<std::size_t>(trace.Layout().CellCount()), nullptr);
    for (const PlacedItem& item : plan.items) {
        if (item.kind == PlacedItem::Kind::Cell) {
            auto& cell = Create<TPanel>("", &box);
            cell.SetBounds(item.bounds);
            cell.SingleBorder = true;
            cell.BorderWidth = 1;
            cell.SetCaption(item.caption);
            cell.SetColor(clInfoBk);
            cell.SetFont(item.font);
            BindCell(cell, item.cell);
        } else {
            TLabel& label = PlainLabel(*this, &box, item.font);
            label.SetBounds(item.bounds);
            label.SetCaption(item.caption);
            label.SetEnabled(false);  // engraved grey, as the stored captions
            if (item.kind == PlacedItem::Kind::Index) label.Alignment = TAlignment::Center;
        }
    }
    programControls_.push_back(&box);
}
