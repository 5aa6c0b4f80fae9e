// Drawing and syncing of panels, labels, memos, buttons and tabs.
#include "control_views.h"

#include "accessibility.h"
#include "align.h"
#include "faces.h"
#include "glyph_icon.h"
#include "guarded.h"
#include "system_colors.h"
#include "view_factory.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <qdrawutil.h>

#include <algorithm>

namespace {
QString Text(const std::string& s) { return QString::fromStdString(s); }

Qt::Alignment HorizontalOf(TAlignment a) {
    switch (a) {
    case TAlignment::Center: return Qt::AlignHCenter;
    case TAlignment::Right: return Qt::AlignRight;
    case TAlignment::Left: break;
    }
    return Qt::AlignLeft;
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }
}  // namespace

// --- ControlView --------------------------------------------------------------------------------

ControlView::ControlView(TControl& control, QWidget& widget) : control_(control), widget_(widget) {
    control_.AddListener(this);
    widget_.setObjectName(Text(control_.Name()));
    widget_.setGeometry(ToQRect(control_.Bounds()));
    widget_.setFont(ToQFont(control_.Font()));
    widget_.setEnabled(control_.Enabled());
    if (!control_.TabStop) widget_.setFocusPolicy(Qt::ClickFocus);
}

ControlView::~ControlView() { control_.RemoveListener(this); }

ControlView* ViewOf(const TComponent& component) {
    for (ChangeListener* listener : component.Listeners()) {
        if (auto* view = dynamic_cast<ControlView*>(listener)) return view;
    }
    return nullptr;
}

bool ControlView::ShowHint(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !control_.OnHint) return false;
    const std::string hint = control_.Hint();
    if (hint.empty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), Text(hint), &widget_);
    }
    return true;
}

void ControlView::PropertyChanged(TComponent&, Prop prop) {
    OnChanged(prop);
    AnnounceChange(widget_, control_, prop);
}

void ControlView::OnChanged(Prop prop) {
    switch (prop) {
    case Prop::Bounds: widget_.setGeometry(ToQRect(control_.Bounds())); break;
    case Prop::Enabled: widget_.setEnabled(control_.Enabled()); break;
    default: widget_.update(); break;
    }
}

void ControlView::ArrangeChildren() { ::ArrangeChildren(control_, widget_.width(), widget_.height()); }

// --- PanelView ----------------------------------------------------------------------------------

PanelView::PanelView(TPanel& panel, QWidget* parent) : QWidget(parent), ControlView(panel, *this), panel_(panel) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, ToQColor(panel_.Color(), palette()));
    if (panel_.SingleBorder) {
        qDrawWinPanel(&p, r, palette(), true);
        r.adjust(2, 2, -2, -2);
    }
    if (panel_.BevelOuter == TBevel::Raised) qDrawShadeRect(&p, r, palette(), false, 1, 0);
    if (!panel_.Caption().empty()) {
        p.setPen(ToQColor(panel_.Font().Color, palette()));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, Text(panel_.Caption()));
    }
}

void PanelView::resizeEvent(QResizeEvent*) { ArrangeChildren(); }

bool PanelView::event(QEvent* event) { return ShowHint(event) || QWidget::event(event); }

// --- LabelView ----------------------------------------------------------------------------------

LabelView::LabelView(TLabel& label, QWidget* parent) : QWidget(parent), ControlView(label, *this), label_(label) {
    if (!label_.Transparent) setAttribute(Qt::WA_OpaquePaintEvent);
    if (label_.AutoSize) {
        // One line of the font; a free label is also as wide as its text.
        TRect b = label_.Bounds();
        const QSize hint = sizeHint();
        b.Height = hint.height();
        if (label_.Align == TAlign::None) b.Width = hint.width();
        label_.SetBounds(b);
    }
}

QSize LabelView::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(Text(label_.Caption())), fm.height()};
}

void LabelView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!label_.Transparent) p.fillRect(rect(), ToQColor(label_.Color(), palette()));
    const int flags = static_cast<int>(HorizontalOf(label_.Alignment) |
                                       (label_.VerticalCenter ? Qt::AlignVCenter : Qt::AlignTop)) |
                      Qt::TextSingleLine | Qt::TextExpandTabs;
    const QString text = Text(label_.Caption());
    if (isEnabled()) {
        p.setPen(ToQColor(label_.Font().Color, palette()));
        p.drawText(rect(), flags, text);
    } else {
        // Disabled text: a light emboss under a grey face.
        p.setPen(palette().color(QPalette::Light));
        p.drawText(rect().translated(1, 1), flags, text);
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(rect(), flags, text);
    }
}

// --- MemoView -----------------------------------------------------------------------------------

