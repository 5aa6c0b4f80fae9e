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
constexpr int kInputGap = 6;        // between the screen and the input beside it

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

// The lines the whole run prints (the closing message and a fault's not counted).
int OutputLines(const Trace& trace) {
    int last = trace.StepCount();
    if (trace.KindAt(last) == FrameKind::Ended) --last;
    return trace.ScreenLineCount(last);
}

// For each variable, the widest texts its cells show: the extreme integers of its writes, and its longest other text.
CellTexts CellTextsOf(const Trace& trace) {
    const MemoryLayout& layout = trace.Layout();
    const std::size_t count = layout.Variables().size();
    std::vector<std::int64_t> low(count, std::numeric_limits<std::int64_t>::max());
    std::vector<std::int64_t> high(count, std::numeric_limits<std::int64_t>::min());
    CellTexts longest(count);
    std::vector<std::size_t> placeOf(static_cast<std::size_t>(layout.CellCount()));
    for (std::size_t v = 0; v < count; ++v) {
        const Variable& variable = layout.Variables()[v];
        for (int c = 0; c < variable.CellCount(); ++c) placeOf[static_cast<std::size_t>(variable.firstCell + c)] = v;
    }
    for (int k = 1; k <= trace.StepCount(); ++k) {
        for (const auto& w : trace.WritesAt(k)) {
            const std::size_t v = placeOf[static_cast<std::size_t>(w.cell)];
            if (w.value.known && w.value.type == ValueType::Integer) {
                low[v] = std::min(low[v], w.value.value);
                high[v] = std::max(high[v], w.value.value);
            } else if (std::string text = layout.Text(w.value); longest[v].empty() || text.size() > longest[v].front().size()) {
                longest[v] = {std::move(text)};
            }
        }
    }
    for (std::size_t v = 0; v < count; ++v)
        if (low[v] <= high[v]) longest[v].insert(longest[v].end(), {std::to_string(low[v]), std::to_string(high[v])});
    return longest;
}

// A text's lines, without the empty one after its last line end.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines = ScreenLines(text);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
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

std::vector<std::string> DemonstrationForm::ProgramToCopy() const {
    return program_.wholeProgram.empty() ? player_.GetTrace().Listing() : LinesOf(program_.wholeProgram);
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
    ProgramNameLabel->SetCaption(ProgramNameIn(program_.language));
    // The copy tab holds the program to copy (ProgramToCopy, before the player has the run).
    Memo1->Lines.Assign(program_.wholeProgram.empty() ? trace->Listing() : LinesOf(program_.wholeProgram));
    BuildListing(trace->Listing());
    BuildInput();
    BuildMemory(*trace);
    inputReads_.clear();
    for (int k = 1, end = 0; k <= trace->StepCount(); ++k) {
        if (const auto read = trace->InputAt(k); !read.empty()) inputReads_.emplace_back(k, end += static_cast<int>(read.size()));
    }
    memory_.assign(cells_.size(), CellValue{});
    player_.Load(std::move(trace));
    SizeStepCounter();
    // A copy: a listener may leave while being told.
    for (ProgramListener* listener : std::vector(programListeners_)) listener->ProgramChanged(*this);
}

