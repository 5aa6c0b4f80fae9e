// Starting, stopping and saving attempts; which of the tab's parts show follows the attempt's state.
#include "fill_in.h"

#include "exercise_settings.h"
#include "fill_view.h"
#include "guarded.h"
#include "guess_view.h"
#include "results_dialog.h"
#include "results_files.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
QString Text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

FillIn::FillIn(DemonstrationForm& form, QBoxLayout& bar, int at, QBoxLayout& column, std::vector<QWidget*> tableParts)
    : QObject(column.parentWidget()),
      form_(form),
      tableParts_(std::move(tableParts)),
      view_(new FillView(form, column.parentWidget())),
      start_(new QToolButton(column.parentWidget())),
      stop_(new QPushButton(QStringLiteral("Закончить"), column.parentWidget())),
      back_(new QPushButton(QStringLiteral("К таблице"), column.parentWidget())),
      pupilLabel_(new QLabel(column.parentWidget())),
      pupil_(LoadPupilName()) {
    start_->setObjectName(QStringLiteral("fillStart"));
    start_->setText(QStringLiteral("Заполни сам"));
    start_->setToolTip(QStringLiteral("Заполнить трассировочную таблицу самому: строка за строкой, с проверкой "
                                      "каждой клетки. Стрелка — как спрашивать и сохранённые результаты"));
    start_->setPopupMode(QToolButton::MenuButtonPopup);
    start_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    stop_->setToolTip(QStringLiteral("Закончить заполнение сейчас: итог и сохранение"));
    back_->setToolTip(QStringLiteral("Вернуться к трассировочной таблице"));
    BuildMenu();
    connect(start_, &QToolButton::clicked, this, [this] { RunGuarded(start_->window(), [this] { Start(); }); });
    connect(stop_, &QPushButton::clicked, this, [this] { RunGuarded(stop_->window(), [this] { Stop(); }); });
    connect(back_, &QPushButton::clicked, this, [this] { RunGuarded(back_->window(), [this] { BackToTable(); }); });

    for (QWidget* widget : std::initializer_list<QWidget*>{back_, start_, stop_}) bar.insertWidget(at++, widget);
    pupilLabel_->setObjectName(QStringLiteral("fillPupil"));
    bar.insertWidget(0, pupilLabel_);
    column.addWidget(view_);
    view_->OnShowResults = [this] { RunGuarded(start_->window(), [this] { ShowResults(); }); };
    ShowState();
    form_.AddProgramListener(this);
}

FillIn::~FillIn() {
    form_.RemoveProgramListener(this);
    if (attempt_ == nullptr) return;
    attempt_->RemoveObserver(this);
    view_->Follow(nullptr, nullptr);
    if (attempt_->State() != AttemptState::Filling) return;
    // The window closes while the pupil fills: what was done is kept, as a stopped attempt.
    attempt_->Stop();
    Save();
    Hold(false);
}

