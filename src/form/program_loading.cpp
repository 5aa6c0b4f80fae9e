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
constexpr int kScrollBarRoom = 18;
constexpr int kStoredScreen = 266;  // the screen's stored height, for long output
constexpr int kMinScreen = 130;
constexpr int kScreenCaption = 25;
constexpr int kScreenLine = 32;     // a line of the screen's 27-pixel font

std::string ExpandTabs(const std::string& line) {
    std::string out;
    for (char c : line) out += c == '\t' ? std::string(8, ' ') : std::string(1, c);
    return out;
}

// The widest texts the cells will show: the extreme integers of every write, and the longest other text.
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
    programControls_.assign(ACodeString.begin(), ACodeString.end());
    programControls_.insert(programControls_.end(), LineNumbers.begin(), LineNumbers.end());
    for (TControl* c : MemoryPanel->Controls())
        if (c != MemoryCaption && c != ScreenPanel) programControls_.push_back(c);
}

void DemonstrationForm::LoadProgram(std::shared_ptr<const Trace> trace, ProgramDescription program) {
    if (!trace || trace->StepCount() < 1) throw std::invalid_argument("a run has at least one step");
    Timer1->SetEnabled(false);
    // Their views go with them.
    for (TControl* c : programControls_) Destroy(*c);
    programControls_.clear();
    ACodeString.clear();
    LineNumbers.clear();
    cells_.clear();
    scrollsListing_ = true;

    program_ = std::move(program);
    SetCaption(program_.title);
    QuestionLabel->SetCaption(program_.question.text);
    Memo1->Lines.Assign(trace->Listing());
    BuildListing(trace->Listing());
    BuildMemory(*trace);
    memory_.assign(cells_.size(), CellValue{});
    player_.Load(std::move(trace));
    SizeStepCounter();
    // A copy: a listener may leave while being told.
    for (ProgramListener* listener : std::vector(programListeners_)) listener->ProgramChanged(*this);
}

// The largest font up to the built-in size in which the longest line fits the panel; a listing taller than the
// panel gets a scroll bar beside its lines.
void DemonstrationForm::BuildListing(const std::vector<std::string>& lines) {
    const int numberWidth = NPanel->Bounds().Width - 2;
    const auto fittingFont = [&](int codeWidth) {
        TFont font{"Tahoma", -kListingHeight, true, clBlack};
        for (int h = kListingHeight; h >= kMinListingHeight; --h) {
            font.Height = -h;
            const bool fits = std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return MeasureText(font, ExpandTabs(line)) <= codeWidth;
            });
            if (fits && MeasureText(font, std::to_string(lines.size())) <= numberWidth) break;
        }
        return font;
    };
    const int panelHeight = CodePanel->Bounds().Height;
    TFont font = fittingFont(CodePanel->Bounds().Width - 4);
    const auto heightOf = [](const TFont& f) { return (-f.Height * 5 + 3) / 4; };
    const bool scrolls = static_cast<int>(lines.size()) * heightOf(font) > panelHeight;
    if (scrolls) font = fittingFont(CodePanel->Bounds().Width - 4 - kScrollBarRoom);
    lineHeight_ = heightOf(font);
    listedLines_ = std::max(1, panelHeight / lineHeight_);
    firstListed_ = 1;
    listingBar_ = nullptr;
    if (scrolls) {
        TScrollBar& bar = Create<TScrollBar>("sbListing", CodePanel);
        bar.SetBounds({CodePanel->Bounds().Width - kScrollBarRoom, 0, kScrollBarRoom, panelHeight});
        bar.PageSize = listedLines_;
        bar.SetRange(0, static_cast<int>(lines.size()) - listedLines_);
        bar.TabStop = false;
        bar.OnChange = [this] {
            firstListed_ = listingBar_->Position() + 1;
            PlaceListing();
        };
        listingBar_ = &bar;
        programControls_.push_back(&bar);
    }
    TFont numberFont = font;
    numberFont.Color = LineNumberColor;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TLabel& code = PlainLabel(*this, CodePanel, font);
        code.Transparent = false;
        code.SetColor(clWhite);
        code.SetCaption(lines[i]);
        ACodeString.push_back(&code);
        TLabel& number = PlainLabel(*this, NPanel, numberFont);
        number.Alignment = TAlignment::Right;
        number.Transparent = false;
        number.SetColor(clWhite);
        number.SetCaption(std::to_string(i + 1));
        LineNumbers.push_back(&number);
    }
    programControls_.insert(programControls_.end(), ACodeString.begin(), ACodeString.end());
    programControls_.insert(programControls_.end(), LineNumbers.begin(), LineNumbers.end());
    PlaceListing();
}

void DemonstrationForm::PlaceListing() {
    const int codeWidth = CodePanel->Bounds().Width - (listingBar_ != nullptr ? kScrollBarRoom : 0);
    for (std::size_t i = 0; i < ACodeString.size(); ++i) {
        const int top = (static_cast<int>(i) + 1 - firstListed_) * lineHeight_;
        ACodeString[i]->SetBounds({0, top, codeWidth, lineHeight_});
        LineNumbers[i]->SetBounds({0, top, NPanel->Bounds().Width, lineHeight_});
    }
    if (listingBar_ != nullptr) listingBar_->SetPosition(firstListed_ - 1);
}

// A line out of view brings the listing round so that it sits a third of the way down.
void DemonstrationForm::KeepLineInView(int line) {
    if (line < 1 || (line >= firstListed_ && line < firstListed_ + listedLines_)) return;
    const int lastFirst = std::max(1, static_cast<int>(ACodeString.size()) - listedLines_ + 1);
    firstListed_ = std::clamp(line - listedLines_ / 3, 1, lastFirst);
    PlaceListing();
}

// The step counter as wide as its longest caption in this run; the slider beside it gives up the room.
void DemonstrationForm::SizeStepCounter() {
    const std::string n = std::to_string(player_.StepCount());
    const int needed = MeasureText(lblStep->Font(), "Шаг " + n + " из " + n) + 4;
    TRect counter = storedCounter_;
    TRect slider = storedSlider_;
    counter.Width = std::max(counter.Width, needed);
    const int right = slider.Left + slider.Width;
    slider.Left = std::max(slider.Left, counter.Left + counter.Width + 2);
    slider.Width = right - slider.Left;
    lblStep->SetBounds(counter);
    tbTimeline->SetBounds(slider);
}

void DemonstrationForm::BuildMemory(const Trace& trace) {
    TPanel& memory = *MemoryPanel;
    // The screen keeps room for the program's output and the closing message; the memory takes the rest.
    TPanel& screen = *ScreenPanel;
    const int outputLines = static_cast<int>(ScreenLines(trace.Output()).size()) + 1;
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
            BindCellHint(cell, item.cell);
            cells_[static_cast<std::size_t>(item.cell)] = &cell;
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
