// The runs page's widgets; runs, searches, checks and explanations come from the core (src/runs).
#include "runs_page.h"

#include "sheet_page.h"
#include "control_views.h"
#include "guarded.h"
#include "zoomed_widgets.h"
#include "runs_table_model.h"
#include "slice_runner.h"
#include "step_link.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

const QColor kRightColor(0xC6, 0xEF, 0xCE);
const QColor kWrongColor(0xFF, 0xC7, 0xCE);
// Lists up to this long are run at once; longer ones in slices, with progress.
constexpr std::size_t kRunAtOnce = 100;
constexpr std::size_t kRowsPerChunk = 32;
constexpr std::int64_t kValuesPerChunk = 64;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QFont Scaled(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Type in component pixels: the window's zoom enlarges it with the form.
void Type(QWidget& widget, int pixels, bool bold = false) { SetStoredFont(widget, Scaled(widget.font(), pixels, bold)); }

void SetDescription(QWidget& widget, const QString& description) {
    widget.setAccessibleDescription(description);
    QAccessibleEvent event(&widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void Paint(QLineEdit& entry, std::optional<Verdict> verdict) {
    QPalette pal = entry.palette();
    QColor base = QPalette().color(QPalette::Base);
    if (verdict == Verdict::Right) base = kRightColor;
    if (verdict == Verdict::Wrong) base = kWrongColor;
    pal.setColor(QPalette::Base, base);
    entry.setPalette(pal);
}

int Clamped(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString Escaped(const std::string& s) { return Q(s).toHtmlEscaped(); }

QString Printed(const RunRow& row) {
    const QString output = Escaped(OutputOnOneLine(row.outcome.output));
    if (row.outcome.Finished()) return output.isEmpty() ? QStringLiteral("—") : output;
    return (output.isEmpty() ? QString() : output + QStringLiteral(" / ")) + EndText(row.outcome).toHtmlEscaped();
}

}  // namespace

RunsPage::RunsPage(DemonstrationForm& form, QWidget* parent)
    : QWidget(parent), form_(form), runner_(new SliceRunner(this)) {
    setObjectName(QStringLiteral("RunsPage"));
    SetStoredFont(*this, Scaled(font(), 13));  // the page's own words a little larger than the window's captions
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ProgramChanged(form_);
    form_.AddProgramListener(this);
}

RunsPage::~RunsPage() { form_.RemoveProgramListener(this); }

// Built when first shown: the tab costs nothing until a pupil opens it.
void RunsPage::showEvent(QShowEvent*) {
    if (!Built()) Build();
}

// One of this page's runs opened on the demonstration keeps the table; any other program starts it again.
void RunsPage::ProgramChanged(DemonstrationForm& form) {
    if (opened_ && form.Program() == *opened_) {
        if (model_ != nullptr) model_->SetOpened(openedRow_);
        return;
    }
    opened_.reset();
    openedRow_ = -1;
    base_ = form.Program();
    Reset();
    // The page is for a program that reads its input, or whose question is about many runs.
    const bool shown = base_.question.OverRuns() != nullptr || !base_.runs.empty() || program_->ReadsInput();
    const auto& pages = form.PageControl1->Controls();
    const auto at = std::find(pages.begin(), pages.end(), form.RunsSheet);
    if (!shown && at != pages.end() && form.PageControl1->ActivePageIndex() == at - pages.begin())
        form.PageControl1->SetActivePageIndex(0);
    form.RunsSheet->SetTabVisible(shown);
}

void RunsPage::Reset() {
    runner_->Cancel();
    program_ = std::make_unique<RunsProgram>(base_.source, base_.language);
    const Asked* asked = base_.question.OverRuns();
    asked_ = asked ? std::optional<Asked>(*asked) : std::nullopt;
    taskRuns_.clear();
    if (!base_.runs.empty()) {
        const InputList list = ParseInputList(base_.runs);
        if (list.Ok()) taskRuns_ = list.runs;
    }
    parameterError_.reset();
    if (asked_ && asked_->SearchesParameter()) parameterError_ = program_->FindParameter(asked_->name);
    search_.reset();
    searched_.reset();
    pairs_.clear();
    if (Built()) {
        ShowQuestion();
        RunList();
    }
}

void RunsPage::Build() {
    auto* content = new QWidget(this);
    layout()->addWidget(content);
    auto* column = new QVBoxLayout(content);

    question_ = new QLabel(content);
    question_->setObjectName(QStringLiteral("runsQuestion"));
    question_->setWordWrap(true);
    Type(*question_, 15, true);
    question_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(question_);

    auto* listRow = new QHBoxLayout;
    auto* listLabel = new QLabel(QStringLiteral("Запуски:"), content);
    Type(*listLabel, 14, true);
    list_ = new QLineEdit(content);
    list_->setObjectName(QStringLiteral("runsList"));
    list_->setAccessibleName(QStringLiteral("Список запусков"));
    Type(*list_, 15);
    list_->setPlaceholderText(QStringLiteral("(1, 2); (8, 4); (6, −12) — как в задании, или 1..20"));
    listLabel->setBuddy(list_);
    run_ = new QPushButton(QStringLiteral("Выполнить"), content);
    parameterLabel_ = new QLabel(content);
    Type(*parameterLabel_, 14, true);
    parameter_ = new QSpinBox(content);
    parameter_->setObjectName(QStringLiteral("runsParameter"));
    Type(*parameter_, 15);
    parameterLabel_->setBuddy(parameter_);
    listRow->addWidget(listLabel);
    listRow->addWidget(list_, 1);
    listRow->addWidget(run_);
    listRow->addSpacing(12);
    listRow->addWidget(parameterLabel_);
    listRow->addWidget(parameter_);
    column->addLayout(listRow);
    listError_ = new QLabel(content);
    listError_->setObjectName(QStringLiteral("runsListError"));
    listError_->setStyleSheet(QStringLiteral("color: #a01010"));
    Type(*listError_, 13);
    listError_->hide();
    column->addWidget(listError_);

    model_ = new RunsTableModel(this);
    table_ = new QTableView(content);
    table_->setObjectName(QStringLiteral("runsTable"));
    table_->setAccessibleName(QStringLiteral("Таблица запусков"));
    table_->setModel(model_);
    Type(*table_, 14);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Type(*table_->horizontalHeader(), 13, true);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(table_, 3);

    auto* openRow = new QHBoxLayout;
    auto* hint = new QLabel(QStringLiteral("Двойной щелчок или Enter по строке — этот запуск по шагам на вкладке «Демонстрация»"), content);
    Type(*hint, 12);
    open_ = new QPushButton(QStringLiteral("Показать на демонстрации"), content);
    open_->setEnabled(false);
    openRow->addWidget(hint, 1);
    openRow->addWidget(open_);
    column->addLayout(openRow);

    answerRow_ = new QWidget(content);
    auto* answerRow = new QHBoxLayout(answerRow_);
    answerRow->setContentsMargins(0, 4, 0, 0);
    auto* answerLabel = new QLabel(QStringLiteral("Ответ:"), answerRow_);
    Type(*answerLabel, 15, true);
    answer_ = new QLineEdit(answerRow_);
    answer_->setObjectName(QStringLiteral("runsAnswer"));
    answer_->setAccessibleName(QStringLiteral("Ответ"));
    Type(*answer_, 17, true);
    answerLabel->setBuddy(answer_);
    check_ = new QPushButton(QStringLiteral("Проверить"), answerRow_);
    why_ = new QPushButton(QStringLiteral("Почему?"), answerRow_);
    why_->setEnabled(false);
    verdict_ = new QLabel(answerRow_);
    verdict_->setObjectName(QStringLiteral("runsVerdict"));
    verdict_->setWordWrap(true);
    Type(*verdict_, 14, true);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    answerRow->addWidget(answerLabel);
    answerRow->addWidget(answer_);
    answerRow->addWidget(check_);
    answerRow->addWidget(why_);
    answerRow->addWidget(verdict_, 1);
    column->addWidget(answerRow_);

    auto* progressRow = new QHBoxLayout;
    progress_ = new QProgressBar(content);
    progress_->setObjectName(QStringLiteral("runsProgress"));
    progress_->setAccessibleName(QStringLiteral("Ход поиска"));
    progressText_ = new QLabel(content);
    Type(*progressText_, 12);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), content);
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(progressText_);
    progressRow->addWidget(cancel_);
    column->addLayout(progressRow);

    explanation_ = new QTextBrowser(content);
    explanation_->setObjectName(QStringLiteral("runsWhy"));
    explanation_->setAccessibleName(QStringLiteral("Почему"));
    explanation_->setOpenLinks(false);
    Type(*explanation_, 14);
    explanation_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(explanation_, 2);

    connect(run_, &QPushButton::clicked, this, [this] { RunGuarded(window(), [this] { RunList(); }); });
    connect(list_, &QLineEdit::returnPressed, this, [this] { RunGuarded(window(), [this] { RunList(); }); });
    connect(list_, &QLineEdit::textEdited, this, [this] { listError_->hide(); });
    connect(parameter_, &QSpinBox::valueChanged, this, [this] { RunGuarded(window(), [this] { RunList(); }); });
    connect(table_, &QTableView::activated, this,
            [this](const QModelIndex& index) { RunGuarded(window(), [this, index] { OpenRow(index.row()); }); });
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { open_->setEnabled(current.isValid()); });
    connect(open_, &QPushButton::clicked, this, [this] {
        RunGuarded(window(), [this] { OpenRow(table_->currentIndex().row()); });
    });
    connect(answer_, &QLineEdit::returnPressed, this, [this] { RunGuarded(window(), [this] { Check(); }); });
    connect(answer_, &QLineEdit::textEdited, this, [this] {
        Paint(*answer_, std::nullopt);
        SetDescription(*answer_, {});
    });
    connect(check_, &QPushButton::clicked, this, [this] { RunGuarded(window(), [this] { Check(); }); });
    connect(why_, &QPushButton::clicked, this, [this] { RunGuarded(window(), [this] { Explain(); }); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(explanation_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { RunGuarded(window(), [this, url] { FollowLink(url.toString()); }); });
    SetStoredFixedSize(*answer_, 260, 0);
    SetStoredMinimumSize(*parameter_, 90, 0);
    SetStoredMinimumSize(*explanation_, 0, 90);
    SizeTable();
    HideProgress();
    ShowQuestion();
    RunList();
    content->show();
    layout()->activate();
}

// Zoomed with the window: the table's rows and columns follow the type.
void RunsPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && Built()) SizeTable();
}

