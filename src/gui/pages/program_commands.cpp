// Opening program files: the tool buttons on the task bar, Ctrl+O, dropped files and the start-up argument.
#include "program_commands.h"

#include "control_views.h"
#include "demo_form.h"
#include "faces.h"
#include "file_dialogs.h"
#include "fragment_dialog.h"
#include "fragment_program.h"
#include "passing_note.h"
#include "practice_dialog.h"
#include "practice_set.h"
#include "program_editor.h"
#include "program_memory.h"
#include "program_source.h"
#include "runs_variant.h"
#include "stored_layout.h"
#include "variants.h"
#include "zoomed_widgets.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QRandomGenerator>
#include <QShortcut>
#include <QToolButton>

#include <filesystem>
#include <stdexcept>

namespace {

// Said as the command line says it, so a teacher sees why Cyrillic looks right although the file is not UTF-8.
QString EncodingNote(const QString& path, SourceEncoding encoding) {
    return QStringLiteral("Файл «%1» прочитан в кодировке %2.")
        .arg(QFileInfo(path).fileName(), QString::fromUtf8(EncodingName(encoding).data(), static_cast<qsizetype>(EncodingName(encoding).size())));
}

QString DroppedProgram(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

namespace {
DemonstrationForm& FormOf(QWidget& window) {
    DemonstrationForm* form = FormShownBy(window);
    if (form == nullptr) throw std::logic_error("program commands need the window of a form");
    return *form;
}
}  // namespace

ProgramCommands::ProgramCommands(QWidget& window) : QObject(&window), window_(window), form_(FormOf(window)) {
    ShowError = [this](const QString& message) {
        QMessageBox::warning(&window_, QStringLiteral("Программа не открыта"), message);
    };
    ShowNote = [this](const QString& message) { ShowPassingNote(window_, message, QStringLiteral("openNote")); };
    AskFragment = [this](const ProgramDescription& text, const std::string& taskText) -> std::optional<ProgramDescription> {
        FragmentDialog dialog(&window_, text, taskText);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Wrapped();
    };
    window_.setAcceptDrops(true);
    window_.installEventFilter(this);
    auto* open = new QShortcut(QKeySequence::Open, &window_);
    connect(open, &QShortcut::activated, this, &ProgramCommands::OpenWithDialog);
    // Where no field takes the paste itself, a program copied from anywhere is opened.
    auto* paste = new QShortcut(QKeySequence::Paste, &window_);
    connect(paste, &QShortcut::activated, this, [this] { OpenText(QGuiApplication::clipboard()->text()); });
    nextToolRight_ = 0;
    connect(AddTool(QStringLiteral("Новый вариант"), QStringLiteral("Та же задача с другими числами")),
            &QToolButton::clicked, this, [this] { NewVariant(QRandomGenerator::global()->generate64()); });
    connect(AddTool(QStringLiteral("Задачи…"), QStringLiteral("Выбрать задачу из сборника")), &QToolButton::clicked, this,
            &ProgramCommands::ChooseTask);
    connect(AddTool(QStringLiteral("Открыть…"), QStringLiteral("Открыть программу на Паскале или Python (Ctrl+O)")),
            &QToolButton::clicked, this, &ProgramCommands::OpenWithDialog);
    editor_ = new ProgramEditor(window_, form_, [this](const ProgramDescription& program) { return Load(program); });
    form_.RebuildWithInput = [this](const std::string& input) { PlayWithInput(input); };
}

// Small flat buttons in the task bar's place for them, right to left, sized in component pixels so they grow with
// the window's zoom.
QToolButton* ProgramCommands::AddTool(const QString& text, const QString& tip) {
    constexpr int kPadding = 16;  // the style's frame and margins around the caption
    constexpr int kGap = 2;
    ControlView* bar = ViewOf(*form_.TaskPanel);
    auto* tool = new QToolButton(&bar->Widget());
    tool->setText(text);
    tool->setToolTip(tip);
    tool->setAutoRaise(true);
    tool->setFocusPolicy(Qt::NoFocus);  // the run control keeps the keyboard; the commands have their keys
    const TRect place = TaskBarPlacesOf(*form_.TaskPanel).commands;
    const int width = QFontMetrics(ToQFont(form_.TaskPanel->Font())).horizontalAdvance(text) + kPadding;
    nextToolRight_ += width;
    SetStoredPlace(*tool, form_.TaskPanel, {place.Left + place.Width - nextToolRight_, place.Top + 1, width, place.Height - 2});
    nextToolRight_ += kGap;
    tool->show();
    return tool;
}

bool ProgramCommands::Open(const QString& path) {
    const SourceFile file = ReadProgramFile(path.toStdString());
    if (!file.Ok()) {
        ShowError(QString::fromStdString(file.error));
        return false;
    }
    if (!Load(DescribeProgramFile(path.toStdString(), file.text))) return false;
    if (file.EncodingGuessed()) ShowNote(EncodingNote(path, file.encoding));
    return true;
}

ProgramCommands::~ProgramCommands() { form_.RebuildWithInput = nullptr; }

bool ProgramCommands::OpenFragment(const QString& path, const std::vector<std::string>& declarations,
                                   const std::string& taskText) {
    const SourceFile file = ReadProgramFile(path.toStdString());
    if (!file.Ok()) {
        ShowError(QString::fromStdString(file.error));
        return false;
    }
    std::vector<std::string> all = declarations;
    for (const pascal::Declaration& named : pascal::ArraysInTaskText(taskText)) all.push_back(DeclarationText(named));
    ProgramDescription fragment = FragmentProgram(file.text, all, taskText, path.toStdString());
    bool loaded = false;
    if (BuildDescribed(fragment).built.Ok()) {
        loaded = Load(fragment);
    } else {
        std::optional<ProgramDescription> wrapped = AskFragment(fragment, taskText);
        loaded = wrapped && Load(*wrapped);
    }
    if (loaded && file.EncodingGuessed()) ShowNote(EncodingNote(path, file.encoding));
    return loaded;
}

// The input typed for this program before, if any, replaces the one it comes with.
bool ProgramCommands::Load(const ProgramDescription& given) {
    ProgramDescription program = given;
    if (auto remembered = RememberedInput(program.source)) program.input = std::move(*remembered);
    // Statements without a program around them: offered to be wrapped into one.
    if (program.language == tree::Language::Pascal && !program.fragment && pascal::IsFragment(program.source)) {
        std::optional<ProgramDescription> wrapped = AskFragment(program, {});
        return wrapped && Load(*wrapped);
    }
    tree::RunOptions run;
    run.keepOutput = false;  // the trace has it: a program printing hundreds of megabytes is held once
    const FragmentBuild build = BuildDescribed(program, run);
    const BuiltProgram& built = build.built;
    if (!built.Ok()) {
        QString first = QString::fromStdString(built.FirstError());
        if (!first.isEmpty()) first[0] = first[0].toUpper();
        ShowError(QStringLiteral("В программе ошибка, она не открыта.\n%1").arg(first));
        return false;
    }
    program.readsInput = built.readsInput;
    program.wholeProgram = build.wholeProgram;
    form_.LoadProgram(built.trace, std::move(program));
    return true;
}

// Another input for the shown program: remembered for it, and played.
void ProgramCommands::PlayWithInput(const std::string& input) {
    ProgramDescription program = form_.Program();
    program.input = input;
    RememberInput(program.source, input);
    Load(program);
}

bool ProgramCommands::OpenText(const QString& text) {
    const std::string source = text.toStdString();
    if (QString(text).trimmed().isEmpty()) {
        ShowError(QStringLiteral("В буфере обмена нет текста программы."));
        return false;
    }
    ProgramDescription program = EditedProgram(source + (source.ends_with('\n') ? "" : "\n"), LanguageOfText(source));
    program.title = "Вставленная программа";
    return Load(program);
}

void ProgramCommands::OpenWithDialog() {
    const QString path = AskOpenPath(&window_, QStringLiteral("Открыть программу"),
                                     QStringLiteral("Программы (*.pas *.pp *.py *.kum);;Все файлы (*)"));
    if (!path.isEmpty()) Open(path);
}

void ProgramCommands::OpenTask(int index, tree::Language language) {
    const PracticeTask& task = PracticeTasks().at(static_cast<std::size_t>(index));
    Load(task.Description(task.pythonSource.empty() ? tree::Language::Pascal : language));
}

void ProgramCommands::ChooseTask() {
    PracticeDialog dialog(&window_);
    if (dialog.exec() == QDialog::Accepted) OpenChosen(dialog);
}

// The language chosen in the list is remembered, so the next list opens in it.
void ProgramCommands::OpenChosen(const PracticeDialog& dialog) {
    SetPracticeLanguage(dialog.Language());
    OpenTask(dialog.Chosen(), dialog.Language());
}

bool ProgramCommands::NewVariant(std::uint64_t seed) {
    const ProgramDescription& shown = form_.Program();
    if (shown.question.OverRuns() != nullptr) return NewRunsVariant(seed);
    // A fragment varies inside its whole program; its own lines are taken back out.
    const std::string& varied = shown.fragment ? shown.wholeProgram : shown.source;
    std::optional<Variant> variant = MakeVariant(varied, seed, 200, shown.input, shown.language);
    if (variant && shown.fragment) variant->source = FragmentOf(shown, variant->source);
    if (!variant) {
        ShowError(QStringLiteral("Для этой программы новый вариант составить не удалось: в её операторах нет чисел, "
                                 "которые можно изменить."));
        return false;
    }
    return Load(VariantOf(shown, variant->source));
}

// The fragment's lines of a variant of its whole program (a variant changes numbers, never lines).
std::string ProgramCommands::FragmentOf(const ProgramDescription& fragment, const std::string& program) {
    const pascal::WrappedFragment wrapped =
        pascal::WrapFragment(fragment.source, ParseDeclarations(fragment.declarations).declarations);
    std::string lines;
    int line = 1;
    for (std::size_t from = 0; from < program.size() && line < wrapped.firstLine + wrapped.fragmentLines; ++line) {
        const std::size_t end = std::min(program.find('\n', from), program.size());
        if (line >= wrapped.firstLine) lines += program.substr(from, end - from) + "\n";
        from = end + 1;
    }
    return lines;
}

// A task over many runs keeps its program and gets new runs: a new list, count or text to find. A run opened from
// the runs page with another parameter value is still its task's (by its file), and the task's own text is varied.
bool ProgramCommands::NewRunsVariant(std::uint64_t seed) {
    const ProgramDescription& shown = form_.Program();
    const PracticeTask* task = PracticeTaskOf(shown.source);
    for (const PracticeTask& t : PracticeTasks())
        if (task == nullptr && std::filesystem::path(t.file).stem() == std::filesystem::path(shown.file).stem()) task = &t;
    std::optional<RunsVariant> variant;
    ProgramDescription base = shown;
    if (task != nullptr) {
        if (PracticeTaskOf(shown.source) == nullptr) base.source = task->Description(shown.language).source;
        const Asked& asked = *base.question.OverRuns();
        RunsProgram program(base.source, base.language);
        if (!asked.SearchesParameter() || !program.FindParameter(asked.name))
            variant = MakeRunsVariant(program, asked, base.runs, seed);
    }
    if (!variant) {
        ShowError(QStringLiteral("Для этой задачи новый вариант составить не удалось."));
        return false;
    }
    return Load(RunsVariantOf(base, task->questionTemplate, *variant));
}

bool ProgramCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) return false;
    if (event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (!DroppedProgram(drag->mimeData()).isEmpty()) drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedProgram(drop->mimeData());
        if (path.isEmpty()) return true;
        drop->acceptProposedAction();
        // After the drop returns, so a message box does not run inside the drag.
        QMetaObject::invokeMethod(this, [this, path] { Open(path); }, Qt::QueuedConnection);
        return true;
    }
    return false;
}
