// The window at the scale factor set by QT_SCALE_FACTOR: the same logical size, scaled pixels, and no caption
// cut off, at the start and while the cells hold their widest values. Saves a screenshot for a human look.
#include "window_support.h"

#include <QDir>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// What a caption needs: the advance up to its last visible character (trailing blanks and tabs show no ink),
// and one line of the font.
QSize Needed(const QFontMetrics& fm, const QString& text) {
    QString visible = text;
    while (!visible.isEmpty() && visible.back().isSpace()) visible.chop(1);
    return {fm.horizontalAdvance(visible), fm.height()};
}

// The room a view's caption has, against what it needs.
struct Fit {
    QSize needed;
    QSize room;
};

Fit LabelFit(const QWidget& view, const QString& text) { return {Needed(view.fontMetrics(), text), view.size()}; }

// Drawn centred over the whole panel, the caption must stay inside the frame.
Fit PanelFit(const QWidget& view, const TPanel& panel, const QString& text) {
    const int inset = panel.ClientInset();
    return {Needed(view.fontMetrics(), text), view.size() - QSize(2 * inset, 2 * inset)};
}

Fit ButtonFit(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    QSize needed = Needed(button.fontMetrics(), button.text());
    if (!button.icon().isNull()) {
        needed.rwidth() += button.iconSize().width() + 4;  // the style's gap between picture and text
        needed.setHeight(std::max(needed.height(), button.iconSize().height()));
    }
    return {needed, contents.size()};
}

}  // namespace

class ScaleTest : public QObject {
    Q_OBJECT

    qreal factor = 1;
    std::unique_ptr<ShownWindow> shown;

private slots:
    void initTestCase() {
        bool ok = false;
        factor = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble(&ok);
        QVERIFY(ok);
    }
    void init() { shown = std::make_unique<ShownWindow>(); }
    void cleanup() { shown.reset(); }

    void windowKeepsItsProportions() {
        FormWindow& window = *shown->window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(1056, 639));
        QCOMPARE(window.devicePixelRatio(), factor);
        const QPixmap shot = window.grab();
        QCOMPARE(shot.size(), (QSizeF(1056, 639) * factor).toSize());
        const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(shot.save(QDir(dir).filePath(QStringLiteral("window-scale-%1.png").arg(factor))));
        }
    }

    void captionsFit_data() {
        QTest::addColumn<int>("nexts");
        QTest::newRow("ready") << -1;
        QTest::newRow("cells hold two digits") << 85;
        QTest::newRow("the run is over") << 86;
    }
    void captionsFit() {
        QFETCH(int, nexts);
        PlaySteps(*shown->form, nexts);
        int checked = 0;
        for (const auto& component : shown->form->Components()) {
            ControlView* view = ViewOf(*component);
            const auto* control = dynamic_cast<const TControl*>(component.get());
            if (view == nullptr || control == nullptr || control->Caption().empty()) continue;
            const QString text = QString::fromStdString(control->Caption());
            Fit fit;
            if (auto* button = dynamic_cast<QPushButton*>(&view->Widget())) {
                fit = ButtonFit(*button);
            } else if (auto* panel = dynamic_cast<const TPanel*>(control)) {
                fit = PanelFit(view->Widget(), *panel, text);
            } else if (dynamic_cast<const TLabel*>(control) != nullptr) {
                fit = LabelFit(view->Widget(), text);
            } else {
                continue;
            }
            const QByteArray what = QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
                                        .arg(QString::fromStdString(control->Name()), text)
                                        .arg(fit.needed.width()).arg(fit.needed.height())
                                        .arg(fit.room.width()).arg(fit.room.height()).toUtf8();
            QVERIFY2(fit.needed.width() <= fit.room.width() && fit.needed.height() <= fit.room.height(), what);
            ++checked;
        }
        QVERIFY(checked > 50);  // listing, line numbers, cells, captions and buttons
    }
};

QTEST_MAIN(ScaleTest)
#include "scale_test.moc"