void RunsPage::SizeTable() {
    table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(table_->font()).height() + ZoomedFor(*this, 8));
    const int widths[] = {60, 200, 260, 70};
    for (int c = 0; c < 4; ++c) table_->setColumnWidth(c, ZoomedFor(*this, widths[c]));
}

void RunsPage::ShowQuestion() {
    const bool task = asked_.has_value();
    question_->setText(task ? Q(base_.question.text)
                            : QStringLiteral("Запустите программу с разными входными данными: введите запуски так, как их "
                                             "пишут в задании, — (1, 2); (8, 4) — или диапазон для одного числа, например 1..20."));
    const bool listed = !taskRuns_.empty();
    list_->setReadOnly(listed);
    if (listed) {
        list_->setText(Q(ExamText(taskRuns_)));
    } else if (asked_ && asked_->Searched() && !asked_->SearchesParameter()) {
        // The values searched are read as the input: a few from the range's start to look at.
        list_->setText(Q(ExamNumber(asked_->low) + ".." + ExamNumber(std::min(asked_->high, asked_->low + 19))));
    } else {
        list_->clear();
    }
    listError_->hide();
    const bool parameter = asked_ && asked_->SearchesParameter() && !parameterError_;
    parameterLabel_->setVisible(parameter);
    parameter_->setVisible(parameter);
    if (parameter) {
        const QSignalBlocker quiet(parameter_);
        parameterLabel_->setText(Q(asked_->name + " ="));
        parameter_->setAccessibleName(QStringLiteral("Значение %1").arg(Q(asked_->name)));
        parameter_->setRange(Clamped(asked_->low), Clamped(asked_->high));
        parameter_->setValue(Clamped(program_->Parameter()->value));
    }
    answerRow_->setVisible(task);
    explanation_->setVisible(task);
    answer_->clear();
    Paint(*answer_, std::nullopt);
    answer_->setPlaceholderText(task && asked_->kind == Asked::Kind::RunsWhich ? QStringLiteral("номера или галочки в таблице")
                                                                               : QStringLiteral("целое число"));
    verdict_->clear();
    why_->setEnabled(false);
    explanation_->clear();
    explanation_->setPlaceholderText(task ? QStringLiteral("Проверьте ответ и нажмите «Почему?»: здесь появятся запуски, "
                                                           "которые решают ответ.")
                                          : QString());
    if (parameterError_) verdict_->setText(Q("Параметр не найден: " + *parameterError_));
}

