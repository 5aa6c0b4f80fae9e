// The arrow follows the player; the yellow bar shows the step just done, the arrow the one to come. A failed step's
// line gets an error sign instead.
#include "next_line_marker.h"

#include "control_views.h"
#include "demo_form.h"
#include "glyph_icon.h"
#include "zoom.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

class NextLineMarker : public QWidget, private PlayerObserver, private ChangeListener {
public:
    NextLineMarker(DemonstrationForm& form, QWidget& gap) : QWidget(&gap), form_(form) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(gap.rect());
        gap.installEventFilter(this);  // a zoomed window resizes the gap: the marker covers it still
        form_.GetPlayer().AddObserver(this);
        form_.CodeListing->AddListener(this);  // the listing scrolled: the mark goes with its line
        line_ = form_.GetPlayer().NextLine();
        show();
    }
    ~NextLineMarker() override {
        form_.CodeListing->RemoveListener(this);
        form_.GetPlayer().RemoveObserver(this);
    }

    void SetHidden(bool hidden) {
        if (hidden == hidden_) return;
        hidden_ = hidden;
        update();
    }
    // The arrow, not the fault's sign.
    bool Drawn() const {
        return !hidden_ && fault_ == 0 && line_ >= 1 && line_ <= form_.CodeListing->Count();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        // The fault's sign marks the step shown; only the arrow, which tells the next line, may be hidden.
        const int line = fault_ > 0 ? fault_ : line_;
        if (line < 1 || line > form_.CodeListing->Count() || (fault_ == 0 && hidden_)) return;
        const TRect row = form_.CodeListing->RowBounds(line);
        const qreal mid = row.Top + row.Height / 2.0;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ZoomOf(*this), ZoomOf(*this));  // drawn in component pixels, like every view
        if (fault_ > 0) {
            const qreal side = std::min<qreal>(width() / ZoomOf(*this), row.Height) - 1;
            PaintErrorSign(p, QRectF(0.5, mid - side / 2, side, side));
            return;
        }
        const QPointF arrow[] = {{3, mid - 6}, {12, mid}, {3, mid + 6}};
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0x5A, 0xC8));
        p.drawPolygon(arrow, 3);
    }

private:
    void PropertyChanged(TComponent&, Prop prop) override {
        if (prop == Prop::Position || prop == Prop::Bounds) update();
    }
    void PlayerChanged(const Player& player) override {
        const int line = player.NextLine();
        const int fault = player.Shown().kind == FrameKind::Fault ? player.Shown().line : 0;
        if (line == line_ && fault == fault_) return;
        line_ = line;
        fault_ = fault;
        update();
    }

    DemonstrationForm& form_;
    int line_ = 0;
    int fault_ = 0;  // the line of the step that failed, while it is shown
    bool hidden_ = false;
};

NextLineMarker* MarkerOf(DemonstrationForm& form) {
    ControlView* gap = ViewOf(*form.NextLineGap);
    if (gap == nullptr) return nullptr;
    for (QWidget* child : gap->Widget().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* marker = dynamic_cast<NextLineMarker*>(child)) return marker;
    }
    return nullptr;
}

}  // namespace

void InstallNextLineMarker(DemonstrationForm& form) {
    ControlView* gap = ViewOf(*form.NextLineGap);
    if (gap != nullptr) new NextLineMarker(form, gap->Widget());
}

void SetNextLineHidden(DemonstrationForm& form, bool hidden) {
    if (NextLineMarker* marker = MarkerOf(form)) marker->SetHidden(hidden);
}

bool NextLineShown(DemonstrationForm& form) {
    const NextLineMarker* marker = MarkerOf(form);
    return marker != nullptr && marker->Drawn();
}
