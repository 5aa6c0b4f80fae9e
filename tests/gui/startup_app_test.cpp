// The application as main() prepares it, started with -reverse on a machine without a Russian locale:
// Qt's own texts are Russian and the layout stays left to right.
#include "control_views.h"
#include "form_window.h"
#include "startup.h"

#include <QApplication>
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