void RunsPage::RunList() {
    if (!Built()) return;
    if (!taskRuns_.empty()) {
        RunInputs(taskRuns_);
        return;
    }
    const std::string text = list_->text().toStdString();
    if (list_->text().trimmed().isEmpty()) {
        runner_->Cancel();
        model_->Clear();
        return;
    }
    const InputList list = ParseInputList(text);
    if (!list.Ok()) {
        listError_->setText(Q(list.error->Text()));
        listError_->show();
        SetDescription(*list_, listError_->text());
        list_->setCursorPosition(list.error->column - 1);
        list_->setFocus();
        return;
    }
    listError_->hide();
    SetDescription(*list_, {});
    RunInputs(list.runs);
}

void RunsPage::RunInputs(std::vector<RunInput> inputs) {
    const bool parameter = asked_ && asked_->SearchesParameter() && !parameterError_;
    RunTable(std::move(inputs), parameter ? std::optional<std::int64_t>(parameter_->value()) : std::nullopt);
}

// A short list fills the table at once; a long one row by row in slices, the window answering meanwhile.
void RunsPage::RunTable(std::vector<RunInput> inputs, std::optional<std::int64_t> parameter) {
    runner_->Cancel();
    model_->Clear();
    model_->SetTickable(asked_ && asked_->kind == Asked::Kind::RunsWhich);
    open_->setEnabled(false);
    if (inputs.size() <= kRunAtOnce) {
        model_->Append(RunAll(*program_, inputs, parameter));
        return;
    }
    auto all = std::make_shared<std::vector<RunInput>>(std::move(inputs));
    auto next = std::make_shared<std::size_t>(0);
    runner_->Start(
        [this, all, next, parameter] {
            const std::size_t end = std::min(all->size(), *next + kRowsPerChunk);
            model_->Append(RunAll(*program_, std::vector<RunInput>(all->begin() + static_cast<std::ptrdiff_t>(*next),
                                                                   all->begin() + static_cast<std::ptrdiff_t>(end)),
                                  parameter));
            *next = end;
            return end == all->size();
        },
        [this, all, next] {
            ShowProgress(QStringLiteral("Выполнено запусков: %1 из %2").arg(*next).arg(all->size()),
                         static_cast<std::int64_t>(*next), static_cast<std::int64_t>(all->size()));
        },
        [this](bool) { HideProgress(); });
}

