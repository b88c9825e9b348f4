/*
 * Lets the user rename samples and see at once what a rename does to the groups of look-alike
 * names. The constructor builds the widgets, wires their signals and fills the list through
 * rebuild(), which derives the whole view from the shared model instead of patching single rows.
 * The handlers edit the model's renames, then have the view rebuilt and changed() emitted for
 * whoever opened the dialog. A refusal thrown by the model as InvalidSampleRename ends as a
 * warning in the window and leaves list, selection and typed text as they were.
 */
#include "gui/steps/input/sample_names_dialog.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/widgets/dialog_seam.h"
#include "common/widgets/tool_dialog.h"
#include "gui/model/sample_renames.h"

namespace loomset::gui {

namespace {

QPushButton* button(const QString& text, const QString& name) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    // In a QDialog a focused push button with auto-default on takes the Enter key over from the
    // button marked as default.
    b->setAutoDefault(false);
    return b;
}

QString joined(const std::vector<std::string>& texts) {
    QStringList list;
    for (const auto& text : texts)
        list.append(QString::fromStdString(text));
    return list.join(QStringLiteral(", "));
}

}  // namespace

QString similarNamesLine(std::size_t count) {
    // The empty string is a signal to the caller, which hides its line when there is nothing to
    // report.
    if (count == 0) return {};
    return QStringLiteral("%1 sample names look like duplicates").arg(count);
}

SampleNamesDialog::SampleNamesDialog(widgets::ToolDialog* window, model::Concatenation& data)
    : QDialog(window), window_(window), data_(data) {
    setObjectName(QStringLiteral("sampleNames"));
    setWindowTitle(window ? window->title() : QString());
    setModal(true);
    // Closing deletes the dialog, so it must be created with new, and pointers to it are dead
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    intro = new QLabel;
    intro->setObjectName(QStringLiteral("similarIntro"));
    intro->setWordWrap(true);
    list = new QTreeWidget;
    list->setObjectName(QStringLiteral("similarList"));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Sample name"), QStringLiteral("Markers")});
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    newName = new QLineEdit;
    newName->setObjectName(QStringLiteral("newName"));
    newName->setPlaceholderText(QStringLiteral("New name of the selected sample"));
    renameButton = button(QStringLiteral("&Rename"), QStringLiteral("renameSample"));
    tableButton = button(QStringLiteral("Rename from &table..."), QStringLiteral("renameFromTable"));
    tableButton->setToolTip(
        QStringLiteral("Rename many samples at once from a table of two columns, the old name and the new "
                       "name,\nseparated by a tab or a comma (as a spreadsheet saves it)."));
    clearButton = button(QStringLiteral("&Clear renames"), QStringLiteral("clearRenames"));
    renamed = new QLabel;
    renamed->setObjectName(QStringLiteral("renamedCount"));
    closeButton = button(QStringLiteral("Close"), QStringLiteral("closeButton"));
    closeButton->setDefault(true);

    auto* renameRow = new QHBoxLayout;
    renameRow->setSpacing(8);
    renameRow->addWidget(newName, 1);
    renameRow->addWidget(renameButton);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(tableButton);
    buttons->addWidget(clearButton);
    buttons->addWidget(renamed);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    // The widgets were made without a parent. Installing this layout on the dialog and adding them
    // to it, directly or through the nested rows, is what gives them their owner.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(intro);
    layout->addWidget(list, 1);
    layout->addLayout(renameRow);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(renameButton, &QPushButton::clicked, this, &SampleNamesDialog::handleRename);
    connect(newName, &QLineEdit::returnPressed, this, &SampleNamesDialog::handleRename);
    connect(tableButton, &QPushButton::clicked, this, &SampleNamesDialog::handleTable);
    connect(clearButton, &QPushButton::clicked, this, &SampleNamesDialog::handleClear);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(newName, &QLineEdit::textChanged, this, &SampleNamesDialog::updateButtons);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Proposes another spelling of the group: the usual rename joins two of them.
        if (auto* item = list->currentItem(); item && item->parent()) {
            auto* group = item->parent();
            for (int i = 0; i < group->childCount(); ++i) {
                // Takes the first sibling that is not the selected row: in a group of A_1, A-1 and
                // A.1, selecting A_1 proposes A-1, while selecting A-1 or A.1 proposes A_1.
                if (group->child(i) == item) continue;
                newName->setText(group->child(i)->text(0));
                break;
            }
        }
        // Called even without a proposal: the Rename button depends on the selection too, and
        // setText() emits textChanged only when the text really differs.
        updateButtons();
    });
    rebuild();
}