// The largest font up to the built-in size in which the longest line fits the panel; a listing taller than the
// panel gets a scroll bar beside its lines. Each line is measured once at the largest size; at a smaller one only the
// lines that might still be too wide are measured again.
void DemonstrationForm::BuildListing(const std::vector<std::string>& lines) {
    const int numberWidth = NPanel->Bounds().Width - 2;
    TFont font{"Courier New", -kListingHeight, true, clBlack};  // fixed width: indentation stays as written
    std::vector<std::pair<int, const std::string*>> widest;  // width at the largest size, widest first
    widest.reserve(lines.size());
    for (const std::string& line : lines) widest.emplace_back(Measured(MeasureText, font, line), &line);
    std::sort(widest.begin(), widest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const auto fittingFont = [&](int codeWidth) {
        TFont fitting = font;
        for (int h = kListingHeight; h >= kMinListingHeight; --h) {
            fitting.Height = -h;
            // Type a little smaller is never a quarter wider for its size than at the largest.
            const bool fits = std::none_of(widest.begin(), widest.end(), [&](const auto& line) {
                return 5 * line.first * h > 4 * codeWidth * kListingHeight &&
                       Measured(MeasureText, fitting, *line.second) > codeWidth;
            });
            if (fits && MeasureText(fitting, std::to_string(lines.size())) <= numberWidth) break;
        }
        return fitting;
    };
    const int panelHeight = CodePanel->Bounds().Height;
    const int panelWidth = CodePanel->Bounds().Width;
    const auto heightOf = [](const TFont& f) { return (-f.Height * 5 + 3) / 4; };
    font = fittingFont(panelWidth - 4);
    const bool scrolls = static_cast<int>(lines.size()) * heightOf(font) > panelHeight;
    if (scrolls) font = fittingFont(panelWidth - 4 - kScrollBarRoom);
    const int rowHeight = heightOf(font);
    listedLines_ = std::max(1, panelHeight / rowHeight);
    listingBar_ = nullptr;
    if (scrolls) {
        TScrollBar& bar = Create<TScrollBar>("sbListing", CodePanel);
        bar.Align = TAlign::Right;  // the listing's lines take the rest of the panel
        bar.SetBounds({panelWidth - kScrollBarRoom, 0, kScrollBarRoom, panelHeight});
        bar.PageSize = listedLines_;
        bar.SetRange(0, static_cast<int>(lines.size()) - listedLines_);
        bar.TabStop = false;
        bar.OnChange = [this] { ShowListedFrom(listingBar_->Position() + 1); };
        listingBar_ = &bar;
        programControls_.push_back(&bar);
    }
    ArrangeChildren(*CodePanel, panelWidth, panelHeight);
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

// The listing from this line on, its numbers beside it, and the scroll bar where they are.
void DemonstrationForm::ShowListedFrom(int line) {
    CodeListing->SetFirstShown(line);
    NumberListing->SetFirstShown(line);
    if (listingBar_ != nullptr) listingBar_->SetPosition(line - 1);
}

// A line out of view brings the listing round so that it sits a third of the way down.
void DemonstrationForm::KeepLineInView(int line) {
    const int first = CodeListing->FirstShown();
    if (line < 1 || (line >= first && line < first + listedLines_)) return;
    const int lastFirst = std::max(1, CodeListing->Count() - listedLines_ + 1);
    ShowListedFrom(std::clamp(line - listedLines_ / 3, 1, lastFirst));
}

// A program that reads gets its input beside the screen: the screen's caption and output give up the right part.
void DemonstrationForm::BuildInput() {
    InputMemo = nullptr;
    TPanel& screen = *ScreenPanel;
    const bool shown = program_.readsInput || !program_.input.empty();
    ScreenCaption->Align = shown ? TAlign::None : TAlign::Top;
    mOut->AlignWithMargins = shown;
    mOut->Margins = {0, shown ? kScreenCaption : 0, 0, 0};
    if (shown) {
        const int width = screen.Bounds().Width * 2 / 5;
        auto& panel = Create<TPanel>("InputPanel", &screen);
        panel.BevelOuter = TBevel::None;
        panel.SetColor(screen.Color());
        panel.Align = TAlign::Right;
        panel.AlignWithMargins = true;
        panel.Margins = {kInputGap, 0, 0, 0};
        panel.SetBounds({0, 0, width, 0});
        auto& caption = Create<TLabel>("InputCaption", &panel);
        caption.SetCaption("Ввод:");
        caption.SetFont(ScreenCaption->Font());
        caption.SetEnabled(false);  // engraved grey, as the screen's caption
        caption.AutoSize = false;
        caption.Align = TAlign::Top;
        caption.AlignWithMargins = true;
        caption.Margins = ScreenCaption->Margins;
        caption.SetBounds({0, 0, width, ScreenCaption->Bounds().Height});
        auto& memo = Create<TInputMemo>("mInput", &panel);
        memo.Align = TAlign::Client;
        memo.SetColor(clWhite);
        memo.SetFont({"Courier New", -22, true, clWindowText});
        memo.SetText(InputLinesOf(program_.input));
        InputMemo = &memo;
        programControls_.push_back(&panel);
    }
}

// The screen's parts in its new size: the output, and the input with its caption beside it.
void DemonstrationForm::ArrangeScreen() {
    TPanel& screen = *ScreenPanel;
    ArrangeChildren(screen, screen.Bounds().Width, screen.Bounds().Height);
    if (InputMemo == nullptr) return;
    TControl& panel = *InputMemo->Parent();
    ArrangeChildren(panel, panel.Bounds().Width, panel.Bounds().Height);
    const TRect& out = mOut->Bounds();
    ScreenCaption->SetBounds({out.Left + 3, 1, out.Width - 4, ScreenCaption->Bounds().Height});
}

// How many digits fit a cell's room: a text no longer than that needs no measuring.
int DemonstrationForm::DigitsFitting(const TFont& font, int room) {
    for (const auto& [known, digits] : digitsFitting_)
        if (known.first == font && known.second == room) return digits;
    int digits = 0;
    while (digits < 40 && MeasureText(font, std::string(static_cast<std::size_t>(digits + 1), '0')) <= room) ++digits;
    digitsFitting_.push_back({{font, room}, digits});
    return digits;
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
    digitsFitting_.clear();
    TPanel& memory = *MemoryPanel;
    // The screen keeps room for the program's output and the closing message; the memory takes the rest.
    TPanel& screen = *ScreenPanel;
    const int inputLines = InputMemo != nullptr ? static_cast<int>(ScreenLines(InputMemo->Text()).size()) : 0;
    const int outputLines = std::max(OutputLines(trace) + 1, inputLines);
    TRect screenBounds = screen.Bounds();
    screenBounds.Height = std::clamp(kScreenCaption + outputLines * kScreenLine + kScreenLine / 2, kMinScreen, kStoredScreen);
    screen.SetBounds(screenBounds);
    ArrangeScreen();
    auto& box = Create<TScrollBox>("MemoryBox", &memory);
    box.BevelOuter = TBevel::None;
    box.Align = TAlign::Client;
    box.SetColor(memory.Color());
    ArrangeChildren(memory, memory.Bounds().Width, memory.Bounds().Height);
    const TRect area = box.Bounds();
    const CellTexts texts = CellTextsOf(trace);
    MemoryPlan plan = PlanMemory(trace.Layout(), texts, area.Width, area.Height, MeasureText);
    if (plan.contentHeight > area.Height)
        plan = PlanMemory(trace.Layout(), texts, area.Width - kScrollBarRoom, area.Height, MeasureText);
    box.ContentHeight = plan.contentHeight;
    box.ContentWidth = plan.contentWidth > area.Width ? plan.contentWidth : 0;

    cells_.assign(static_cast<std::size_t>(trace.Layout().CellCount()), nullptr);
    cellRoom_.assign(cells_.size(), 0);
    cellDigits_.assign(cells_.size(), 0);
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
            // Clear of the frame, and of a guess mark on the corner.
            const int room = item.bounds.Width - std::max(2 * kCellInset + 2, -2 * GuessMarkPlace({0, 0, 0, item.bounds.Height}).Left);
            cellRoom_[static_cast<std::size_t>(item.cell)] = room;
            cellDigits_[static_cast<std::size_t>(item.cell)] = DigitsFitting(item.font, room);
        } else {
            TLabel& label = PlainLabel(*this, &box, item.font);
            label.SetBounds(item.bounds);
            label.SetCaption(item.caption);
            label.SetEnabled(false);  // engraved grey, as the stored captions
            if (item.kind == PlacedItem::Kind::Index) {
                label.Alignment = TAlignment::Center;
                label.VerticalCenter = true;  // a grid's row index beside its row
            }
        }
    }
    programControls_.push_back(&box);
}
