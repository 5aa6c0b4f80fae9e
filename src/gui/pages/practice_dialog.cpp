// Lists the practice set under its level headings.
#include "practice_dialog.h"

#include "practice_set.h"
#include "program_memory.h"
#include "zoomed_widgets.h"

#include <QDialogButtonBox>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QString Text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

PracticeDialog::PracticeDialog(QWidget* parent)
    : QDialog(parent), tree_(new QTreeWidget(this)), pascal_(new QRadioButton(QStringLiteral("Паскаль"), this)),
      python_(new QRadioButton(QStringLiteral("Python"), this)) {
    setWindowTitle(QStringLiteral("Задачи"));
    resize(ZoomedFor(*this, 860), ZoomedFor(*this, 560));  // the window's zoom: its type is zoomed too
    tree_->setHeaderLabels({QStringLiteral("Задача"), QStringLiteral("Вопрос")});
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    QTreeWidgetItem* group = nullptr;
    int level = 0;
    const auto& tasks = PracticeTasks();
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (group == nullptr || tasks[i].level != level) {
            level = tasks[i].level;
            group = new QTreeWidgetItem(tree_, {Text(LevelName(level))});
            group->setFlags(Qt::ItemIsEnabled);
            group->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(group, {QStringLiteral("%1. %2").arg(i + 1).arg(Text(tasks[i].title)),
                                                 Text(tasks[i].question.text)});
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    tree_->expandAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Open)->setText(QStringLiteral("Открыть"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Chosen() >= 0) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (Chosen() >= 0) accept();
    });
    auto* languages = new QButtonGroup(this);
    languages->addButton(pascal_);
    languages->addButton(python_);
    (PracticeLanguage() == tree::Language::Python ? python_ : pascal_)->setChecked(true);
    auto* languageRow = new QHBoxLayout;
    auto* languageLabel = new QLabel(QStringLiteral("Язык программ:"), this);
    languageRow->addWidget(languageLabel);
    languageRow->addWidget(pascal_);
    languageRow->addWidget(python_);
    languageRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(languageRow);
    layout->addWidget(tree_);
    layout->addWidget(buttons);
}

int PracticeDialog::Chosen() const {
    const QTreeWidgetItem* item = tree_->currentItem();
    const QVariant index = item != nullptr ? item->data(0, Qt::UserRole) : QVariant();
    return index.isValid() ? index.toInt() : -1;
}

tree::Language PracticeDialog::Language() const {
    return python_->isChecked() ? tree::Language::Python : tree::Language::Pascal;
}
