#pragma once
// The Files page's sample names: the groups of names that look like one sample spelled two
// ways, each spelling with the markers it occurs in, and the renames that join them (one
// sample at a time, or a two-column table of old and new names). Renames change the model at
// once; they are applied when the dataset is written. Modal to the window, destroyed when
// closed.

#include <QDialog>
#include <functional>

#include "gui/model/concatenation.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace loomset::widgets {
class ToolDialog;
}

namespace loomset::gui {

class SampleNamesDialog : public QDialog {
    Q_OBJECT
public:
    // `data` must outlive the dialog; `window` shows its messages.
    SampleNamesDialog(widgets::ToolDialog* window, model::Concatenation& data);

    QLabel* intro = nullptr;
    QTreeWidget* list = nullptr;
    QLineEdit* newName = nullptr;
    QPushButton* renameButton = nullptr;
    QPushButton* tableButton = nullptr;
    QPushButton* clearButton = nullptr;
    QLabel* renamed = nullptr;
    QPushButton* closeButton = nullptr;

    void handleRename();
    // Asks for the table's file, through the file-dialog seam.
    void handleTable();
    void handleClear();

signals:
    // The renames changed.
    void changed();

private:
    void rebuild();
    void updateButtons();
    // The spelling of the selected row; empty for none or a group's row.
    QString selectedName() const;
    // Runs a change of the renames, showing a refusal under `text`.
    void change(const QString& text, const std::function<void()>& action);

    widgets::ToolDialog* window_;
    model::Concatenation& data_;
};

// "3 sample names look like duplicates", or empty for none.
QString similarNamesLine(std::size_t count);

}  // namespace loomset::gui
