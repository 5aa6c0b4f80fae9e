// "Результаты": the attempts saved on this computer, one line each, the files that could not be read named above
// them, and the whole list written as one table for a spreadsheet.
#pragma once

#include "results_files.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

class ResultsDialog : public QDialog {
    Q_OBJECT

public:
    // Lists the attempts saved in folder.
    ResultsDialog(const QString& folder, QWidget* parent);

    // Reads the folder again.
    void Reload();
    const SavedResults& Results() const { return results_; }

    // Asks for a file, then writes the table there.
    void Export();
    // Writes one row per listed attempt to path, whole or not at all; why not, when it was not written.
    std::optional<QString> ExportTo(const QString& path) const;

    QTreeWidget& List() const { return *list_; }
    // The files skipped, one a line; hidden when every file was read.
    QLabel& Problems() const { return *problems_; }
    QPushButton& ExportButton() const { return *export_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool sized_ = false;
    QString folder_;
    SavedResults results_;
    QLabel* where_;
    QLabel* problems_;
    QTreeWidget* list_;
    QPushButton* export_;
};