void RunsPage::OpenRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    OpenRun(model_->Rows()[static_cast<std::size_t>(row)], row, 0);
}

// The run replaces the shown program through the form's one program-changed event: the demonstration, the trace
// table and "Проверь себя" all follow it, and this page keeps its table.
void RunsPage::OpenRun(const RunRow& row, int tableRow, int step) {
    ProgramDescription run = DescriptionOfRun(base_, *program_, row);
    BuildOptions options;
    options.language = run.language;
    options.run.input = run.input;
    const BuiltProgram built = BuildProgram(run.source, options);
    if (!built.Ok()) {
        verdict_->setText(Q("Этот запуск не открыть: " + built.FirstError()));
        return;
    }
    opened_ = run;
    openedRow_ = tableRow;
    form_.LoadProgram(built.trace, std::move(run));
    if (step > 0) {
        ShowStepOnDemonstration(form_, std::min(step, built.trace->StepCount()));
    } else {
        form_.PageControl1->SetActivePageIndex(0);
    }
}

std::optional<RunsAnswer> RunsPage::KnownAnswer() const {
    if (!asked_) return std::nullopt;
    if (asked_->Searched()) return searched_;
    if (runner_->Running()) return std::nullopt;
    return AnswerFromRows(*asked_, model_->Rows());
}

