// The demonstration window as stored: every control, its place, font, colour and caption.
#include "stored_layout.h"

#include "builtin_trace.h"
#include "demo_form.h"
#include "listing.h"

#include <string>

namespace {

constexpr int kStoredElements = 11;  // A[0..10]

TFont Tahoma(int height, bool bold, TColor color = clWindowText) { return {"Tahoma", height, bold, color}; }

template <class T>
T& Place(DemonstrationForm& form, const std::string& name, TControl* parent, TRect bounds, TAlign align = TAlign::None) {
    T& c = form.Create<T>(name, parent);
    c.SetBounds(bounds);
    c.Align = align;
    return c;
}

TLabel& StaticLabel(DemonstrationForm& form, const std::string& name, TControl* parent, TRect bounds, std::string_view caption,
                    TFont font, bool enabled = true) {
    auto& label = Place<TLabel>(form, name, parent, bounds);
    label.SetCaption(caption);
    label.SetFont(font);
    label.SetEnabled(enabled);
    return label;
}

TLabel& SectionCaption(DemonstrationForm& form, const std::string& name, TControl* parent, TRect bounds, std::string_view caption) {
    auto& label = StaticLabel(form, name, parent, bounds, caption, Tahoma(-19, false, clSilver), false);
    label.Align = TAlign::Top;
    label.AlignWithMargins = true;
    label.Margins = {3, 1, 1, 1};
    label.AutoSize = false;
    return label;
}

// A memory cell: sunken frame, raised bevel, a one-pixel ring, big maroon digits.
TPanel& MemoryCell(DemonstrationForm& form, const std::string& name, TControl* parent, TRect bounds) {
    auto& cell = Place<TPanel>(form, name, parent, bounds);
    cell.SingleBorder = true;
    cell.BorderWidth = 1;
    cell.SetCaption("?!");
    cell.SetColor(clInfoBk);
    cell.SetFont(Tahoma(-40, true, clMaroon));
    return cell;
}

TPanel& PlainPanel(DemonstrationForm& form, const std::string& name, TControl* parent, TRect bounds, TAlign align) {
    auto& panel = Place<TPanel>(form, name, parent, bounds, align);
    panel.BevelOuter = TBevel::None;
    panel.SetColor(clWhite);
    return panel;
}

TBitBtn* Button(DemonstrationForm& form, const std::string& name, TControl* parent, TRect bounds,
                std::string_view caption, TGlyph glyph, int tabOrder) {
    auto& button = Place<TBitBtn>(form, name, parent, bounds);
    button.SetCaption(caption);
    button.Glyph = glyph;
    button.TabOrder = tabOrder;
    return &button;
}

void ListingPanel(DemonstrationForm& form, TControl* sheet) {
    auto& panel = Place<TPanel>(form, "Panel8", sheet, {0, 27, 387, 542}, TAlign::Left);
    panel.SetCaption("Panel8");
    form.NPanel = &PlainPanel(form, "NPanel", &panel, {1, 1, 30, 540}, TAlign::Left);
    form.NextLineGap = &PlainPanel(form, "Panel1", &panel, {31, 1, 15, 540}, TAlign::Left);
    form.CodePanel = &PlainPanel(form, "CodePanel", &panel, {46, 1, 340, 540}, TAlign::Client);
}

void ScreenPanel(DemonstrationForm& form, TControl* memory) {
    auto& screen = Place<TPanel>(form, "Panel5", memory, {1, 275, 659, 266}, TAlign::Bottom);
    form.ScreenPanel = &screen;
    screen.BevelOuter = TBevel::None;
    form.ScreenCaption = &SectionCaption(form, "Label8", &screen, {3, 1, 655, 23}, "Экран:");
    auto& out = Place<TMemo>(form, "mOut", &screen, {0, 25, 659, 241}, TAlign::Client);
    form.mOut = &out;
    out.ReadOnly = true;
    out.TabStop = false;  // a disabled button's focus must not move into the output
    out.ScrollBars = TScrollBars::Vertical;
    out.SetColor(clCream);
    out.SetFont({"Courier New", -27, true, clWindowText});
}

// The built-in program's memory as stored: i and A[0..10], each panel named by the cell it shows.
StoredCells MemoryPanel(DemonstrationForm& form, TControl* sheet) {
    auto& memory = Place<TPanel>(form, "Panel2", sheet, {387, 27, 661, 542}, TAlign::Client);
    form.MemoryPanel = &memory;
    form.MemoryCaption = &SectionCaption(form, "Label3", &memory, {4, 2, 655, 23}, "Память:");
    StaticLabel(form, "Label2", &memory, {10, 43, 121, 29}, "Массив А:", Tahoma(-24, true), false);

    constexpr int kCellLeft[kStoredElements] = {10, 67, 122, 179, 236, 293, 350, 407, 464, 521, 585};
    constexpr int kIndexLeft[kStoredElements] = {33, 90, 147, 205, 262, 320, 377, 434, 492, 549, 607};
    StoredCells cells;
    cells.emplace_back("A[0]", &MemoryCell(form, "za0", &memory, {kCellLeft[0], 78, 60, 57}));
    ScreenPanel(form, &memory);
    // The stray index label under za1 is stored before the cell and hidden by it.
    StaticLabel(form, "Label5", &memory, {76, 103, 11, 23}, "1", Tahoma(-19, true), false);
    for (int j = 1; j < kStoredElements; ++j) {
        cells.emplace_back("A[" + std::to_string(j) + "]",
                           &MemoryCell(form, "za" + std::to_string(j), &memory, {kCellLeft[j], 78, j >= 9 ? 67 : 60, 57}));
    }
    for (int j = 0; j < kStoredElements; ++j) {
        StaticLabel(form, "Index" + std::to_string(j), &memory, {kIndexLeft[j], 133, j == 10 ? 22 : 11, 23},
                    std::to_string(j), Tahoma(-19, true), false);
    }
    StaticLabel(form, "Label1", &memory, {40, 199, 20, 29}, "I:", Tahoma(-24, true), false);
    cells.emplace_back("i", &MemoryCell(form, "z_i", &memory, {67, 179, 60, 57}));
    return cells;
}

void ButtonBar(DemonstrationForm& form, TControl* sheet) {
    auto& bar = Place<TPanel>(form, "Panel6", sheet, {0, 569, 1048, 42}, TAlign::Bottom);
    form.ButtonBar = &bar;
    form.bbStart = Button(form, "bbStart", &bar, {0, 1, 81, 40}, "Start", TGlyph::Play, 0);
    form.bbNext = Button(form, "bbNext", &bar, {81, 1, 75, 40}, "Next", TGlyph::Chevron, 1);
    form.bbStop = Button(form, "bbStop", &bar, {156, 1, 75, 40}, "Stop", TGlyph::Square, 2);
    form.bbAuto = Button(form, "bbAuto", &bar, {249, 1, 81, 40}, "Auto", TGlyph::Clock, 3);
    form.bbPauseAuto = Button(form, "bbPauseAuto", &bar, {330, 1, 81, 40}, "Pause", TGlyph::Pause, 4);
    // The timeline, in the free part of the bar: back one step, where the run is, and a slider to any step.
    form.bbBack = Button(form, "bbBack", &bar, {429, 1, 81, 40}, "Назад", TGlyph::BackChevron, 5);
    form.lblStep = &StaticLabel(form, "lblStep", &bar, {518, 11, 96, 18}, "", Tahoma(-13, true));
    form.lblStep->AutoSize = false;  // room for "Шаг 87 из 87"
    auto& timeline = Place<TTrackBar>(form, "tbTimeline", &bar, {616, 8, 244, 26});
    form.tbTimeline = &timeline;
    timeline.TabOrder = 6;
    form.ProgramNameLabel =
        &StaticLabel(form, "Label9", &bar, {865, 25, 180, 13}, "Массивы в Паскале: шаг за шагом", Tahoma(-11, false));
}

StoredCells DemonstrationTab(DemonstrationForm& form, TControl* pages) {
    auto& sheet = form.Create<TTabSheet>("Демонстрация", pages);
    form.DemoSheet = &sheet;
    sheet.SetCaption("Демонстрация");
    sheet.SetBounds({4, 24, 1048, 611});
    auto& task = Place<TPanel>(form, "Panel7", &sheet, {0, 0, 1048, 27}, TAlign::Top);
    form.TaskPanel = &task;
    // Centred on the bar as stored, but only between the places the window keeps beside it.
    auto& question = StaticLabel(form, "Label4", &task, TaskBarPlacesOf(task).question,
                                 "Задание: определить, чему окажутся равны элементы этого массива.", Tahoma(-11, false));
    form.QuestionLabel = &question;
    question.AutoSize = false;
    question.Alignment = TAlignment::Center;
    question.VerticalCenter = true;
    question.EndEllipsis = true;
    ListingPanel(form, &sheet);
    ButtonBar(form, &sheet);
    return MemoryPanel(form, &sheet);
}

void CopyTab(DemonstrationForm& form, TControl* pages) {
    auto& sheet = form.Create<TTabSheet>("TabSheet2", pages);
    form.CopySheet = &sheet;
    sheet.SetCaption("Скопировать текст программы");
    sheet.SetBounds({4, 24, 1048, 611});
    auto& memo = Place<TMemo>(form, "Memo1", &sheet, {0, 0, 1048, 611}, TAlign::Client);
    form.Memo1 = &memo;
    memo.ReadOnly = true;
    memo.ScrollBars = TScrollBars::Both;
    memo.SetColor(clWhite);
    memo.SetFont({"Courier New", -22, false, clWindowText});  // fixed width: indentation stays as written
    for (std::string_view line : kListing) memo.Lines.Add(std::string(line));
}

// A page whose contents the window builds (the trace table, the answer fields): no stored controls on it.
TTabSheet* WindowBuiltPage(DemonstrationForm& form, TControl* pages, const std::string& name, std::string_view caption) {
    auto& sheet = form.Create<TTabSheet>(name, pages);
    sheet.SetCaption(caption);
    sheet.SetBounds({4, 24, 1048, 611});
    return &sheet;
}

}  // namespace

