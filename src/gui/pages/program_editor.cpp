// The editor on the copy tab: a bar of commands over the listing, and a monospace editor in its place.
#include "program_editor.h"

#include "build.h"
#include "control_views.h"
#include "demo_form.h"
#include "file_dialogs.h"
#include "fragment.h"
#include "indent_keys.h"
#include "program_highlighter.h"
#include "program_languages.h"
#include "program_source.h"
#include "safe_file.h"
#include "view_factory.h"
#include "zoomed_widgets.h"

#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {
constexpr int kBarHeight = 34;
constexpr int kErrorListHeight = 92;  // four lines of the list's type

QFont Scaled(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

// --- ProgramEditor ----------------------------------------------------------------------------------

ProgramEditor::ProgramEditor(QWidget& window, DemonstrationForm& form, Loader load)
    : QObject(&window), window_(window), form_(form), load_(std::move(load)) {
    AskOnClose = [this] {
        const auto answer = QMessageBox::question(
            &window_, QStringLiteral("Программа изменена"),
            QStringLiteral("Изменённый текст программы не сохранён. Сохранить его?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        return answer == QMessageBox::Save ? CloseAnswer::Save
               : answer == QMessageBox::Discard ? CloseAnswer::Discard : CloseAnswer::Cancel;
    };
    AskSavePath = [this] {
        const bool python = Language() == tree::Language::Python;
        return ::AskSavePath(&window_, QStringLiteral("Сохранить программу"), SuggestedFileName(),
                             python ? QStringLiteral("Программы на Python (*.py)")
                                    : QStringLiteral("Программы на Паскале (*.pas)"));
    };
    window_.installEventFilter(this);
    // The copy tab is built when first shown; the bar comes with it.
    form_.Memo1->AlignWithMargins = true;
    form_.Memo1->Margins = {0, kBarHeight, 0, 0};
    if (ControlView* sheet = ViewOf(*form_.CopySheet)) {
        sheet_ = &sheet->Widget();
        sheet_->installEventFilter(this);
    }
}

void ProgramEditor::EnsureBuilt() {
    if (editor_ != nullptr) return;
    if (auto* sheet = dynamic_cast<SheetView*>(ViewOf(*form_.CopySheet))) sheet->EnsureBuilt();
    Build();
}

void ProgramEditor::Build() {
    ControlView* memo = ViewOf(*form_.Memo1);
    QWidget* client = memo->Widget().parentWidget();
    // Across the top of the tab, the editor where the listing is; in component pixels, so both follow the zoom.
    const TControl* sheet = form_.Memo1->Parent();
    const TRect page{0, 0, sheet->Bounds().Width, sheet->Bounds().Height};

    bar_ = new QWidget(client);
    SetStoredPlace(*bar_, sheet, {0, 0, page.Width, kBarHeight});
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(4, 3, 4, 3);
    edit_ = new QPushButton(QStringLiteral("Изменить"), bar_);
    apply_ = new QPushButton(QStringLiteral("Применить"), bar_);
    auto* save = new QPushButton(QStringLiteral("Сохранить как…"), bar_);
    message_ = new QLabel(bar_);
    message_->setStyleSheet(QStringLiteral("color: #B00000;"));
    row->addWidget(edit_);
    row->addWidget(apply_);
    row->addWidget(save);
    row->addWidget(message_, 1);
    connect(edit_, &QPushButton::clicked, this, &ProgramEditor::Edit);
    connect(apply_, &QPushButton::clicked, this, &ProgramEditor::Apply);
    connect(save, &QPushButton::clicked, this, &ProgramEditor::SaveAs);
    bar_->show();

    editor_ = new CodeEditor(client);
    editor_->setObjectName(QStringLiteral("programEditor"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(20);
    SetStoredFont(*editor_, mono);
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setTabStopDistance(QFontMetricsF(editor_->font()).horizontalAdvance(' ') * 8);
    highlighter_ = new ProgramHighlighter(editor_->document(), form_.Program().language);
    new IndentKeys(*editor_, [this] { return highlighter_->Language(); });

    errors_ = new QListWidget(client);
    errors_->setObjectName(QStringLiteral("editorErrors"));
    errors_->setAccessibleName(QStringLiteral("Ошибки в программе"));
    SetStoredFont(*errors_, Scaled(client->font(), 14));
    SetStoredPlace(*errors_, sheet, {0, page.Height - kErrorListHeight, page.Width, kErrorListHeight});
    const auto goToError = [this](QListWidgetItem* item) {
        const int index = errors_->row(item);
        const auto& all = editor_->Errors();
        if (index < 0 || index >= static_cast<int>(all.size())) return;
        editor_->GoTo(all[static_cast<std::size_t>(index)].pos.line, all[static_cast<std::size_t>(index)].pos.column);
        editor_->setFocus();
    };
    connect(errors_, &QListWidget::itemClicked, this, goToError);
    connect(errors_, &QListWidget::itemActivated, this, goToError);
    ShowErrors({});
    ShowEditing(false);
}

// The list under the text only while there are errors; the editor takes its room otherwise.
void ProgramEditor::ShowErrors(std::vector<tree::Diagnostic> errors) {
    const TControl* sheet = form_.Memo1->Parent();
    const TRect page{0, 0, sheet->Bounds().Width, sheet->Bounds().Height};
    errors_->clear();
    for (const tree::Diagnostic& d : errors) {
        QString text = QString::fromStdString(d.Text());
        text[0] = text[0].toUpper();
        errors_->addItem(text);
    }
    const bool any = !errors.empty();
    const int listHeight = any ? kErrorListHeight : 0;
    SetStoredPlace(*editor_, sheet, {0, kBarHeight, page.Width, page.Height - kBarHeight - listHeight});
    errors_->setVisible(any && editor_->isVisible());
    if (errors.empty()) {
        message_->clear();
    } else if (errors.size() == 1) {
        message_->setText(QStringLiteral("Ошибка в строке %1: она отмечена в тексте и описана под ним").arg(errors.front().pos.line));
    } else {
        message_->setText(QStringLiteral("Ошибок: %1, первая — в строке %2; все они перечислены под текстом")
                              .arg(errors.size())
                              .arg(errors.front().pos.line));
    }
    editor_->SetErrors(std::move(errors));
}

void ProgramEditor::ShowEditing(bool editing) {
    editor_->setVisible(editing);
    errors_->setVisible(editing && !editor_->Errors().empty());
    ViewOf(*form_.Memo1)->Widget().setVisible(!editing);
    edit_->setEnabled(!editing);
    apply_->setEnabled(editing);
}

void ProgramEditor::Edit() {
    EnsureBuilt();
    // the program is edited in its own language: a translation shown here gives way to it
    if (ProgramLanguages* languages = LanguagesOf(form_)) languages->Choose(languages->Own());
    // Text already being edited is kept; otherwise editing starts from the program shown, in its language.
    if (!HasUnsavedEdits()) {
        highlighter_->SetLanguage(form_.Program().language);
        editor_->setPlainText(QString::fromStdString(form_.Memo1->Lines.Text()));
    }
    ShowEditing(true);
    editor_->setFocus();
}

bool ProgramEditor::Apply() {
    EnsureBuilt();
    const std::string source = editor_->toPlainText().toStdString() + "\n";
    const tree::Language language = Language();
    // A Pascal fragment compiles only once wrapped: loading it offers that, so its errors are not marked here.
    const bool fragment = language == tree::Language::Pascal && pascal::IsFragment(source);
    std::vector<tree::Diagnostic> errors = fragment ? std::vector<tree::Diagnostic>() : CompileErrors(source, language);
    if (!errors.empty()) {
        const tree::Pos first = errors.front().pos;
        ShowErrors(std::move(errors));
        editor_->GoTo(first.line, first.column);
        return false;
    }
    ShowErrors({});
    if (!load_(EditedProgram(source, language))) {
        return false;
    }
    ShowEditing(false);
    form_.PageControl1->SetActivePageIndex(0);
    return true;
}

bool ProgramEditor::SaveAs() {
    const QString path = AskSavePath();
    return !path.isEmpty() && SaveTo(path);
}

bool ProgramEditor::SaveTo(const QString& path) {
    EnsureBuilt();
    const bool editing = editor_->isVisible() || HasUnsavedEdits();
    const QString text = editing ? editor_->toPlainText() : QString::fromStdString(form_.Memo1->Lines.Text());
    // As the table's exports: whole or not at all, never over a FIFO or a device, and the cause said.
    if (const auto why = WriteWholeFile(QFile::encodeName(path).toStdString(), (text + "\n").toStdString())) {
        message_->setText(QStringLiteral("Не удалось сохранить файл %1: %2").arg(path, QString::fromStdString(*why)));
        return false;
    }
    editor_->document()->setModified(false);
    return true;
}

QString ProgramEditor::SuggestedFileName() const {
    return Language() == tree::Language::Python ? QStringLiteral("program.py") : QStringLiteral("program.pas");
}

tree::Language ProgramEditor::Language() const {
    return highlighter_ != nullptr ? highlighter_->Language() : form_.Program().language;
}

bool ProgramEditor::HasUnsavedEdits() const { return editor_ != nullptr && editor_->document()->isModified(); }

QList<int> ProgramEditor::MarkedLines() {
    EnsureBuilt();
    return editor_->MarkedLines();
}

bool ProgramEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sheet_ && event->type() == QEvent::Show) {
        sheet_->removeEventFilter(this);
        EnsureBuilt();
        return false;
    }
    if (watched != &window_ || event->type() != QEvent::Close || !HasUnsavedEdits()) return false;
    switch (AskOnClose()) {
    case CloseAnswer::Discard: return false;
    case CloseAnswer::Save:
        if (SaveAs()) return false;
        [[fallthrough]];
    case CloseAnswer::Cancel: event->ignore(); return true;
    }
    return false;
}
