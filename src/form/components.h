// The component layer: plain objects holding the properties a window draws, with change notification.
#pragma once

#include "colors.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class Prop { Caption, Color, FontColor, Enabled, Bounds, Lines, ActivePage, Position, Range, TabVisible, ReadOnly };

class TComponent;

// A view, the accessibility layer or a recorder listens to a component; with none a change costs one test.
class ChangeListener {
public:
    virtual void PropertyChanged(TComponent& sender, Prop prop) = 0;
    // The form is about to destroy the component (TForm::Destroy): a view goes with it.
    virtual void Released(TComponent& sender) { (void)sender; }

protected:
    ~ChangeListener() = default;
};

class TComponent {
public:
    explicit TComponent(std::string name) : name_(std::move(name)) {}
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    void AddListener(ChangeListener* listener) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
    }
    void RemoveListener(ChangeListener* listener) { std::erase(listeners_, listener); }
    const std::vector<ChangeListener*>& Listeners() const { return listeners_; }

protected:
    void Changed(Prop prop) {
        if (listeners_.empty()) return;
        // A copy: a listener may detach itself while being told.
        const auto listeners = listeners_;
        for (ChangeListener* l : listeners) l->PropertyChanged(*this, prop);
    }
    // Writes a property and notifies, only when the value really changes.
    template <class T, class U>
    void Assign(T& field, U&& value, Prop prop) {
        if (field == value) return;
        field = std::forward<U>(value);
        Changed(prop);
    }

private:
    std::string name_;
    std::vector<ChangeListener*> listeners_;
};

struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPoint {
    int X = 0, Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TMargins {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TFont {
    std::string Name = "Tahoma";
    int Height = -11;  // negative: character height in pixels
    bool Bold = false;
    TColor Color = clWindowText;
    friend bool operator==(const TFont&, const TFont&) = default;
};

// Font size in points at 96 dpi, stored as a pixel height.
constexpr int HeightForPoints(int points) { return -(points * 96 + 36) / 72; }

enum class TAlign { None, Top, Bottom, Left, Right, Client };
enum class TAlignment { Left, Center, Right };

class TControl : public TComponent {
public:
    using TComponent::TComponent;

    TControl* Parent() const { return parent_; }
    void SetParent(TControl* parent);
    const std::vector<TControl*>& Controls() const { return controls_; }

    const TRect& Bounds() const { return bounds_; }
    void SetBounds(const TRect& r) { Assign(bounds_, r, Prop::Bounds); }
    TAlign Align = TAlign::None;
    bool AlignWithMargins = false;
    TMargins Margins;
    int TabOrder = -1;
    bool TabStop = true;  // reached with the Tab key
    // Width of the frame between the control's edge and its children.
    virtual int ClientInset() const { return 0; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view text) {
        if (caption_ != text) {
            caption_.assign(text);
            Changed(Prop::Caption);
        }
    }
    TColor Color() const { return color_; }
    void SetColor(TColor c) { Assign(color_, c, Prop::Color); }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f) { Assign(font_, f, Prop::FontColor); }
    void SetFontColor(TColor c) { Assign(font_.Color, c, Prop::FontColor); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e) { Assign(enabled_, e, Prop::Enabled); }
    // The tooltip's text, asked for only when a tooltip or a screen reader wants it.
    std::function<std::string()> OnHint;
    std::string Hint() const { return OnHint ? OnHint() : std::string(); }

private:
    TControl* parent_ = nullptr;
    std::vector<TControl*> controls_;
    TRect bounds_;
    std::string caption_;
    TColor color_ = clBtnFace;
    TFont font_;
    bool enabled_ = true;
};

class TLabel : public TControl {
public:
    using TControl::TControl;
    TAlignment Alignment = TAlignment::Left;
    bool VerticalCenter = false;
    bool Transparent = true;
    bool AutoSize = true;  // height follows one line of the font
    bool EndEllipsis = false;  // a caption too long for the label ends in "…", and its tooltip shows it whole
};

enum class TBevel { None, Raised };

class TPanel : public TControl {
public:
    using TControl::TControl;
    TBevel BevelOuter = TBevel::Raised;
    bool SingleBorder = false;  // a sunken frame around the bevel
    int BorderWidth = 0;
    int ClientInset() const override {
        return (SingleBorder ? 2 : 0) + (BevelOuter == TBevel::Raised ? 1 : 0) + BorderWidth;
    }
    // Hollow: a dashed outline around an empty face instead of the frame, for a place that holds nothing now.
    bool Hollow() const { return hollow_; }
    void SetHollow(bool hollow) { Assign(hollow_, hollow, Prop::Color); }

private:
    bool hollow_ = false;
};

class TMemo;

// The memo's lines. An empty memo still has one empty line, addressed as -1 when Count is 0.
class TMemoLines {
public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int index) const;
    void Put(int index, std::string text);
    // A line of its own below everything shown; an empty last line is taken over.
    void Add(std::string text);
    void Clear();
    // Shows exactly these lines; a change only when they differ.
    void Assign(const std::vector<std::string>& lines);
    const std::vector<std::string>& All() const { return lines_; }
    std::string Text() const;  // lines joined by '\n'

private:
    void Changed();
    TMemo& memo_;
    std::vector<std::string> lines_;
};