void RunsPage::Check() {
    if (!asked_ || !Built()) return;
    if (parameterError_) return;
    const std::optional<RunsAnswer> right = KnownAnswer();
    if (!right) {
        if (asked_->Searched()) Search([this] { Check(); });
        return;
    }
    const RunsCheck check = CheckRunsAnswer(*right, {answer_->text().toStdString(), model_->Ticked()}, *program_, taskRuns_);
    ShowVerdict(check);
}

void RunsPage::ShowVerdict(const RunsCheck& check) {
    const bool judged = check.verdict == Verdict::Right || check.verdict == Verdict::Wrong;
    Paint(*answer_, judged ? std::optional(check.verdict) : std::nullopt);
    verdict_->setText(Q(check.message));
    SetDescription(*answer_, verdict_->text());
    QAccessibleEvent event(verdict_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    why_->setEnabled(judged || why_->isEnabled());
}

void RunsPage::Explain() {
    if (!asked_ || !Built() || parameterError_) return;
    const std::optional<RunsAnswer> right = KnownAnswer();
    if (!right) {
        if (asked_->Searched()) Search([this] { Explain(); });
        return;
    }
    const Deciding why = DecidingRuns(*right, *program_, taskRuns_);
    if (asked_->Searched()) {
        ShowSearchedWhy(why);
    } else {
        ShowCountedWhy(why);
    }
    QAccessibleEvent event(explanation_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void RunsPage::ShowCountedWhy(const Deciding& why) {
    model_->SetDeciding(why.printing);
    QString html = QStringLiteral("<p>%1</p>").arg(Escaped(why.summary));
    if (!why.printing.empty()) {
        html += QStringLiteral("<p>Они выделены в таблице: ");
        QStringList links;
        for (int r : why.printing) {
            const RunRow& row = model_->Rows()[static_cast<std::size_t>(r - 1)];
            links << QStringLiteral("<a href=\"open:%1\">запуск %1</a> %2 → %3").arg(r).arg(Escaped(ExamText(row.input)), Printed(row));
        }
        html += links.join(QStringLiteral("; ")) + QStringLiteral(".</p>");
    }
    explanation_->setHtml(html);
}

// The runs at the answer's neighbour and at the answer side by side: first those that print differently, each with
// the step where the two runs part and links that open either run there; then, in one line, those that print the same.
// For a parameter, the table turns to the answer's value with the parting runs marked.
void RunsPage::ShowSearchedWhy(const Deciding& why) {
    pairs_ = why.pairs;
    QString html = QStringLiteral("<p>%1</p>").arg(Escaped(why.summary));
    const bool parameter = asked_->SearchesParameter();
    if (why.neighbour && searched_ && searched_->value) {
        const QString before = Escaped(AtValue(*program_, *asked_, *why.neighbour));
        const QString after = Escaped(AtValue(*program_, *asked_, *searched_->value));
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
        if (parameter) html += QStringLiteral("<th>Запуск</th>");
        html += QStringLiteral("<th>при %1</th><th>при %2</th><th>где расходятся</th></tr>").arg(before, after);
        QStringList same;
        std::vector<int> parting;
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            const RunPair& pair = pairs_[i];
            const QString input = Escaped(ExamText(pair.after.input));
            if (!pair.difference) {
                same << QStringLiteral("%1 → %2").arg(input, Printed(pair.after));
                continue;
            }
            parting.push_back(static_cast<int>(i) + 1);
            const int step = pair.difference->step;
            html += QStringLiteral("<tr>");
            if (parameter) html += QStringLiteral("<td>%1</td>").arg(input);
            html += QStringLiteral("<td>%1</td><td>%2</td><td>%3<br>открыть шаг %4: <a href=\"pair:0:%5:%4\">при %6</a>, "
                                   "<a href=\"pair:1:%5:%4\">при %7</a></td></tr>")
                        .arg(Printed(pair.before), Printed(pair.after), Escaped(pair.differenceText))
                        .arg(step)
                        .arg(i)
                        .arg(before, after);
        }
        html += QStringLiteral("</table>");
        if (!same.isEmpty())
            html += QStringLiteral("<p>Одно и то же при обоих значениях печатают: %1.</p>").arg(same.join(QStringLiteral("; ")));
        if (parameter) {
            parameter_->setValue(Clamped(*searched_->value));
            model_->SetDeciding(parting);
        }
    }
    if (search_ && search_->UnfinishedCount() > 0)
        html += QStringLiteral("<p>%1</p>").arg(Escaped(UnfinishedText(*program_, *asked_, *search_)));
    explanation_->setHtml(html);
}

void RunsPage::FollowLink(const QString& link) {
    const QStringList parts = link.split(u':');
    if (parts.size() == 2 && parts[0] == QStringLiteral("open")) {
        OpenRow(parts[1].toInt() - 1);
    } else if (parts.size() == 4 && parts[0] == QStringLiteral("pair")) {
        const std::size_t i = parts[2].toULongLong();
        if (i >= pairs_.size()) return;
        const RunPair pair = pairs_[i];
        OpenRun(parts[1] == QStringLiteral("0") ? pair.before : pair.after, -1, parts[3].toInt());
    }
}

// The search tries a few dozen values a slice; the window repaints and "Отмена" works between slices.
void RunsPage::Search(std::function<void()> then) {
    if (runner_->Running()) return;
    search_ = std::make_unique<ParameterSearch>(*program_, *asked_, taskRuns_);
    check_->setEnabled(false);
    why_->setEnabled(false);
    verdict_->setText(QStringLiteral("Идёт поиск…"));
    runner_->Start([this] { return search_->Advance(kValuesPerChunk); },
                   [this] {
                       ShowProgress(QStringLiteral("Проверено значений: %1 из %2").arg(search_->Tried()).arg(search_->Total()),
                                    search_->Tried(), search_->Total());
                   },
                   [this, then = std::move(then)](bool finished) {
                       HideProgress();
                       check_->setEnabled(true);
                       if (!finished) {
                           verdict_->setText(QStringLiteral("Поиск остановлен: проверено значений %1 из %2. "
                                                            "«Проверить» начнёт его снова.")
                                                 .arg(search_->Tried())
                                                 .arg(search_->Total()));
                           return;
                       }
                       searched_ = AnswerFromSearch(*asked_, *search_);
                       verdict_->clear();
                       then();
                   });
}

void RunsPage::Cancel() { runner_->Cancel(); }

void RunsPage::ShowProgress(const QString& text, std::int64_t done, std::int64_t total) {
    progress_->setRange(0, 1000);
    progress_->setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
    progressText_->setText(text);
    progress_->show();
    progressText_->show();
    cancel_->show();
}

void RunsPage::HideProgress() {
    progress_->hide();
    progressText_->hide();
    cancel_->hide();
}

RunsPage* InstallRunsPage(DemonstrationForm& form) {
    ControlView* sheet = ViewOf(*form.RunsSheet);
    if (sheet == nullptr) return nullptr;
    return FillSheet<RunsPage>(*sheet, 6, form);
}