void FillIn::BuildMenu() {
    auto* menu = new QMenu(start_);
    const AttemptSettings settings = LoadAttemptSettings();
    askUnchanged_ = menu->addAction(QStringLiteral("Спрашивать и неизменённые клетки (строгая форма)"));
    askUnchanged_->setCheckable(true);
    askUnchanged_->setChecked(settings.askUnchanged);
    askNextLine_ = menu->addAction(QStringLiteral("Спрашивать, какая строка выполнится"));
    askNextLine_->setCheckable(true);
    askNextLine_->setChecked(settings.askNextLine);
    menu->addSeparator();
    auto* reveal = new QActionGroup(menu);
    afterSecond_ = reveal->addAction(QStringLiteral("Показывать ответ после второй ошибки"));
    onRequest_ = reveal->addAction(QStringLiteral("Показывать ответ только по просьбе"));
    for (QAction* action : {afterSecond_, onRequest_}) {
        action->setCheckable(true);
        menu->addAction(action);
    }
    (settings.reveal == RevealRule::OnRequest ? onRequest_ : afterSecond_)->setChecked(true);
    for (QAction* action : {askUnchanged_, askNextLine_, afterSecond_, onRequest_})
        connect(action, &QAction::toggled, this, [this] { SaveAttemptSettings(ChosenSettings()); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Сменить ученика…")), &QAction::triggered, this,
            [this] { RunGuarded(start_->window(), [this] { ChangePupil(); }); });
    results_ = menu->addAction(QStringLiteral("Результаты…"));
    results_->setToolTip(QStringLiteral("Сохранённые попытки заполнить таблицу"));
    connect(results_, &QAction::triggered, this, [this] { RunGuarded(start_->window(), [this] { ShowResults(); }); });
    start_->setMenu(menu);
}

AttemptSettings FillIn::ChosenSettings() const {
    AttemptSettings settings;
    settings.askUnchanged = askUnchanged_->isChecked();
    settings.askNextLine = askNextLine_->isChecked();
    settings.reveal = onRequest_->isChecked() ? RevealRule::OnRequest : RevealRule::AfterSecondTry;
    return settings;
}

QString FillIn::AskedName(const QString& current) {
    if (AskPupilName) return AskPupilName(current).trimmed();
    bool ok = false;
    const QString name = QInputDialog::getText(start_->window(), QStringLiteral("Заполни сам"),
                                               QStringLiteral("Имя и фамилия ученика (так попытки подпишутся для учителя):"),
                                               QLineEdit::Normal, current, &ok);
    return ok ? name.trimmed() : QString();
}

bool FillIn::ChangePupil() {
    const QString name = AskedName(pupil_);
    if (name.isEmpty()) return false;
    pupil_ = name;
    SavePupilName(pupil_);
    ShowState();
    return true;
}

bool FillIn::Start() {
    if (attempt_ != nullptr && attempt_->State() == AttemptState::Filling) return true;
    if (pupil_.isEmpty() && !ChangePupil()) return false;
    savedFile_.clear();
    task_ = form_.Program().title;
    view_->Follow(nullptr, nullptr);  // lets go of the attempt before it goes
    attempt_ = std::make_unique<Attempt>(form_.GetPlayer(), ChosenSettings());
    attempt_->AddObserver(this);  // first: the attempt is saved before the view shows its end
    view_->Follow(attempt_.get(), form_.GetPlayer().SharedTrace());
    showing_ = true;
    Hold(true);
    ShowState();
    attempt_->Begin();
    return true;
}

void FillIn::Stop() {
    if (attempt_ != nullptr) attempt_->Stop();
}

void FillIn::BackToTable() {
    Stop();
    showing_ = false;
    ShowState();
}

ResultsDialog& FillIn::ShowResults() {
    // Read afresh each time; a closed one is made anew, so it takes the window's zoom of now.
    if (dialog_ != nullptr && dialog_->isVisible()) {
        dialog_->Reload();
    } else {
        if (dialog_ != nullptr) dialog_->deleteLater();
        dialog_ = new ResultsDialog(ResultsFolder(), start_->window());
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    return *dialog_;
}

ResultsDialog* FillIn::OpenResults() const { return dialog_; }

void FillIn::AttemptChanged(const Attempt& attempt, AttemptChange change) {
    if (&attempt != attempt_.get()) return;
    switch (change) {
    case AttemptChange::RowOpened:
    case AttemptChange::RowChecked: return;
    case AttemptChange::Ended:
        Hold(false);
        Save();
        ShowState();
        return;
    case AttemptChange::Abandoned:
        // Another program came: what was filled is kept, and the tab shows the new program's table.
        Hold(false);
        Save();
        showing_ = false;
        ShowState();
        return;
    }
}

void FillIn::ProgramChanged(DemonstrationForm&) {
    if (showing_ && (attempt_ == nullptr || attempt_->State() != AttemptState::Filling)) {
        showing_ = false;
        ShowState();
    }
}

void FillIn::Save() {
    savedFile_.clear();
    if (attempt_->Summary().answered == 0) {
        view_->ShowSaved(QStringLiteral("Ни одна клетка не заполнена: попытка не сохранена."));
        return;
    }
    const SavedAttempt saved =
        SaveAttempt(attempt_->Record(pupil_.toStdString(), task_), QFile::encodeName(ResultsFolder()).toStdString());
    if (saved.Ok()) {
        savedFile_ = QFile::decodeName(saved.file.c_str());
        const QFileInfo file(savedFile_);
        view_->ShowSaved(QStringLiteral("Попытка сохранена для учителя: «%1» в папке %2. <a href=\"results\">Все результаты…</a>")
                             .arg(file.fileName().toHtmlEscaped(), QDir::toNativeSeparators(file.path()).toHtmlEscaped()));
    } else {
        view_->ShowSaved(QStringLiteral("Попытку не удалось сохранить: %1").arg(Text(saved.error).toHtmlEscaped()));
    }
}

// The buttons and the timeline wait while the attempt moves the run; so does guessing, which would ask too.
void FillIn::Hold(bool held) {
    form_.HoldRunControl(held);
    if (GuessView* guess = GuessViewOf(form_)) guess->SetHeld(held);
}

void FillIn::ShowState() {
    const bool filling = attempt_ != nullptr && (attempt_->State() == AttemptState::Ready || attempt_->State() == AttemptState::Filling);
    for (QWidget* part : tableParts_) part->setVisible(!showing_);
    view_->setVisible(showing_);
    start_->setVisible(!filling);
    stop_->setVisible(filling);
    back_->setVisible(showing_ && !filling);
    pupilLabel_->setText(QStringLiteral("Ученик: %1").arg(pupil_));
    pupilLabel_->setVisible(showing_);
}
