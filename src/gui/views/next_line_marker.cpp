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

class NextLineMarker : public QWidget, private PlayerObserver {
public:
    NextLineMarker(DemonstrationForm& form, QWidget& gap) : QWidget(&gap), form_(form) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(gap.rect());
        gap.installEventFilter(this);  // a zoomed window resizes the gap: the marker covers it still
        form_.GetPlayer().AddObserver(this);
        line_ = form_.GetPlayer().NextLine();
        show();
    }
    ~NextLineMarker() override { form_.GetPlayer().RemoveObserver(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        const int line = fault_ > 0 ? fault_ : line_;
        if (line < 1 || line > static_cast<int>(form_.CodeLines().size())) return;
        const TRect& row = form_.CodeLines()[static_cast<std::size_t>(line - 1)]->Bounds();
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
};

}  // namespace

void InstallNextLineMarker(DemonstrationForm& form) {
    ControlView* gap = ViewOf(*form.NextLineGap);
    if (gap != nullptr) new NextLineMarker(form, gap->Widget());
}
