/*
 * Fills and runs the Codons page: the marker rows, the buttons that change their codon choices,
 * the options dialog and the warning about trimmed markers. buildList() renews `rows_` and the
 * list items together, so both describe the same markers. Changes go through the items, and the
 * list's tag signal then leads back to refreshTrimWarning(), which works from `rows_`.
 */
#include <QLabel>
#include <set>

#include "common/widgets/tool_dialog.h"
#include "gui/model/project.h"
#include "gui/steps/codons/codon_item.h"
#include "gui/steps/codons/codon_list.h"
#include "gui/steps/codons/options_dialog.h"
#include "gui/steps/codons/step_codons.h"

namespace loomset::gui {

namespace {

// Has to equal the tag the rows set on themselves, or the "Selected" count would miss them.
const QString kSplit = QStringLiteral("split");

}  // namespace

StepCodonsEdit::StepCodonsEdit(StepCodons* step) : StepTriStateEdit(step) {}

OptionsDialog* StepCodonsEdit::dialog() const {
    // A QPointer, so this turns null by itself once the dialog is destroyed.
    return dialog_;
}

StepCodons* StepCodonsEdit::codons() const {
    return static_cast<StepCodons*>(step());
}

QWidget* StepCodonsEdit::draw() {
    trimWarning_ = new QLabel;
    trimWarning_->setObjectName(QStringLiteral("trimWarning"));
    trimWarning_->setWordWrap(true);
    trimWarning_->setTextFormat(Qt::PlainText);
    QFont bold = trimWarning_->font();
    bold.setBold(true);
    trimWarning_->setFont(bold);
    trimWarning_->hide();
    ui_ = MarkerListPage::build(
        {.instructions = QStringLiteral(
             "Select markers for codon subsetting in the character set specifications of the output file. "
             "Double-click an option field to edit it."),
         .frameName = QStringLiteral("codonsFrame"),
         .buttons = {{{QStringLiteral("Subset"), QStringLiteral("subset"), [this] { handleSubset(); }},
                      {QStringLiteral("Edit"), QStringLiteral("edit"), [this] { handleEdit(); }},
                      {QStringLiteral("Clear"), QStringLiteral("clear"), [this] { handleClear(); }}}},
         .counts = {{QStringLiteral("Selected"), QStringLiteral("Number of markers selected for subsetting."),
                     QStringLiteral("selected"), kSplit}},
         .aboveFrame = trimWarning_,
         .owner = this},
        new CodonList, stateMachine()->iconColors);
    // One connection covers buttons, double-clicks and the dialog, so the row handlers need not
    // refresh the warning themselves.
    connect(ui_.list, &TreeWidget::signalTagUpdate, this, &StepCodonsEdit::refreshTrimWarning);
    return ui_.page;
}

void StepCodonsEdit::clear() {
    if (!drawn()) return;  // never shown: its page starts empty when drawn
    ui_.clear();
    // Goes before the refresh, which would otherwise still warn about the old markers.
    rows_.clear();
    refreshTrimWarning();
}

void StepCodonsEdit::onEntry(QEvent* event) {
    StepTriStateEdit::onEntry(event);
    auto& revisions = project().revisions;
    // A negative revision forces a build even where outdated() does not ask for one.
    if (revisions.outdated(model::Stage::Codons) || revisions.revision(model::Stage::Codons) < 0) {
        buildList();
        revisions.touch(model::Stage::Codons);
    }
    // Needed on every entry, not just after a rebuild: whether a marker is trimmed is asked of the
    // project afresh and may have changed while the rows did not.
    refreshTrimWarning();
}

void StepCodonsEdit::buildList() {
    // Assigned before the rebuild, whose callback creates one item per entry of `rows_`.
    rows_ = project().codon_choices.sync(project().data.charsets());
    ui_.rebuild([this] {
        for (const auto& row : rows_)
            new CodonItem(ui_.list, row);
    });
}

void StepCodonsEdit::refreshTrimWarning() {
    const auto& project = this->project();
    // An empty text means there is nothing to warn about and hides the label, so text and
    // visibility cannot disagree.
    const auto text = model::trim_warning(model::trimmed_subsets(
        rows_, [&project](const model::Charset& charset) { return project.trimmed(charset); }));
    trimWarning_->setText(QString::fromStdString(text));
    trimWarning_->setVisible(!text.empty());
}

void StepCodonsEdit::handleSubset() {
    ui_.forSelected<CodonItem>([](CodonItem* row) { row->subset(); });
}

void StepCodonsEdit::handleClear() {
    ui_.forSelected<CodonItem>([](CodonItem* row) { row->clear(); });
}

void StepCodonsEdit::handleEdit() {
    const auto rows = ui_.selectedRows<CodonItem>();
    if (rows.empty()) return;
    // Pointers into the rows' choices, used only to work out the dialog's starting values before
    // this method returns.
    std::vector<const model::CodonChoice*> choices;
    for (auto* row : rows)
        choices.push_back(&row->choice());
    // One row shows its marker's name; three rows show "3 items selected".
    const QString name = rows.size() == 1 ? QString::fromStdString(rows.front()->charset().name)
                                          : QStringLiteral("%1 items selected").arg(rows.size());
    auto* window = qobject_cast<widgets::ToolDialog*>(stateMachine()->parent());
    // Without a ToolDialog as the machine's parent, the page's own top-level window serves as
    // parent and gives the title.
    QWidget* parent = window ? static_cast<QWidget*>(window) : ui_.page->window();
    const QString title = window ? window->title() : parent->windowTitle();
    dialog_ = new OptionsDialog(parent, title, name, model::shared_values(choices));
    // Rows are found again by name on OK, in case the list changed meanwhile.
    std::set<std::string> names;
    for (auto* row : rows)
        names.insert(row->charset().name);
    // The handler outlives this method, so it copies the names and the dialog's pointer. The
    // pointer is valid there because the dialog itself emits the signal.
    connect(dialog_, &QDialog::accepted, this, [this, names, dialog = dialog_.data()] {
        const auto values = dialog->values();
        CodonItem* last = nullptr;
        for (auto* row : ui_.rows<CodonItem>()) {
            // If A and B were selected and B has left the list since, only A is changed and
            // scrolled to; if both are gone, nothing happens.
            if (!names.contains(row->charset().name)) continue;
            row->apply(values);
            last = row;
        }
        if (last) ui_.list->scrollToItem(last);
    });
    // Returns at once, unlike exec(), so the values are applied in the handler above and not after
    // this line.
    dialog_->open();
}

}  // namespace loomset::gui