TaskBarPlaces TaskBarPlacesOf(const TControl& bar, bool languages) {
    constexpr int kSide = 240;  // room for the three program commands at the stored type size
    const int inset = bar.ClientInset();
    const int width = bar.Bounds().Width - 2 * inset;
    const int height = bar.Bounds().Height - 2 * inset;
    constexpr int kLanguage = 128;  // the language chooser, at the left end above the listing
    const TRect status = languages ? TRect{inset + kLanguage + 4, inset, kSide - kLanguage - 6, height}
                                   : TRect{inset + 2, inset, kSide - 4, height};
    return {status,
            {inset + kSide, inset, width - 2 * kSide, height},
            {inset + width - kSide + 2, inset, kSide - 4, height},
            {inset + 2, inset + 1, kLanguage, height - 2}};
}

StoredProgram TheStoredProgram() { return {RecordBuiltinTrace(), BuiltinProgram()}; }

StoredCells LoadStoredLayout(DemonstrationForm& form) {
    form.SetCaption("Обработка массивов. ЕГЭ 2011. Ворлип.");
    form.ClientWidth = 1056;
    form.ClientHeight = 639;
    form.FixedDialog = true;
    form.SetBounds({0, 0, 1056, 639});
    form.SetFont(Tahoma(-11, false));

    auto& pages = Place<TPageControl>(form, "PageControl1", &form, {0, 0, 1056, 639}, TAlign::Client);
    form.PageControl1 = &pages;
    StoredCells cells = DemonstrationTab(form, &pages);
    CopyTab(form, &pages);
    form.TraceSheet = WindowBuiltPage(form, &pages, "TabSheet3", "Трассировка");
    form.CheckSheet = WindowBuiltPage(form, &pages, "tsCheck", "Проверь себя");
    form.RunsSheet = WindowBuiltPage(form, &pages, "tsRuns", "Запуски");
    form.RunsSheet->SetTabVisible(false);
    form.ExamSheet = WindowBuiltPage(form, &pages, "tsExam", "Как в экзамене");
    form.ExamSheet->SetTabVisible(false);  // the built-in program is shown as it always was
    form.Timer1 = &form.Create<TTimer>("Timer1");
    return cells;
}
