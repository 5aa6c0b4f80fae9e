// The Трассировка page: its table follows the run, hides the steps to come, and a row click or Enter seeks.
#include "run_buttons.h"
#include "trace_tab.h"
#include "build.h"
#include "builtin_trace.h"
#include "program_description.h"
#include "trace_table_model.h"
#include "window_support.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace {

constexpr int kSteps = 87;

// The form on its trace page, the page built.
struct TracePage {
    TracePage() : tab(Open()) {}
    TraceTab& Open() {
        shown.form->PageControl1->SetActivePageIndex(2);
        TraceTab* page = TraceTabOf(*shown.form);
        if (page == nullptr) qFatal("the form has no trace page");
        return *page;
    }
    ShownWindow shown;
    TraceTab& tab;
    DemonstrationForm& Form() const { return *shown.form; }
    QTableView& Table() const { return tab.Table(); }
    int SelectedRow() const {
        const auto rows = Table().selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    bool RowInView(int row) const {
        const QRect cell = Table().visualRect(Table().model()->index(row, 0));
        return cell.isValid() && Table().viewport()->rect().contains(cell);
    }
};

}  // namespace

class TraceTabTest : public QObject {
    Q_OBJECT

private slots:
    void tableFollowsTheRun_data() {
        QTest::addColumn<QString>("moves");  // S N B X: buttons; a number: the timeline moved to that step
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected");
        QTest::newRow("ready: no rows") << "" << 0 << -1;
        QTest::newRow("start") << "S" << 1 << 0;
        QTest::newRow("next") << "SNNN" << 4 << 3;
        QTest::newRow("back hides the step undone") << "SNNNB" << 3 << 2;
        QTest::newRow("seek forward, row kept in view") << "S 60" << 60 << 59;
        QTest::newRow("seek back") << "S 60 12" << 12 << 11;
        QTest::newRow("seek from ready starts there") << "45" << 45 << 44;
        QTest::newRow("run ended") << "S 86 N" << kSteps << kSteps - 1;
        QTest::newRow("stop") << "SNN X" << 0 << -1;
    }
    void tableFollowsTheRun() {
        QFETCH(QString, moves);
        QFETCH(int, rows);
        QFETCH(int, selected);
        TracePage page;
        QVERIFY(QTest::qWaitForWindowExposed(page.shown.window.get()));
        for (const QString& move : moves.split(u' ', Qt::SkipEmptyParts)) {
            bool number = false;
            const int step = move.toInt(&number);
            if (number) {
                page.Form().tbTimeline->MoveTo(step);
            } else {
                for (QChar c : move) {
                    if (c == u'B')
                        page.Form().bbBack->Click();
                    else
                        Play(page.Form(), QString(c));
                }
            }
        }
        QCOMPARE(page.Table().model()->rowCount(), rows);
        QCOMPARE(page.SelectedRow(), selected);
        if (selected >= 0) {
            QVERIFY(page.RowInView(selected));
            QCOMPARE(page.Table().model()->index(selected, 0).data().toString(), QString::number(selected + 1));
        }
    }

    // The run's buttons on the page: enabled as the demonstration's, and a click there is a click there.
    void runButtonsOnThePageActAsTheDemonstrations() {
        TracePage page;
        QVERIFY(QTest::qWaitForWindowExposed(page.shown.window.get()));
        DemonstrationForm& form = page.Form();
        RunButtons& buttons = page.tab.Buttons();
        const auto same = [&] {
            for (const TBitBtn* b : {form.bbStart, form.bbNext, form.bbStop, form.bbAuto, form.bbPauseAuto, form.bbBack})
                if (buttons.ButtonFor(*b).isEnabled() != b->Enabled()) return false;
            return buttons.Counter().text() == QString::fromStdString(form.lblStep->Caption());
        };
        QVERIFY(same());
        QTest::mouseClick(&buttons.ButtonFor(*form.bbStart), Qt::LeftButton);
        QCOMPARE(form.GetPlayer().Step(), 1);
        QTest::mouseClick(&buttons.ButtonFor(*form.bbNext), Qt::LeftButton);
        QTest::mouseClick(&buttons.ButtonFor(*form.bbNext), Qt::LeftButton);
        QCOMPARE(form.GetPlayer().Step(), 3);
        QCOMPARE(page.SelectedRow(), 2);
        QVERIFY(same());
        QTest::mouseClick(&buttons.ButtonFor(*form.bbBack), Qt::LeftButton);
        QCOMPARE(form.GetPlayer().Step(), 2);
        QTest::mouseClick(&buttons.ButtonFor(*form.bbStop), Qt::LeftButton);
        QCOMPARE(form.GetPlayer().State(), RunState::Ready);
        QVERIFY(same());
        QVERIFY(buttons.ButtonFor(*form.bbNext).toolTip().contains(QStringLiteral("F8")));
    }

