// The application as main() prepares it, started with -reverse on a machine without a Russian locale:
// Qt's own texts are Russian and the layout stays left to right.
#include "control_views.h"
#include "file_dialogs.h"
#include "form_window.h"
#include "startup.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <vector>

namespace {
Qt::LayoutDirection g_directionBeforePreparing = Qt::LayoutDirectionAuto;

// A menu entry as the user reads it: without the mnemonic '&' and the shortcut after a tab.
QString Shown(const QAction* action) { return action->text().section(QLatin1Char('\t'), 0, 0).remove(u'&'); }
}  // namespace

class StartupAppTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        form_ = std::make_unique<DemonstrationForm>();
        window_ = std::make_unique<FormWindow>(*form_);
        window_->show();
        // Pages build their views when first shown.
        for (QTabWidget* tabs : window_->findChildren<QTabWidget*>())
            for (int i = tabs->count() - 1; i >= 0; --i) tabs->setCurrentIndex(i);
    }

    void layoutStaysLeftToRightDespiteReverse() {
        QCOMPARE(g_directionBeforePreparing, Qt::RightToLeft);  // -reverse did take effect at first
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(window_->layoutDirection(), Qt::LeftToRight);
        for (QWidget* child : window_->findChildren<QWidget*>())
            QVERIFY2(child->layoutDirection() == Qt::LeftToRight, qPrintable(child->objectName()));
    }

    void memoContextMenuIsRussian_data() {
        QTest::addColumn<QString>("memo");
        QTest::newRow("program text") << "Memo1";
        QTest::newRow("screen output") << "mOut";
    }
    void memoContextMenuIsRussian() {
        QFETCH(QString, memo);
        TMemo* component = memo == "Memo1" ? form_->Memo1 : form_->mOut;
        auto* edit = dynamic_cast<QPlainTextEdit*>(ViewOf(*component) ? &ViewOf(*component)->Widget() : nullptr);
        QVERIFY2(edit != nullptr, "the memo has no view");
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        QStringList entries;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) entries << Shown(action);
        QVERIFY2(entries.contains(QStringLiteral("Копировать")), qPrintable(entries.join(", ")));
        QVERIFY2(entries.contains(QStringLiteral("Выделить всё")), qPrintable(entries.join(", ")));
    }

    // The open and save dialogs, Qt's own here (the platform has none): every word Russian, sizes and dates too, and
    // nothing cut off, in the list or around it.
    void fileDialogsSpeakRussianWithNothingCut_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("open") << static_cast<int>(QFileDialog::AcceptOpen);
        QTest::newRow("save") << static_cast<int>(QFileDialog::AcceptSave);
    }
    void fileDialogsSpeakRussianWithNothingCut() {
        QFETCH(int, mode);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("задачи")));
        QFile program(dir.filePath(QStringLiteral("программа.pas")));
        QVERIFY(program.open(QIODevice::WriteOnly) && program.write(QByteArray(209, ' ')) == 209);
        program.close();
        const auto dialog = MakeFileDialog(window_.get(), QStringLiteral("Открыть программу"),
                                           static_cast<QFileDialog::AcceptMode>(mode),
                                           QStringLiteral("Программы на Паскале (*.pas *.pp);;Все файлы (*)"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setViewMode(QFileDialog::Detail);
        dialog->setDirectory(dir.path());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* list = dialog->findChild<QTreeView*>();
        QVERIFY(list != nullptr);
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
        QTest::qWait(50);
        QStringList texts;
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                texts << label->text();
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            }
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                texts << button->text();
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            }
        }
        auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        QVERIFY(places != nullptr);
        QVERIFY(places->viewport()->width() >= static_cast<QAbstractItemView*>(places)->sizeHintForColumn(0));
        const QAbstractItemModel& model = *list->model();
        QMap<QString, QStringList> rows;
        for (int c = 0; c < model.columnCount(list->rootIndex()); ++c) {
            if (list->isColumnHidden(c)) continue;
            texts << model.headerData(c, Qt::Horizontal).toString();
            QVERIFY2(list->columnWidth(c) >= static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c), qPrintable(model.headerData(c, Qt::Horizontal).toString()));
            QVERIFY(list->header()->sectionSize(c) >= list->header()->sectionSizeHint(c));
            for (int r = 0; r < model.rowCount(list->rootIndex()); ++r) {
                const QModelIndex at = model.index(r, c, list->rootIndex());
                rows[model.index(r, 0, list->rootIndex()).data().toString()] << at.data().toString();
                if (c > 0) texts << at.data().toString();
            }
        }
        const QStringList folder = rows.value(QStringLiteral("задачи"));
        const QStringList file = rows.value(QStringLiteral("программа.pas"));
        QCOMPARE(folder.value(2), QStringLiteral("Папка"));
        QCOMPARE(file.value(1), QStringLiteral("209 байт"));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")).match(file.value(3)).hasMatch(),
                 qPrintable(file.value(3)));
        // The words Qt says in English when its texts or the locale are missing.
        static const QRegularExpression english(QStringLiteral(
            "\\b(Folder|bytes|Name|Size|Type|Date|Modified|Look|File|Files|Open|Save|Cancel|source|code|Jan|Feb|Mar|Apr|"
            "May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b"));
        for (const QString& text : texts) QVERIFY2(!english.match(text).hasMatch(), qPrintable(text));
        if (const QString shots = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS"); !shots.isEmpty())
            dialog->grab().save(shots + QStringLiteral("/file-dialog-%1.png").arg(QTest::currentDataTag()));
        dialog->reject();
    }

private:
    std::unique_ptr<DemonstrationForm> form_;
    std::unique_ptr<FormWindow> window_;
};

int main(int argc, char* argv[]) {
    std::vector<char*> args(argv, argv + argc);
    char reverse[] = "-reverse";
    args.insert(args.begin() + 1, reverse);
    int count = static_cast<int>(args.size());
    QApplication app(count, args.data());
    g_directionBeforePreparing = QApplication::layoutDirection();
    PrepareRussianApplication(app);
    StartupAppTest test;
    return QTest::qExec(&test, count, args.data());
}

#include "startup_app_test.moc"
