// The editor on the copy tab: a bar of commands over the listing, and a monospace editor in its place.
#include "program_editor.h"

#include "align.h"
#include "control_views.h"
#include "demo_form.h"
#include "view_factory.h"
#include "build.h"
#include "fragment.h"
#include "indent_keys.h"
#include "program_highlighter.h"
#include "program_source.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
constexpr int kBarHeight = 34;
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
        return QFileDialog::getSaveFileName(&window_, QStringLiteral("Сохранить программу"), SuggestedFileName(),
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
    client_ = client;
    client->installEventFilter(this);
    TControl& sheet = *form_.Memo1->Parent();
    ::ArrangeChildren(sheet, client->width(), client->height());

    bar_ = new QWidget(client);
    bar_->setGeometry(0, 0, client->width(), kBarHeight);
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

    editor_ = new QPlainTextEdit(client);
    FollowClient();
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(20);
    editor_->setFont(mono);
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(' ') * 8);
    highlighter_ = new ProgramHighlighter(editor_->document(), form_.Program().language);
    new IndentKeys(*editor_, [this] { return highlighter_->Language(); });
    ShowEditing(false);
}

// The bar across the top of the tab, the editor where the listing is.
void ProgramEditor::FollowClient() {
    bar_->setGeometry(0, 0, client_->width(), kBarHeight);
    editor_->setGeometry(0, kBarHeight, client_->width(), std::max(0, client_->height() - kBarHeight));
}

void ProgramEditor::ShowEditing(bool editing) {
    editor_->setVisible(editing);
    ViewOf(*form_.Memo1)->Widget().setVisible(!editing);
    edit_->setEnabled(!editing);
    apply_->setEnabled(editing);
}

void ProgramEditor::Edit() {
    EnsureBuilt();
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
    // A Pascal fragment compiles only once wrapped: loading it offers that, so its errors are not marked here.
    const bool fragment = Language() == tree::Language::Pascal && pascal::IsFragment(source);
    const std::vector<tree::Diagnostic> errors = fragment ? std::vector<tree::Diagnostic>() : CompileErrors(source, Language());
    QList<QTextEdit::ExtraSelection> marks;
    for (const tree::Diagnostic& d : errors) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(editor_->document()->findBlockByNumber(d.pos.line - 1));
        mark.format.setBackground(QColor(0xFF, 0xD0, 0xD0));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.format.setToolTip(QString::fromStdString(d.message));
        marks << mark;
    }
    editor_->setExtraSelections(marks);
    if (!errors.empty()) {
        message_->setText(QString::fromStdString(errors.front().Text()));
        editor_->setTextCursor(marks.front().cursor);
        return false;
    }
    message_->clear();
    if (!load_(EditedProgram(source, Language()))) {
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write((text + "\n").toUtf8()) < 0 || !file.commit()) {
        message_->setText(QStringLiteral("Не удалось сохранить файл %1").arg(path));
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
    QList<int> lines;
    for (const auto& mark : editor_->extraSelections()) lines << mark.cursor.blockNumber() + 1;
    return lines;
}

bool ProgramEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sheet_ && event->type() == QEvent::Show) {
        sheet_->removeEventFilter(this);
        EnsureBuilt();
        return false;
    }
    if (watched == client_) {
        if (event->type() == QEvent::Resize) FollowClient();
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
