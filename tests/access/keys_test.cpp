// The keys of the run control: each does what a click on its button does, only while that button is enabled,
// wherever the focus is on the demonstration tab or on Трассировка (the tabs that show the run), never on the copy
// tab.
#include "snapshot.h"
#include "trace_tab.h"
#include "window_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QTableView>

namespace {

struct Press {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

}  // namespace

Q_DECLARE_METATYPE(Press)

class KeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> shown;

    // A key goes where the keyboard sends it: to the focused widget.
    void Hit(Press press) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target != nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(press.key), press.modifiers);
        QCoreApplication::processEvents();  // what the event loop does next, before the following key
    }
    bool FocusOnDemonstrationTab() const {
        const QWidget* page = &View(*shown->form->PageControl1->Controls().front());
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && page->isAncestorOf(focus);
    }

private slots:
    void init() {
        shown = ActiveShownWindow();
        QVERIFY(shown != nullptr);
    }
    void cleanup() { shown.reset(); }

    void keyActsAsItsButton_data() {
        QTest::addColumn<QString>("before");  // clicks that set the scene
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focus");  // a button to focus first, if any
        QTest::addColumn<Press>("press");
        QTest::addColumn<QString>("click");  // the click the key stands for; empty: none
        const QString all = QStringLiteral("S") + QString(86, u'N');
        QTest::newRow("ready: F8 starts") << "" << 0 << "" << Press{Qt::Key_F8} << "S";
        QTest::newRow("ready: F7 starts") << "" << 0 << "" << Press{Qt::Key_F7} << "S";
        QTest::newRow("ready: Right starts") << "" << 0 << "" << Press{Qt::Key_Right} << "S";
        QTest::newRow("ready: PgDn starts") << "" << 0 << "" << Press{Qt::Key_PageDown} << "S";
        QTest::newRow("stepping: F8 steps") << "SN" << 0 << "" << Press{Qt::Key_F8} << "N";
        QTest::newRow("stepping: F7 steps") << "SN" << 0 << "" << Press{Qt::Key_F7} << "N";
        QTest::newRow("stepping: Right steps") << "SN" << 0 << "" << Press{Qt::Key_Right} << "N";
        QTest::newRow("stepping: PgDn steps") << "SN" << 0 << "" << Press{Qt::Key_PageDown} << "N";
        QTest::newRow("Right on the focused Stop button steps") << "SN" << 0 << "bbStop" << Press{Qt::Key_Right} << "N";
        QTest::newRow("PgDn on the focused Pause button steps")
            << "SN" << 0 << "bbPauseAuto" << Press{Qt::Key_PageDown} << "N";
        QTest::newRow("auto run: F8 does nothing") << "A" << 0 << "" << Press{Qt::Key_F8} << "";
        QTest::newRow("after the run: F8 starts again") << all << 0 << "" << Press{Qt::Key_F8} << "S";
        QTest::newRow("ready: F9 runs automatically") << "" << 0 << "" << Press{Qt::Key_F9} << "A";
        QTest::newRow("stepping: F9 is Pause") << "S" << 0 << "" << Press{Qt::Key_F9} << "P";
        QTest::newRow("auto run: F9 pauses") << "A" << 0 << "" << Press{Qt::Key_F9} << "P";
        QTest::newRow("paused: F9 resumes") << "AP" << 0 << "" << Press{Qt::Key_F9} << "P";
        QTest::newRow("stepping: Esc stops") << "SNN" << 0 << "" << Press{Qt::Key_Escape} << "X";
        QTest::newRow("stepping: Ctrl+F2 stops") << "SNN" << 0 << "" << Press{Qt::Key_F2, Qt::ControlModifier} << "X";
        QTest::newRow("auto run: Esc stops") << "A" << 0 << "" << Press{Qt::Key_Escape} << "X";
        QTest::newRow("ready: Esc does nothing") << "" << 0 << "" << Press{Qt::Key_Escape} << "";
        QTest::newRow("F2 alone does nothing") << "SN" << 0 << "" << Press{Qt::Key_F2} << "";
        QTest::newRow("stepping: Left goes back") << "SNN" << 0 << "" << Press{Qt::Key_Left} << "B";
        QTest::newRow("stepping: PgUp goes back") << "SNN" << 0 << "" << Press{Qt::Key_PageUp} << "B";
        QTest::newRow("auto run: PgUp pauses and goes back") << "ATT" << 0 << "" << Press{Qt::Key_PageUp} << "B";
        QTest::newRow("after the run: Left returns into it") << all << 0 << "" << Press{Qt::Key_Left} << "B";
        QTest::newRow("first step: Left does nothing") << "S" << 0 << "" << Press{Qt::Key_Left} << "";
        QTest::newRow("ready: PgUp does nothing") << "" << 0 << "" << Press{Qt::Key_PageUp} << "";
        QTest::newRow("Left on the focused slider goes back") << "SNNN" << 0 << "tbTimeline" << Press{Qt::Key_Left} << "B";
        QTest::newRow("Right on the focused slider steps") << "SNNN" << 0 << "tbTimeline" << Press{Qt::Key_Right} << "N";
        QTest::newRow("Home jumps to the first step") << "SNNNN" << 0 << "" << Press{Qt::Key_Home} << "H";
        QTest::newRow("End jumps before the end") << "SN" << 0 << "" << Press{Qt::Key_End} << "E";
        QTest::newRow("ready: End starts a run there") << "" << 0 << "" << Press{Qt::Key_End} << "E";
        QTest::newRow("trace tab: F8 starts") << "" << 2 << "table" << Press{Qt::Key_F8} << "S";
        QTest::newRow("trace tab: Right steps") << "SN" << 2 << "table" << Press{Qt::Key_Right} << "N";
        QTest::newRow("trace tab: a clicker's PgDn steps") << "SN" << 2 << "table" << Press{Qt::Key_PageDown} << "N";
        QTest::newRow("trace tab: Left goes back") << "SNN" << 2 << "table" << Press{Qt::Key_Left} << "B";
        QTest::newRow("trace tab: a clicker's PgUp goes back") << "SNN" << 2 << "table" << Press{Qt::Key_PageUp} << "B";
        QTest::newRow("trace tab: F9 runs automatically") << "" << 2 << "table" << Press{Qt::Key_F9} << "A";
        QTest::newRow("trace tab: Esc stops") << "SNN" << 2 << "table" << Press{Qt::Key_Escape} << "X";
        QTest::newRow("trace tab: Home jumps to the first step") << "SNNNN" << 2 << "table" << Press{Qt::Key_Home} << "H";
        QTest::newRow("trace tab: Right on its check box steps") << "SN" << 2 << "showAll" << Press{Qt::Key_Right} << "N";
        QTest::newRow("copy tab: Left does nothing") << "SNN" << 1 << "" << Press{Qt::Key_Left} << "";
        QTest::newRow("copy tab: F8 does nothing") << "" << 1 << "" << Press{Qt::Key_F8} << "";
        QTest::newRow("copy tab: Esc does nothing") << "SN" << 1 << "" << Press{Qt::Key_Escape} << "";
    }
    void keyActsAsItsButton() {
        QFETCH(QString, before);
        QFETCH(int, page);
        QFETCH(QString, focus);
        QFETCH(Press, press);
        QFETCH(QString, click);
        DemonstrationForm& form = *shown->form;
        Play(form, before);
        QCoreApplication::processEvents();  // the event loop runs between the clicks and the key
        form.PageControl1->SetActivePageIndex(page);
        if (page == 1) View(*form.Memo1).setFocus();  // as when selecting text to copy
        if (page == 2) {
            TraceTab* tab = TraceTabOf(form);
            QVERIFY(tab != nullptr);
            QWidget& target = focus == "table" ? static_cast<QWidget&>(tab->Table()) : tab->ShowAll();
            target.setFocus();
            QCOMPARE(QApplication::focusWidget(), &target);
        } else if (!focus.isEmpty()) {
            View(*form.FindComponent(focus.toStdString())).setFocus();
            QCOMPARE(QApplication::focusWidget(), &View(*form.FindComponent(focus.toStdString())));
        }
        const DemoSnapshot start = TakeSnapshot(form);

        DemonstrationForm clicked;  // the same scene played on buttons only
        Play(clicked, before + click);

        Hit(press);
        QCOMPARE(TakeSnapshot(form) == TakeSnapshot(clicked), true);
        QCOMPARE(TakeSnapshot(form) == start, click.isEmpty());
    }

    // Keys alone through start, stop, auto run and pause: as buttons disable, the focus moves on but stays on
    // the tab, so the next key still works.
    void keysKeepWorkingAsButtonsDisable() {
        const std::pair<Press, QChar> keys[] = {
            {{Qt::Key_F8}, u'S'},     {{Qt::Key_Right}, u'N'}, {{Qt::Key_Escape}, u'X'},
            {{Qt::Key_F9}, u'A'},     {{Qt::Key_F9}, u'P'},    {{Qt::Key_PageDown}, u'N'},
            {{Qt::Key_F2, Qt::ControlModifier}, u'X'}, {{Qt::Key_F8}, u'S'}, {{Qt::Key_F9}, u'P'},
            {{Qt::Key_Escape}, u'X'}, {{Qt::Key_F7}, u'S'},
        };
        DemonstrationForm clicked;
        int n = 0;
        for (const auto& [press, click] : keys) {
            Hit(press);
            Play(clicked, QString(click));
            QVERIFY2(TakeSnapshot(*shown->form) == TakeSnapshot(clicked), QByteArray::number(n));
            QVERIFY2(FocusOnDemonstrationTab(), QByteArray::number(n));
            ++n;
        }
    }

    // Space presses the focused button; when that click disables it, the focus goes on to the next enabled
    // button, so Space can walk the run.
    void spaceWalksTheRun_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("spaces");
        QTest::addColumn<QString>("clicks");  // what the spaces stand for
        QTest::addColumn<QString>("focusAfter");
        const QString nexts85 = QStringLiteral("S") + QString(85, u'N');
        QTest::newRow("Start, then Next twice") << "" << "bbStart" << 3 << "SNN" << "bbNext";
        QTest::newRow("Stop") << "SN" << "bbStop" << 1 << "X" << "bbAuto";
        QTest::newRow("Auto") << "" << "bbAuto" << 1 << "A" << "bbPauseAuto";
        QTest::newRow("the last step") << nexts85 << "bbNext" << 1 << "N" << "bbAuto";
    }
    void spaceWalksTheRun() {
        QFETCH(QString, before);
        QFETCH(QString, focus);
        QFETCH(int, spaces);
        QFETCH(QString, clicks);
        QFETCH(QString, focusAfter);
        DemonstrationForm& form = *shown->form;
        Play(form, before);
        QCoreApplication::processEvents();
        View(*form.FindComponent(focus.toStdString())).setFocus();
        for (int i = 0; i < spaces; ++i) Hit({Qt::Key_Space});
        DemonstrationForm clicked;
        Play(clicked, before + clicks);
        QCOMPARE(TakeSnapshot(form) == TakeSnapshot(clicked), true);
        QCOMPARE(QApplication::focusWidget(), &View(*form.FindComponent(focusAfter.toStdString())));
    }

    void tabOrderFollowsTheButtons() {
        DemonstrationForm& form = *shown->form;
        for (TBitBtn* b : {form.bbStart, form.bbNext, form.bbStop, form.bbAuto, form.bbPauseAuto}) b->SetEnabled(true);
        View(*form.bbStart).setFocus();
        for (TBitBtn* expected : {form.bbNext, form.bbStop, form.bbAuto, form.bbPauseAuto}) {
            Hit({Qt::Key_Tab});
            QCOMPARE(QApplication::focusWidget(), &View(*expected));
        }
    }

    // Ready: Tab skips the disabled Next and Stop and brings the frame to Auto.
    void focusedButtonShowsAFrame() {
        QWidget& autoRun = View(*shown->form->bbAuto);
        const QImage plain = autoRun.grab().toImage();
        Hit({Qt::Key_Tab});
        QVERIFY(autoRun.hasFocus());
        QVERIFY(autoRun.grab().toImage() != plain);
    }
};

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
