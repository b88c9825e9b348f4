/*
 * Builds the dialog for one record from top to bottom: glyph and title, description, a view of the
 * data, then the buttons. The dialog keeps its own record, and the optional data in it decides
 * whether there is a view and a Save button. Saving runs from the file prompt through the export
 * to closing the dialog; an exception on the way turns into a message box and the dialog stays.
 * Main window lookups start from the parent widget, since the dialog is a window of its own.
 */
#include "gui/records/record_dialog.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <filesystem>

#include "common/widgets/dialog_seam.h"
#include "common/widgets/push_button.h"
#include "common/widgets/tool_dialog.h"
#include "gui/records/data_views.h"

namespace loomset::gui {

namespace {

// A string_view need not end in a null character, so its length is passed along.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The main window `widget` belongs to, when it is one of the program's.
widgets::ToolDialog* mainWindowOf(QWidget* widget) {
    return widget ? qobject_cast<widgets::ToolDialog*>(widget->window()) : nullptr;
}

QString mainTitleOf(QWidget* widget) {
    if (auto* main = mainWindowOf(widget)) return main->title();
    return widget ? widget->window()->windowTitle() : QString();
}

// The format is set before the text, so the text is never read under the label's default of
// guessing between plain and rich.
QLabel* label(const QString& text, Qt::TextFormat format, QWidget* parent) {
    auto* shown = new QLabel(parent);
    shown->setTextFormat(format);
    shown->setText(text);
    return shown;
}

// Spans both columns; the grid takes ownership of the spacer.
void addSpace(QGridLayout* grid, int row, int height) {
    grid->addItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed), row, 0, 1, 2);
}

}  // namespace

RecordDialog::RecordDialog(model::Record record, QWidget* parent)
    : QDialog(parent), record_(std::move(record)) {
    setObjectName(QStringLiteral("recordDialog"));
    setWindowTitle(mainTitleOf(parent));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Closing by accept() or reject() destroys the dialog too, so it must be created with new and
    // not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* glyph = label(fromUtf8(model::flag_glyph(record_.type)), Qt::PlainText, this);
    glyph->setObjectName(QStringLiteral("recordGlyph"));
    auto* title = label(QString::fromStdString(record_.title), Qt::PlainText, this);
    title->setObjectName(QStringLiteral("recordTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* description = label(QString::fromStdString(record_.description), Qt::RichText, this);
    description->setObjectName(QStringLiteral("recordDescription"));
    description->setWordWrap(true);
    description->setOpenExternalLinks(true);
    description->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    // An empty description takes no height, but the spacers around it stay: 8 + 8 leaves 16 pixels
    // between title and data.
    description->setVisible(!record_.description.empty());

    // Without data an empty widget fills the cell, so row 4 still takes up the spare height. An
    // InternalError from viewOf leaves the constructor.
    QWidget* data = record_.data ? viewOf(*record_.data, this) : new QWidget(this);
    data->setObjectName(QStringLiteral("recordData"));

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(6);
    grid->addWidget(glyph, 0, 0);
    grid->addWidget(title, 0, 1);
    addSpace(grid, 1, 8);
    grid->addWidget(description, 2, 0, 1, 2);
    addSpace(grid, 3, 8);
    grid->addWidget(data, 4, 0, 1, 2);
    addSpace(grid, 5, 24);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    if (record_.data) {
        auto* save = new widgets::PushButton(
            QStringLiteral("Save"), [this] { handleSave(); }, this);
        save->setObjectName(QStringLiteral("save"));
        // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter
        // means OK even while Save has the focus.
        save->setAutoDefault(false);
        buttons->addWidget(save);
    }
    ok_ = new widgets::PushButton(
        QStringLiteral("OK"), [this] { accept(); }, this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    buttons->addWidget(ok_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 16, 24, 16);
    outer->setSpacing(0);
    outer->addLayout(grid, 1);
    outer->addLayout(buttons);
}

// Gives OK the keyboard focus at each show, whatever the tab order would have picked.
void RecordDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ok_->setFocus();
}

void RecordDialog::handleSave() {
    if (!record_.data) return;
    const QString caption = QString::fromStdString(record_.title) + QStringLiteral(" - Save");
    // The proposal is a full path: current directory /data and export name x.txt give /data/x.txt.
    const QString proposed =
        QDir::currentPath() + QLatin1Char('/') + QString::fromStdString(record_.data->export_name());
    const QString chosen = widgets::dialogs::getSaveFileName(this, caption, proposed, {}, {});
    if (chosen.isEmpty()) return;
    try {
        record_.data->export_to(std::filesystem::path(chosen.toStdString()));
    } catch (const std::exception& error) {
        showSaveError(chosen, error);
        return;
    }
    // Reached only when the export has returned without throwing, so a dialog closed from here
    // means the data was written.
    accept();
}

// The box goes to the main window's msgShow if there is one. Otherwise the seam may supply the
// answer, and only when it does not is the box run here, which blocks until the user replies.
void RecordDialog::showSaveError(const QString& path, const std::exception& error) {
    // Over this dialog, which is modal: a box under it could not be answered.
    QMessageBox box(QMessageBox::Critical, windowTitle(),
                    QStringLiteral("Could not save \"%1\".").arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Ok, this);
    box.setInformativeText(QString::fromUtf8(error.what()));
    // Looked up from the parent: window() of this dialog is the dialog itself, and the cast would
    // yield null.
    if (auto* main = mainWindowOf(parentWidget())) {
        main->msgShow(&box);
    } else if (!widgets::DialogSeam::takeAnswer(box)) {
        box.exec();
    }
}

}  // namespace loomset::gui