enum class TScrollBars { None, Vertical, Both };

class TMemo : public TControl {
public:
    explicit TMemo(std::string name) : TControl(std::move(name)), Lines(*this) {}
    TMemoLines Lines;
    bool ReadOnly = false;
    TScrollBars ScrollBars = TScrollBars::None;
    void Clear() { Lines.Clear(); }
    // The line that is an error message rather than text like the others (-1: none); views set it apart.
    int ErrorLine() const { return errorLine_; }
    void SetErrorLine(int line) { Assign(errorLine_, line, Prop::Lines); }

private:
    friend class TMemoLines;
    void LinesChanged() { Changed(Prop::Lines); }
    int errorLine_ = -1;
};

// The program's input: text typed or pasted before a run, then, while a run is shown, what it has read of it.
class TInputMemo : public TControl {
public:
    using TControl::TControl;
    const std::string& Text() const { return text_; }
    // The program sets the text (Prop::Lines); Edit is the user typing, which the form hears through OnEdit.
    void SetText(std::string text) { Assign(text_, std::move(text), Prop::Lines); }
    void Edit(std::string text) {
        if (readOnly_ || text == text_) return;
        SetText(std::move(text));
        if (OnEdit) OnEdit();
    }
    std::function<void()> OnEdit;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { Assign(readOnly_, readOnly, Prop::ReadOnly); }
    // What the shown step has read, as byte offsets into the text: everything before readEnd is read, and the
    // shown step itself read from currentFrom (-1 when it read nothing).
    int ReadEnd() const { return readEnd_; }
    int CurrentFrom() const { return currentFrom_; }
    void ShowRead(int readEnd, int currentFrom) {
        if (readEnd == readEnd_ && currentFrom == currentFrom_) return;
        readEnd_ = readEnd;
        currentFrom_ = currentFrom;
        Changed(Prop::Position);
    }

private:
    std::string text_;
    bool readOnly_ = false;
    int readEnd_ = 0;
    int currentFrom_ = -1;
};

enum class TGlyph { None, Play, Chevron, Square, Clock, Pause, BackChevron };

class TBitBtn : public TControl {
public:
    using TControl::TControl;
    TGlyph Glyph = TGlyph::None;
    std::function<void()> OnClick;
    // A click reaches the handler only while the button is enabled.
    void Click() {
        if (Enabled() && OnClick) OnClick();
    }
};

// A horizontal slider: the user moves it, the program sets its range and position.
class TTrackBar : public TControl {
public:
    using TControl::TControl;
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetRange(int min, int max) {
        if (min == min_ && max == max_) return;
        min_ = min;
        max_ = std::max(min, max);
        Changed(Prop::Range);
        SetPosition(position_);
    }
    void SetPosition(int position) { Assign(position_, std::clamp(position, min_, max_), Prop::Position); }
    // The user moved it: the handler hears only real moves.
    void MoveTo(int position) {
        const int before = position_;
        SetPosition(position);
        if (position_ != before && OnChange) OnChange();
    }
    std::function<void()> OnChange;

private:
    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
};

// A vertical scroll bar over a list the program shows a part of: the range and the page are the list's, the position
// its first line shown.
class TScrollBar : public TTrackBar {
public:
    using TTrackBar::TTrackBar;
    int PageSize = 1;
};

class TTabSheet : public TControl {
public:
    using TControl::TControl;
    // Whether the page has a tab to choose it by; a page without one keeps its place among the pages.
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool visible) { Assign(tabVisible_, visible, Prop::TabVisible); }

private:
    bool tabVisible_ = true;
};

class TPageControl : public TControl {
public:
    using TControl::TControl;
    int ActivePageIndex() const { return active_; }
    void SetActivePageIndex(int index) { Assign(active_, index, Prop::ActivePage); }

private:
    int active_ = 0;
};

class TTimer : public TComponent {
public:
    using TComponent::TComponent;
    static constexpr int DefaultInterval = 1000;  // milliseconds
    int Interval = DefaultInterval;
    std::function<void()> OnTimer;

    bool Enabled() const { return enabled_; }
    // Enabling a running timer changes nothing: its interval is not restarted.
    void SetEnabled(bool e) { Assign(enabled_, e, Prop::Enabled); }
    // The clock fires: only a running timer calls its handler.
    void Tick() {
        if (enabled_ && OnTimer) OnTimer();
    }

private:
    bool enabled_ = false;
};