// Clearing the list deletes its items, so the selection is lost and no item pointer may be kept
// across this call. The text in the name field stays.
void SampleNamesDialog::rebuild() {
    list->clear();
    const auto groups = model::similar_samples(data_);
    intro->setText(
        groups.empty()
            ? QStringLiteral("No sample names look like one sample spelled two ways. Select a sample below "
                             "or use a table to rename samples in every marker.")
            : QStringLiteral("These sample names look like one sample spelled two ways: they differ only in "
                             "case, separators or accents, or one is another with more words. Spellings that "
                             "never occur together in one marker give two half-empty rows when concatenated. "
                             "Select one and rename it to join them; the rename applies to every marker "
                             "when the dataset is written."));
    int number = 0;
    for (const auto& group : groups) {
        QString title = QStringLiteral("Group %1").arg(++number);
        if (group.signal == SimilarSignal::ExtraWords) title += QStringLiteral(" (name plus words)");
        auto* top = new QTreeWidgetItem(list, {title});
        // Leaving out ItemIsSelectable keeps the heading from being chosen as a sample. It can
        // still become the current item, which is why selectedName() also looks for a parent.
        top->setFlags(Qt::ItemIsEnabled);
        for (const auto& spelling : group.spellings)
            new QTreeWidgetItem(top, {QString::fromStdString(spelling.name), joined(spelling.markers)});
    }
    if (groups.empty()) {
        // Without groups every sample may still be renamed: they are listed one by one.
        auto* top = new QTreeWidgetItem(list, {QStringLiteral("Samples")});
        top->setFlags(Qt::ItemIsEnabled);
        std::vector<std::string> names;
        for (const auto& name : data_.all_samples()->iterate()) {
            const auto& exported = model::exported_sample_name(data_.sample_renames, name);
            // Two samples already renamed to one name would otherwise appear twice: with a renamed
            // to b, samples a and b both export as b and give one row. Names keep the order in
            // which they are first met.
            if (std::find(names.begin(), names.end(), exported) == names.end()) names.push_back(exported);
        }
        for (const auto& name : names)
            new QTreeWidgetItem(top, {QString::fromStdString(name)});
    }
    list->expandAll();
    const auto count = data_.sample_renames.size();
    renamed->setText(count == 0 ? QString()
                                : (count == 1 ? QStringLiteral("1 sample renamed")
                                              : QStringLiteral("%1 samples renamed").arg(count)));
    // The selection went with the old rows, so Rename is disabled until a row is picked again.
    updateButtons();
}

// Rename needs both a selected sample and a name that is more than blanks; Clear needs at least
// one stored rename.
void SampleNamesDialog::updateButtons() {
    renameButton->setEnabled(!selectedName().isEmpty() && !newName->text().trimmed().isEmpty());
    clearButton->setEnabled(!data_.sample_renames.empty());
}

QString SampleNamesDialog::selectedName() const {
    auto* item = list->currentItem();
    // The current item can outlive its selection, for example after a Ctrl-click that deselects
    // it, so being current is not enough. Items without a parent are headings.
    if (!item || !item->parent() || !item->isSelected()) return {};
    return item->text(0);
}

// Runs the action before returning, so callers may capture locals by reference. Only
// InvalidSampleRename is caught here; other exceptions pass through to the caller.
void SampleNamesDialog::change(const QString& text, const std::function<void()>& action) {
    try {
        action();
    } catch (const model::InvalidSampleRename& error) {
        if (window_) window_->warning(text, QString::fromStdString(error.what()));
        return;
    }
    // Reached only when the action succeeded. The view is brought up to date before listeners hear
    // of the change.
    rebuild();
    emit changed();
}

void SampleNamesDialog::handleRename() {
    // Copied out of the row, because the rebuild after a successful rename deletes the item it
    // came from.
    const QString from = selectedName();
    const QString to = newName->text().trimmed();
    // Enter in the name field also leads here, and it does so even while the Rename button is
    // disabled, so both conditions are tested again.
    if (from.isEmpty() || to.isEmpty()) return;
    change(QStringLiteral("Cannot rename the sample:"),
           [&] { model::rename_sample(data_, from.toStdString(), to.toStdString()); });
}

// Does not go through change(), because its warnings name the chosen file as well as the reason.
void SampleNamesDialog::handleTable() {
    const QString path = widgets::dialogs::getOpenFileName(
        this, windowTitle() + QStringLiteral(" - Open File"), QDir::currentPath(),
        QStringLiteral("Tables (*.tsv *.csv *.txt);;All Files (*)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty()) return;
    const QString text = QStringLiteral("Cannot rename samples:");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (window_) window_->warning(text, path + QStringLiteral(": ") + file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    try {
        // The table is parsed completely before rename_samples() is entered, so a table that
        // cannot be parsed leaves the renames untouched. The view handed to the parser points into
        // bytes, which has to live until the call is over.
        model::rename_samples(data_,
                              model::parse_rename_table(std::string_view(bytes.constData(), bytes.size())));
    } catch (const model::InvalidSampleRename& error) {
        if (window_)
            window_->warning(text, path + QStringLiteral("\n") + QString::fromStdString(error.what()));
        return;
    }
    rebuild();
    emit changed();
}

void SampleNamesDialog::handleClear() {
    // The heading is empty because clearing a container raises no refusal to show. The rebuild
    // then empties the count label and disables the Clear button.
    change({}, [&] { data_.sample_renames.clear(); });
}

}  // namespace loomset::gui
