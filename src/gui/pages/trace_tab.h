// The "Трассировка" page: the trace table following the run, the run's buttons to step it from here, saving and
// printing, and "Заполни сам".
#pragma once

#include "demo_form.h"
#include "program_languages.h"
#include "trace_table.h"

#include <QWidget>

#include <functional>

class FillIn;
class QCheckBox;
class QPagedPaintDevice;
class QPushButton;
class QTableView;
class RunButtons;
class TraceTableModel;

class TraceTab : public QWidget, private ProgramListener, private LanguageListener {
    Q_OBJECT

public:
    TraceTab(DemonstrationForm& form, QWidget* parent);
    ~TraceTab() override;

    TraceTableModel& Model() const { return *model_; }
    QTableView& Table() const { return *view_; }
    QCheckBox& ShowAll() const { return *showAll_; }
    RunButtons& Buttons() const { return *buttons_; }
    // "Заполни сам": the pupil fills the table in.
    FillIn& Fill() const { return *fill_; }

    // Asks for a file and writes the whole table there.
    void Save();
    // Writes the whole table to path with a progress dialog ("Отмена" keeps the old file); false when not written.
    bool SaveTo(const QString& path);
    // Prints the whole table through the system's print dialog.
    void Print();
    // Prints the whole table on a printer already set up, with a progress dialog ("Отмена" calls abort, which
    // drops the job); false when cancelled or the printer failed.
    bool PrintOn(QPagedPaintDevice& printer, const std::function<void()>& abort);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ProgramChanged(DemonstrationForm& form) override;
    // The cells' headers, saved and printed tables name the cells as the chosen language does.
    void LanguageChanged(ProgramLanguages& languages) override;
    CellNames Names() const;
    void SizeRows();
    void SizeColumns();
    void FollowRun(int row);
    void JumpTo(const QModelIndex& index);

    DemonstrationForm& form_;
    TraceTableModel* model_;
    QTableView* view_;
    QCheckBox* showAll_;
    RunButtons* buttons_ = nullptr;
    QPushButton* save_;
    QPushButton* print_;
    FillIn* fill_ = nullptr;
};

// Puts the trace table on the "Трассировка" page when the page is first shown.
void InstallTraceTab(DemonstrationForm& form);
// The page's table, built if it was not yet; nullptr when the form has no such page.
TraceTab* TraceTabOf(DemonstrationForm& form);
