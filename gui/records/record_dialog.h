#pragma once
// One record opened: its flag and title, its description, its data, and a button that saves
// the data to a file of the user's choice.

#include <QDialog>

#include "gui/model/records.h"

class QPushButton;

namespace loomset::gui {

class RecordDialog : public QDialog {
    Q_OBJECT
public:
    // Destroyed when closed. Titled like the main window that `parent` belongs to.
    explicit RecordDialog(model::Record record, QWidget* parent = nullptr);

    const model::Record& record() const { return record_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Asks where to save the data, writes it there and closes; a cancel does nothing, and a
    // failure is told to the user with the dialog left open.
    void handleSave();
    void showSaveError(const QString& path, const std::exception& error);

    model::Record record_;
    QPushButton* ok_ = nullptr;
};

}  // namespace loomset::gui
