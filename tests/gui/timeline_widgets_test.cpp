// The timeline in the real window: Back and the slider redraw exactly the frames a plain run draws,
// and the arrow in the gutter stands at the line the next step executes.
#include "window_support.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

// What the demonstration shows: the listing and the memory with the screen.
QList<QImage> Shown(const DemonstrationForm& form) {
    return {Grab(form.Component<TPanel>("Panel8")), Grab(form.Component<TPanel>("Panel2"))};
}

QList<QImage> AfterPlainRun(int k) {
    ShownWindow plain;
    PlayTo(*plain.form, k);
    return Shown(*plain.form);
}

const QColor kArrow(0x00, 0x5A, 0xC8);

// Rows of the gap beside the numbers that hold the arrow's colour.
QList<int> ArrowRows(const DemonstrationForm& form) {
    const QImage gap = Grab(form.Component<TPanel>("Panel1"));
    QList<int> rows;
    for (int y = 0; y < gap.height(); ++y) {
        for (int x = 0; x < gap.width(); ++x) {
            if (gap.pixelColor(x, y) == kArrow) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

}  // namespace

class TimelineWidgetsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> shown;

private slots:
    void init() { shown = std::make_unique<ShownWindow>(); }
    void cleanup() { shown.reset(); }

    void backButtonRedrawsTheStepBefore_data() {
        QTest::addColumn<int>("k");
        for (int k : {1, 9, 47, 61, 86}) QTest::addRow("back to %d", k) << k;
    }
    void backButtonRedrawsTheStepBefore() {
        QFETCH(int, k);
        PlayTo(*shown->form, k + 1);
        QTest::mouseClick(&View(*shown->form->bbBack), Qt::LeftButton);
        QCOMPARE(shown->form->GetPlayer().Step(), k);
        QVERIFY(Shown(*shown->form) == AfterPlainRun(k));
    }

    void sliderJumpRedrawsThatStep_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("k");
        QTest::newRow("ready to 30") << "" << 30;
        QTest::newRow("forward 5 to 62") << "SNNNN" << 62;
        QTest::newRow("back from 70 to 2") << QString("S") + QString(69, u'N') << 2;
        QTest::newRow("automatic to 86") << "ATT" << 86;
    }
    void sliderJumpRedrawsThatStep() {
        QFETCH(QString, before);
        QFETCH(int, k);
        Play(*shown->form, before);
        auto& slider = static_cast<QSlider&>(View(*shown->form->tbTimeline));
        slider.setValue(k);  // what a drag or a click on the groove ends in
        QCOMPARE(shown->form->GetPlayer().Step(), k);
        QVERIFY(Shown(*shown->form) == AfterPlainRun(k));
        QCOMPARE(slider.value(), k);
    }

    void arrowMarksTheNextLineOnly_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("nextLine");
        QTest::newRow("ready: no arrow") << 0 << 0;
        QTest::newRow("after i := 0 the body is next") << 1 << 7;
        QTest::newRow("after the body the header is next") << 2 << 6;
        QTest::newRow("exchange: the second assignment is next") << 49 << 14;
        QTest::newRow("the end: no arrow") << 87 << 0;
    }
    void arrowMarksTheNextLineOnly() {
        QFETCH(int, k);
        QFETCH(int, nextLine);
        if (k > 0) PlayTo(*shown->form, k);
        const QList<int> rows = ArrowRows(*shown->form);
        if (nextLine == 0) {
            QVERIFY(rows.isEmpty());
            return;
        }
        QVERIFY(!rows.isEmpty());
        const TRect line = shown->form->CodeListing->RowBounds(nextLine);
        QVERIFY(rows.first() >= line.Top && rows.last() < line.Top + line.Height);
    }

    void backButtonHasAPictureOnlyWhenEnabled() {
        QWidget& back = View(*shown->form->bbBack);
        QVERIFY(!back.isEnabled());
        PlayTo(*shown->form, 3);
        QVERIFY(back.isEnabled());
        const QImage face = back.grab().toImage();
        bool disc = false;
        for (int y = 0; y < face.height() && !disc; ++y)
            for (int x = 0; x < face.width() && !disc; ++x) disc = face.pixelColor(x, y) == QColor(0x40, 0x40, 0x40);
        QVERIFY(disc);
    }

    // A cell's tooltip standing while the run moves tells the frame shown: the next step's value, and nothing once
    // Stop has put "?!" in the cell.
    void cellTooltipFollowsTheShownFrame() {
        QVERIFY(QTest::qWaitForWindowExposed(shown->window.get()));
        DemonstrationForm& form = *shown->form;
        PlayTo(form, 5);
        const auto shows = [&form] { return QStringLiteral("i = %1:").arg(QString::fromStdString(form.CellControl("i")->Caption())); };
        QWidget& cell = View(*form.CellControl("i"));
        QHelpEvent help(QEvent::ToolTip, cell.rect().center(), cell.mapToGlobal(cell.rect().center()));
        QApplication::sendEvent(&cell, &help);
        QVERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().startsWith(shows()), qPrintable(QToolTip::text()));
        const QString before = shows();
        form.bbNext->Click();
        form.bbNext->Click();  // the loop goes on: i counts up
        QVERIFY(shows() != before);
        QVERIFY2(QToolTip::text().startsWith(shows()), qPrintable(QToolTip::text()));
        form.bbStopClick();
        QCOMPARE(form.CellControl("i")->Caption(), "?!");
        QTRY_VERIFY(!QToolTip::isVisible() || !QToolTip::text().startsWith(QStringLiteral("i = ")));
    }
};

QTEST_MAIN(TimelineWidgetsTest)
#include "timeline_widgets_test.moc"