    void showAllShowsFutureRowsGreyed() {
        TracePage page;
        PlaySteps(page.Form(), 4);  // step 5
        page.tab.ShowAll().setChecked(true);
        QAbstractItemModel& model = *page.Table().model();
        QCOMPARE(model.rowCount(), kSteps);
        QCOMPARE(page.SelectedRow(), 4);
        QVERIFY(!model.index(4, 3).data(Qt::ForegroundRole).isValid());
        QVERIFY(model.index(5, 3).data(Qt::ForegroundRole).isValid());
        // The future's values are there, greyed: the last step before the end printed the last element.
        QCOMPARE(model.index(kSteps - 2, 3).data().toString(), QStringLiteral("11"));
        page.Form().bbNext->Click();
        QVERIFY(!model.index(5, 3).data(Qt::ForegroundRole).isValid());
        page.tab.ShowAll().setChecked(false);
        QCOMPARE(model.rowCount(), 6);
    }

    void rowClickOrEnterSeeks_data() {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("row");
        QTest::newRow("click back") << false << 2;
        QTest::newRow("click ahead") << false << 40;
        QTest::newRow("enter back") << true << 1;
        QTest::newRow("enter ahead") << true << 70;
    }
    void rowClickOrEnterSeeks() {
        QFETCH(bool, enter);
        QFETCH(int, row);
        TracePage page;
        QVERIFY(QTest::qWaitForWindowExposed(page.shown.window.get()));
        PlaySteps(page.Form(), 9);
        page.tab.ShowAll().setChecked(true);
        QTableView& table = page.Table();
        const QModelIndex target = table.model()->index(row, 4);
        table.scrollTo(target);
        if (enter) {
            table.setFocus();
            table.setCurrentIndex(target);  // as the arrow keys leave it
            QTest::keyClick(&table, Qt::Key_Return);
        } else {
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(target).center());
        }
        QCOMPARE(page.Form().GetPlayer().Step(), row + 1);
        QCOMPARE(page.Form().lblStep->Caption(), "Шаг " + std::to_string(row + 1) + " из 87");
        QCOMPARE(page.SelectedRow(), row);
    }

    // Step 49, A[i]:=A[10-i]-1 with i = 0: A[0] is written and A[10] read; the selected row still shows the colours.
    void currentRowShowsWrittenAndReadCells() {
        TracePage page;
        QVERIFY(QTest::qWaitForWindowExposed(page.shown.window.get()));
        page.Form().tbTimeline->MoveTo(49);
        QTableView& table = page.Table();
        QCOMPARE(page.SelectedRow(), 48);
        const QImage shot = table.viewport()->grab().toImage();
        auto fill = [&](int column) {
            const QRect cell = table.visualRect(table.model()->index(48, column));
            return shot.pixelColor(cell.left() + 3, cell.center().y());
        };
        QCOMPARE(fill(4), QColor(255, 255, 0));     // A[0]
        QCOMPARE(fill(14), QColor(255, 194, 128));  // A[10]
        QVERIFY(fill(5) != QColor(255, 255, 0) && fill(5) != QColor(255, 194, 128));
        const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(page.shown.window->grab().save(QDir(dir).filePath(QStringLiteral("trace-tab.png"))));
        }
    }

    void headersNameTheLayoutsCells() {
        TracePage page;
        QStringList headers;
        for (int c = 0; c < page.Table().model()->columnCount(); ++c)
            headers << page.Table().model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers.join(u';'),
                 QStringLiteral("Шаг;Строка;Оператор;i;A[0];A[1];A[2];A[3];A[4];A[5];A[6];A[7];A[8];"
                                "A[9];A[10];Вывод"));
    }

    // A run that fails: the message has a column of its own, filled on the failing row only, never in the output;
    // that row carries the error sign and a pale red.
    void aFailedStepHasItsMessageApartAndItsRowMarked() {
        TracePage page;
        const char* source = "program f;\nvar\n  i: integer;\n  A: array[1..2] of integer;\nbegin\n"
                             "  for i := 1 to 3 do\n  begin\n    write(i);\n    A[i] := i;\n  end;\nend.\n";
        const BuiltProgram built = BuildProgram(source);
        QVERIFY(built.Ok());
        page.Form().LoadProgram(built.trace, FileProgram(source, tree::Language::Pascal, "f", "f.pas"));
        page.tab.ShowAll().setChecked(true);
        QAbstractItemModel& model = *page.Table().model();
        const int columns = model.columnCount();
        QCOMPARE(model.headerData(columns - 1, Qt::Horizontal).toString(), QStringLiteral("Ошибка"));
        QCOMPARE(model.headerData(columns - 2, Qt::Horizontal).toString(), QStringLiteral("Вывод"));
        const int last = model.rowCount() - 1;
        const QString message = QString::fromStdString(built.trace->FaultMessage());
        QVERIFY(message.contains(QStringLiteral("вне границ")));
        for (int row = 0; row <= last; ++row) {
            QCOMPARE(model.index(row, columns - 1).data().toString(), row == last ? message : QString());
            QVERIFY(!model.index(row, columns - 2).data().toString().contains(message));
            QCOMPARE(model.index(row, 0).data(TraceTableModel::FaultRole).toBool(), row == last);
            QCOMPARE(model.index(row, 0).data(Qt::DecorationRole).isValid(), row == last);
        }
        QCOMPARE(model.index(last - 1, columns - 2).data().toString(), QStringLiteral("3"));  // printed just before
        QCOMPARE(model.index(last, columns - 2).data().toString(), QString());
        QVERIFY(model.index(last, 1).data(Qt::BackgroundRole).value<QBrush>().color() !=
                model.index(last - 1, 1).data(Qt::BackgroundRole).value<QBrush>().color());
    }

    // Another program loaded into the player: the columns come from its layout, the rows from its run.
    void modelFollowsALoadedRun() {
        Player player(RecordBuiltinTrace());
        TraceTableModel model(player);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        MemoryLayout layout;
        layout.AddScalar("n");
        layout.AddArray("B", 1, 3);
        TraceBuilder builder({"n := 7;", "B[n - 6] := n;"}, layout);
        StepRecord step;
        step.line = 1;
        step.writes = {{0, CellValue::Int(7)}};
        builder.Add(step);
        step.line = 2;
        step.writes = {{1, CellValue::Int(7)}};
        builder.Add(step);
        builder.EndRun();
        player.Load(builder.Finish());
        model.Reload();  // as the trace tab does when the form loads another program
        QCOMPARE(resets.size(), 1);
        QStringList headers;
        for (int c = 0; c < model.columnCount(); ++c) headers << model.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers.join(u';'), QStringLiteral("Шаг;Строка;Оператор;n;B[1];B[2];B[3];Вывод"));
        QCOMPARE(model.rowCount(), 0);
        player.Seek(2);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("B[n - 6] := n;"));
        QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("7"));
        QCOMPARE(model.index(1, 4).data().toString(), QStringLiteral("7"));
        QCOMPARE(model.index(1, 5).data().toString(), QStringLiteral("?!"));
    }
};

QTEST_MAIN(TraceTabTest)
#include "trace_tab_test.moc"