MemoView::MemoView(TMemo& memo, QWidget* parent) : QPlainTextEdit(parent), ControlView(memo, *this), memo_(memo) {
    setReadOnly(memo_.ReadOnly);
    setVerticalScrollBarPolicy(memo_.ScrollBars == TScrollBars::None ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(memo_.ScrollBars == TScrollBars::Both ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
    setLineWrapMode(memo_.ScrollBars == TScrollBars::Both ? NoWrap : WidgetWidth);
    if (memo_.ReadOnly) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(memo_.Color(), pal));
    pal.setColor(QPalette::Text, ToQColor(memo_.Font().Color, pal));
    setPalette(pal);
    ShowLines();
}

void MemoView::OnChanged(Prop prop) {
    if (prop == Prop::Lines) {
        ShowLines();
    } else {
        ControlView::OnChanged(prop);
    }
}

void MemoView::ShowLines() {
    setPlainText(Text(memo_.Lines.Text()));
    if (memo_.ReadOnly && memo_.ScrollBars == TScrollBars::Vertical) {
        // Keep the newest output in sight, as a terminal does.
        moveCursor(QTextCursor::End);
        ensureCursorVisible();
    }
}

// --- ButtonView ---------------------------------------------------------------------------------

ButtonView::ButtonView(TBitBtn& button, QWidget* parent)
    : QPushButton(parent), ControlView(button, *this), button_(button), picture_(GlyphIcon(button.Glyph)) {
    setText(Text(button_.Caption()));
    setIconSize(QSize(24, 24));
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    OnChanged(Prop::Enabled);
    connect(this, &QPushButton::clicked, this, [this] { RunGuarded(window(), [this] { button_.Click(); }); });
}

void ButtonView::OnChanged(Prop prop) {
    switch (prop) {
    case Prop::Enabled:
        setEnabled(button_.Enabled());
        setIcon(button_.Enabled() ? picture_ : QIcon());  // a disabled button shows only its caption
        break;
    case Prop::Caption: setText(Text(button_.Caption())); break;
    default: ControlView::OnChanged(prop); break;
    }
}

// --- SheetView ----------------------------------------------------------------------------------

SheetView::SheetView(TTabSheet& sheet, QWidget* parent)
    : QWidget(parent), ControlView(sheet, *this), client_(new QWidget(this)) {
    setAutoFillBackground(true);
}

void SheetView::EnsureBuilt() {
    if (built_) return;
    built_ = true;
    CreateChildViews(Control(), client_);
    PlaceClient();
    // Children made while the page is already visible must be shown explicitly.
    for (QWidget* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
}

// The page keeps its stored client size, centred in whatever room the tab style leaves,
// so every child lands exactly where it is stored.
void SheetView::PlaceClient() {
    const TRect& stored = Control().Bounds();
    const QSize size(std::min(width(), stored.Width), std::min(height(), stored.Height));
    client_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    ::ArrangeChildren(Control(), size.width(), size.height());
}

void SheetView::OnChanged(Prop prop) {
    if (prop != Prop::Bounds) ControlView::OnChanged(prop);  // the tab widget decides the page's place
}

void SheetView::showEvent(QShowEvent*) { EnsureBuilt(); }

void SheetView::resizeEvent(QResizeEvent*) {
    if (built_) PlaceClient();
}

// --- PageView -----------------------------------------------------------------------------------

PageView::PageView(TPageControl& pages, QWidget* parent) : QTabWidget(parent), ControlView(pages, *this), pages_(pages) {
    for (TControl* child : pages_.Controls()) {
        if (auto* sheet = dynamic_cast<TTabSheet*>(child)) addTab(new SheetView(*sheet, this), Text(sheet->Caption()));
    }
    setCurrentIndex(pages_.ActivePageIndex());
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { pages_.SetActivePageIndex(index); });
}

void PageView::OnChanged(Prop prop) {
    if (prop == Prop::ActivePage) {
        setCurrentIndex(pages_.ActivePageIndex());
    } else {
        ControlView::OnChanged(prop);
    }
}

// --- TrackBarView -------------------------------------------------------------------------------

TrackBarView::TrackBarView(TTrackBar& bar, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), ControlView(bar, *this), bar_(bar) {
    setFocusPolicy(Qt::StrongFocus);
    setPageStep(10);
    OnChanged(Prop::Range);
    // Every move the user makes, by mouse, keys or a screen reader, goes to the component.
    connect(this, &QSlider::valueChanged, this, [this](int value) {
        if (!syncing_) RunGuarded(window(), [this, value] { bar_.MoveTo(value); });
    });
}

void TrackBarView::OnChanged(Prop prop) {
    if (prop != Prop::Range && prop != Prop::Position) {
        ControlView::OnChanged(prop);
        return;
    }
    syncing_ = true;
    setRange(bar_.Min(), bar_.Max());
    setValue(bar_.Position());
    syncing_ = false;
}
