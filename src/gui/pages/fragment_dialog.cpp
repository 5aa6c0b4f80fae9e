// The fragment dialog's fields, filled from the task's text and checked by wrapping and compiling as they change.
#include "fragment_dialog.h"

#include "fragment_program.h"
#include "zoomed_widgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

const QStringList kTypes{"integer", "int64", "boolean"};
const QString kConstant = QStringLiteral("константа =");

QString KindOf(int indexes) {
    switch (indexes) {
    case 1: return QStringLiteral("массив");
    case 2: return QStringLiteral("двумерный массив");
    default: return QStringLiteral("переменная");
    }
}

QString TypeWord(pascal::Type type) {
    return type == pascal::Type::Int64 ? kTypes[1] : type == pascal::Type::Boolean ? kTypes[2] : kTypes[0];
}

QString BoundsText(const pascal::Declaration& d) {
    QString text = QStringLiteral("%1..%2").arg(d.low).arg(d.high);
    if (d.kind == pascal::Declaration::Kind::Grid) text += QStringLiteral(", %1..%2").arg(d.low2).arg(d.high2);
    return text;
}

}  // namespace

FragmentDialog::FragmentDialog(QWidget* parent, const ProgramDescription& text, const std::string& taskText)
    : QDialog(parent), text_(text) {
    setWindowTitle(QStringLiteral("Фрагмент программы"));
    // At the window's zoom, as its type is, but never taller or wider than the screen.
    const QRect room = screen() != nullptr ? screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    resize(std::min(ZoomedFor(*this, 760), room.width() * 19 / 20), std::min(ZoomedFor(*this, 600), room.height() * 9 / 10));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral(
        "В этом тексте нет заголовка программы и «begin … end.» — это фрагмент, как в экзаменационном задании. "
        "Его можно обернуть в программу: имена из фрагмента станут переменными (целыми, если не выбрать другой тип), "
        "а массивам нужны границы. Если в тексте задания они названы (например, «A[1..10]»), вставьте его сюда."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* taskLabel = new QLabel(QStringLiteral("Текст задания:"), this);
    task_ = new QPlainTextEdit(this);
    task_->setObjectName(QStringLiteral("fragmentTask"));
    task_->setTabChangesFocus(true);
    task_->setPlaceholderText(QStringLiteral("Например: Значения элементов двумерного массива A[1..10, 1..10] задаются "
                                             "с помощью следующего фрагмента программы…"));
    task_->setFixedHeight(QFontMetrics(task_->font()).lineSpacing() * 4 + ZoomedFor(*this, 12));
    task_->setPlainText(Text(taskText));
    taskLabel->setBuddy(task_);
    layout->addWidget(taskLabel);
    layout->addWidget(task_);
    auto* namesLabel = new QLabel(QStringLiteral("Имена во фрагменте:"), this);
    layout->addWidget(namesLabel);
    layout->addWidget(BuildNames(), 2);
    auto* previewLabel = new QLabel(QStringLiteral("Программа целиком (её можно будет скопировать):"), this);
    preview_ = new QPlainTextEdit(this);
    preview_->setObjectName(QStringLiteral("fragmentProgram"));
    preview_->setReadOnly(true);
    preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(ZoomedFor(*this, 13));
    preview_->setFont(mono);
    previewLabel->setBuddy(preview_);
    layout->addWidget(previewLabel);
    layout->addWidget(preview_, 3);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("fragmentProblem"));
    problem_->setWordWrap(true);
    QPalette red = problem_->palette();
    red.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    problem_->setPalette(red);
    layout->addWidget(problem_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    wrap_ = buttons->button(QDialogButtonBox::Ok);
    wrap_->setText(QStringLiteral("Обернуть и открыть"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(task_, &QPlainTextEdit::textChanged, this, [this] {
        TakeBoundsFromTask();
        Update();
    });
    TakeBoundsFromTask();
    Update();
}

// A row per name: an array's bounds (and element type), a scalar's type or a constant's value.
QWidget* FragmentDialog::BuildNames() {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* box = new QWidget(scroll);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const std::vector<pascal::Declaration> given = ParseDeclarations(text_.declarations).declarations;
    int line = 0;
    for (const pascal::FragmentName& name : pascal::NamesInFragment(text_.source)) {
        Row row{name.name, name.indexes};
        const QString shown = Text(name.name);
        auto* label = new QLabel(QStringLiteral("<b>%1</b> — %2").arg(shown.toHtmlEscaped(), KindOf(name.indexes)), box);
        label->setMinimumWidth(label->sizeHint().width());
        grid->addWidget(label, line, 0);
        row.type = new QComboBox(box);
        row.type->addItems(kTypes);
        const pascal::Declaration* declared = nullptr;
        for (const pascal::Declaration& d : given)
            if (QString::compare(Text(d.name), shown, Qt::CaseInsensitive) == 0) declared = &d;
        if (name.indexes > 0) {
            row.bounds = new QLineEdit(box);
            row.bounds->setPlaceholderText(name.indexes == 2 ? QStringLiteral("например 1..10, 1..10")
                                                             : QStringLiteral("например 1..10"));
            row.bounds->setAccessibleName(QStringLiteral("Границы массива %1").arg(shown));
            row.type->setAccessibleName(QStringLiteral("Тип элементов массива %1").arg(shown));
            label->setBuddy(row.bounds);
            if (declared != nullptr && declared->kind != pascal::Declaration::Kind::Scalar &&
                declared->kind != pascal::Declaration::Kind::Constant) {
                row.bounds->setText(BoundsText(*declared));
                row.type->setCurrentText(TypeWord(declared->type));
                row.boundsTyped = true;
            }
            grid->addWidget(row.bounds, line, 1);
            grid->addWidget(row.type, line, 2);
        } else {
            row.type->addItem(kConstant);
            row.value = new QLineEdit(box);
            row.value->setPlaceholderText(QStringLiteral("значение"));
            row.value->setAccessibleName(QStringLiteral("Значение константы %1").arg(shown));
            row.type->setAccessibleName(QStringLiteral("Тип переменной %1").arg(shown));
            label->setBuddy(row.type);
            if (declared != nullptr && declared->kind == pascal::Declaration::Kind::Constant) {
                row.type->setCurrentText(kConstant);
                row.value->setText(QString::number(declared->value));
            } else if (declared != nullptr && declared->kind == pascal::Declaration::Kind::Scalar) {
                row.type->setCurrentText(TypeWord(declared->type));
            }
            row.value->setEnabled(row.type->currentText() == kConstant);
            grid->addWidget(row.type, line, 1);
            grid->addWidget(row.value, line, 2);
        }
        rows_.push_back(row);
        const std::size_t index = rows_.size() - 1;
        if (row.bounds != nullptr) {
            connect(row.bounds, &QLineEdit::textEdited, this, [this, index] {
                rows_[index].boundsTyped = true;
                Update();
            });
        }
        if (row.value != nullptr) connect(row.value, &QLineEdit::textChanged, this, [this] { Update(); });
        connect(row.type, &QComboBox::currentTextChanged, this, [this, index] {
            if (rows_[index].value != nullptr) rows_[index].value->setEnabled(rows_[index].type->currentText() == kConstant);
            Update();
        });
        ++line;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(line, 1);
    scroll->setWidget(box);
    return scroll;
}

// Bounds the task's text names fill the arrays' fields not typed by hand.
void FragmentDialog::TakeBoundsFromTask() {
    const std::vector<pascal::Declaration> named = pascal::ArraysInTaskText(task_->toPlainText().toStdString());
    for (Row& row : rows_) {
        if (row.bounds == nullptr || row.boundsTyped) continue;
        QString bounds;
        for (const pascal::Declaration& d : named) {
            if (QString::compare(Text(d.name), Text(row.name), Qt::CaseInsensitive) != 0) continue;
            bounds = BoundsText(d);
            row.type->setCurrentText(TypeWord(d.type));
            break;
        }
        row.bounds->setText(bounds);
    }
}

std::vector<std::string> FragmentDialog::Declarations() const {
    std::vector<std::string> texts;
    for (const Row& row : rows_) {
        const std::string type = row.type->currentText().toStdString();
        if (row.bounds != nullptr) {
            std::string text = row.name + "[" + row.bounds->text().trimmed().toStdString() + "]";
            if (type != "integer") text += " of " + type;
            texts.push_back(text);
        } else if (row.type->currentText() == kConstant) {
            texts.push_back(row.name + " = " + row.value->text().trimmed().toStdString());
        } else if (type != "integer") {
            texts.push_back(row.name + ": " + type);
        }
    }
    return texts;
}

// The program as the fields make it now; Обернуть only when it compiles.
void FragmentDialog::Update() {
    QString problem;
    for (const Row& row : rows_) {
        if (row.bounds != nullptr && row.bounds->text().trimmed().isEmpty()) {
            problem = QStringLiteral("Укажите границы массива %1.").arg(Text(row.name));
            break;
        }
    }
    const std::vector<std::string> texts = Declarations();
    const ReadDeclarations read = ParseDeclarations(texts);
    if (problem.isEmpty() && !read.Ok()) problem = Text(BadDeclarationMessage(read.bad));
    const pascal::WrappedFragment wrapped = pascal::WrapFragment(text_.source, read.declarations);
    preview_->setPlainText(Text(wrapped.program));
    if (problem.isEmpty() && !wrapped.Ok()) problem = Text(wrapped.errors.front().Text());
    if (problem.isEmpty()) {
        const pascal::Compilation compiled = pascal::CompileFragment(wrapped);
        if (!compiled.Ok()) problem = QStringLiteral("Во фрагменте ошибка: ") + Text(compiled.errors.front().Text());
    }
    problem_->setText(problem);
    wrap_->setEnabled(problem.isEmpty());
}

ProgramDescription FragmentDialog::Wrapped() const {
    ProgramDescription program = FragmentProgram(text_.source, Declarations(), task_->toPlainText().trimmed().toStdString(),
                                                 text_.file);
    program.input = text_.input;
    return program;
}

const FragmentDialog::Row* FragmentDialog::RowOf(const std::string& name) const {
    for (const Row& row : rows_)
        if (row.name == name) return &row;
    return nullptr;
}

QLineEdit* FragmentDialog::BoundsOf(const std::string& name) const {
    const Row* row = RowOf(name);
    return row != nullptr ? row->bounds : nullptr;
}

QComboBox* FragmentDialog::TypeOf(const std::string& name) const {
    const Row* row = RowOf(name);
    return row != nullptr ? row->type : nullptr;
}

QLineEdit* FragmentDialog::ValueOf(const std::string& name) const {
    const Row* row = RowOf(name);
    return row != nullptr ? row->value : nullptr;
}

std::vector<std::string> FragmentDialog::Names() const {
    std::vector<std::string> names;
    for (const Row& row : rows_) names.push_back(row.name);
    return names;
}
