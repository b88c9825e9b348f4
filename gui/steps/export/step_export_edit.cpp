/*
 * Builds the export options page and stores its choices in the project. A change of format or
 * compression makes a new writer at once and shows its parameters, so the dialog filter and the
 * export use a writer that matches the boxes. Whether trees are offered depends on the markers;
 * this is worked out on entry when they have changed, and decides which tree controls are visible.
 * The option buttons open dialogs that write their values back later. draw() has to run before the
 * methods that read the boxes, since it creates them.
 */
#include "gui/steps/export/step_export_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/param/model.h"
#include "common/param/plain_view.h"
#include "common/widgets/frame.h"
#include "common/widgets/push_button.h"
#include "common/widgets/tool_dialog.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/phylo_options.h"
#include "gui/model/project.h"
#include "gui/steps/export/diagnoser_options_dialog.h"
#include "gui/steps/export/exclusion_options_dialog.h"
#include "gui/steps/export/step_export.h"
#include "gui/steps/export/tree_options_dialog.h"
#include "library/writers/writer_registry.h"

namespace loomset::gui {

namespace {

const QString kSchemeTip = QStringLiteral(
    "Select one of the available sequence file formats.\nSome options may only be available for certain "
    "formats.");
const QString kCompressionTip = QStringLiteral(
    "If a compression type is selected, all output files\nwill be contained in a single archive of that "
    "type.");

// A label whose mnemonic (the letter after "&", shown underlined, not as "&") focuses `buddy`.
QLabel* tipLabel(const QString& text, const QString& tip, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setToolTip(tip);
    label->setBuddy(buddy);
    return label;
}

// Passes the length explicitly, because a string_view need not end in a null character.
QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QString kPhyloTip = QStringLiteral("Requires that all genes are aligned (eg. with MAFFT).");

// A button at most 200 pixels wide that calls `action`.
QPushButton* optionsButton(const QString& name, const QString& text, const QString& tip,
                           std::function<void()> action) {
    auto* button = new widgets::PushButton(text, std::move(action));
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setMaximumWidth(200);
    // Push buttons in a dialog are auto-default in Qt, so Enter could otherwise open these
    // options.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

StepExportEdit::StepExportEdit(StepExport* step)
    : StepTriStateEdit(step),
      writer(step->project().export_choices.writer),
      diagnoserParams(step->project().extras.validation),
      exclusionParams(step->project().extras.exclusion),
      phyloParamTree(step->project().extras.tree_params),
      phyloParams(step->project().extras.trees) {}

StepExportEdit::~StepExportEdit() = default;

StepExport* StepExportEdit::exportStep() const {
    return static_cast<StepExport*>(step());
}

QWidget* StepExportEdit::draw() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setSpacing(8);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* intro = new QLabel(
        QStringLiteral("Export using the desired file format. Hover options for more information."));
    intro->setWordWrap(true);

    scheme = new QComboBox;
    scheme->setObjectName(QStringLiteral("scheme"));
    scheme->setToolTip(kSchemeTip);
    // Each row carries its enum value as item data, and currentScheme() reads that instead of the
    // row number, so reordering the table does not change what a row means.
    for (const auto& info : model::kFileSchemes)
        scheme->addItem(qtext(info.text), static_cast<int>(info.member));
    compression = new QComboBox;
    compression->setObjectName(QStringLiteral("compression"));
    compression->setToolTip(kCompressionTip);
    // Row 0 has a fixed role here: scheme_changed() falls back to it when the format allows no
    // compression, so the entry for that case must stay first.
    for (const auto& info : model::kFileCompressions)
        compression->addItem(qtext(info.text), static_cast<int>(info.member));
    timestamp = new QCheckBox(QStringLiteral("Append &timestamp to filename."));
    timestamp->setObjectName(QStringLiteral("timestamp"));
    timestamp->setToolTip(QStringLiteral("The timestamp follows ISO 8601 in local time."));
    timestamp->setChecked(true);

    auto* form = new QGridLayout;
    form->setContentsMargins(24, 16, 24, 16);
    form->setSpacing(16);
    form->setColumnMinimumWidth(1, 160);
    // Mnemonics for a user on the keyboard: Alt+F, Alt+P, Alt+T (Alt+E is Export).
    form->addWidget(tipLabel(QStringLiteral("Output file &format:"), kSchemeTip, scheme), 0, 0);
    form->addWidget(scheme, 0, 1);
    form->addWidget(tipLabel(QStringLiteral("File com&pression:"), kCompressionTip, compression), 1, 0);
    form->addWidget(compression, 1, 1);
    form->addWidget(timestamp, 2, 0, 1, 2);

    extras = new QVBoxLayout;
    extras->setContentsMargins(0, 0, 0, 0);

    param_view = new param::PlainView;
    param_view->setObjectName(QStringLiteral("writerParams"));
    param_view->layout()->setSpacing(16);
    auto* params = new QVBoxLayout;
    params->setContentsMargins(8, 16, 0, 0);
    params->addWidget(param_view);
    params->addStretch(1);

    grid->addWidget(intro, 0, 0);
    grid->addLayout(form, 1, 0);
    grid->addLayout(extras, 2, 0);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    // Column 2, rows 0 to 3, thus the full height including the stretch row. The parameters beside
    // it span rows 1 to 3 and so start level with the form, below the intro.
    grid->addWidget(new widgets::VLineSeparator(1), 0, 2, 4, 1);
    grid->addLayout(params, 1, 3, 3, 1);
    drawExtras();

    connect(timestamp, &QCheckBox::toggled, this,
            [this](bool on) { project().export_choices.timestamp = on; });
    // Connected after the boxes are filled, since adding the first item to an empty combo box
    // already changes its index and would call the slot before param_view exists.
    connect(scheme, &QComboBox::currentIndexChanged, this, &StepExportEdit::scheme_changed);
    connect(compression, &QComboBox::currentIndexChanged, this, &StepExportEdit::compression_changed);
    // The signals report later changes only, so the first writer and its parameter model come from
    // these direct calls.
    scheme_changed();
    compression_changed();
    return page;
}

model::FileScheme StepExportEdit::currentScheme() const {
    return static_cast<model::FileScheme>(scheme->currentData().toInt());
}

model::FileCompression StepExportEdit::currentCompression() const {
    return static_cast<model::FileCompression>(compression->currentData().toInt());
}

// Stores the choices, then makes the writer for the file type that format and compression give
// together. Both change handlers lead here, so the project's choices and the writer change
// together.
void StepExportEdit::infer_writer() {
    const auto& info = model::scheme_info(currentScheme());
    auto& choices = project().export_choices;
    choices.scheme = currentScheme();
    choices.compression = currentCompression();
    writer = get_writer(model::container_type(currentScheme(), currentCompression()), info.format);
    // The model lives with the view; it holds the fields it shows, so the previous one may go
    // after the writer it was made for.
    auto* previous = param_view->model();
    // The new model is set before the old one goes, so the view is not left pointing at a deleted
    // object. The old one is a child of the view and would otherwise stay until the view is
    // destroyed, one more for each change.
    param_view->setModel(new param::Model(writer->params(), param_view));
    delete previous;
}

// Makes one new writer per change. Example: compression is on row 2 and the new format allows
// none; selecting row 0 emits the signal, compression_changed() infers the writer, and the early
// return avoids doing it twice. If row 0 was already selected no signal comes, so the call at the
// end does it.
void StepExportEdit::scheme_changed() {
    const bool allowed = model::compression_allowed(currentScheme());
    compression->setEnabled(allowed);
    if (!allowed && compression->currentIndex() != 0) {
        // Its own signal infers the writer.
        compression->setCurrentIndex(0);
        return;
    }
    infer_writer();
}

void StepExportEdit::compression_changed() {
    infer_writer();
}

QString StepExportEdit::infer_dialog_filter() const {
    const auto& info = model::scheme_info(currentScheme());
    return QString::fromStdString(model::dialog_filter(info.text, writer->type(), writer->format()));
}

std::string StepExportEdit::infer_base_name() const {
    return model::infer_base_name(project().data);
}

std::string StepExportEdit::get_time_string(const std::optional<std::string>& stamp) const {
    return model::get_time_string(timestamp->isChecked(), stamp);
}

void StepExportEdit::drawExtras() {
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 16);
    diagnoserConfig =
        optionsButton(QStringLiteral("diagnoserConfig"), QStringLiteral("Data validation options"),
                      QStringLiteral("Select between a series of diagnostic options \nfor data validation."),
                      [this] { handleDiagnoserOptions(); });
    exclusionConfig = optionsButton(
        QStringLiteral("exclusionConfig"), QStringLiteral("Exclude missing samples"),
        QStringLiteral(
            "Exclude samples with excess of missing data \nbased on missing markers or positions."),
        [this] { handleExclusionOptions(); });
    buttons->addWidget(diagnoserConfig);
    buttons->addWidget(exclusionConfig);
    buttons->addStretch(1);

    auto* line =
        new QLabel(QStringLiteral("You may additionally calculate phylogenetic trees using FastTree."));
    line->setWordWrap(true);

    phyloWarning =
        new QLabel(QStringLiteral("↪ Only available if all sequences are aligned / of uniform length."));
    phyloWarning->setObjectName(QStringLiteral("phyloWarning"));
    phyloWarning->setWordWrap(true);
    phyloConcat = new QCheckBox(QStringLiteral("Calculate tree for the concatenated alignment."));
    phyloConcat->setObjectName(QStringLiteral("phyloConcat"));
    phyloConcat->setToolTip(kPhyloTip);
    phyloAll = new QCheckBox(QStringLiteral("Calculate trees for each single-gene alignment."));
    phyloAll->setObjectName(QStringLiteral("phyloAll"));
    phyloAll->setToolTip(kPhyloTip);
    phyloConfig = optionsButton(QStringLiteral("phyloConfig"), QStringLiteral("FastTree options"), {},
                                [this] { handlePhyloOptions(); });

    auto* trees = new QVBoxLayout;
    trees->setContentsMargins(24, 12, 24, 16);
    trees->setSpacing(16);
    trees->addWidget(phyloWarning);
    trees->addWidget(phyloConcat);
    trees->addWidget(phyloAll);
    trees->addSpacing(8);
    trees->addWidget(phyloConfig);

    extras->addLayout(buttons);
    extras->addWidget(line);
    extras->addLayout(trees);

    connect(phyloConcat, &QCheckBox::toggled, this, &StepExportEdit::handlePhyloUpdate);
    connect(phyloAll, &QCheckBox::toggled, this, &StepExportEdit::handlePhyloUpdate);
    // The layout goes first because it may untick boxes, and handlePhyloUpdate() then stores the
    // outcome. It is called outright because a box that was already off emits no toggled signal.
    updatePhyloLayout();
    handlePhyloUpdate();
}

bool StepExportEdit::checkGenesChanged() const {
    return project().revisions.outdated(model::Stage::ExportOptions);
}

// Marks the ExportOptions stage as current after the computation, so checkGenesChanged() stays
// false until the markers change again. The local project is const, hence the second project()
// call for the change.
void StepExportEdit::updatePhyloAvailable() {
    const auto& project = this->project();
    phyloAvailable = model::phylo_available(project.data, &project.align_cache, project.align.skip);
    this->project().revisions.touch(model::Stage::ExportOptions);
}

void StepExportEdit::updatePhyloLayout() {
    phyloWarning->setVisible(!phyloAvailable);
    phyloConcat->setVisible(phyloAvailable);
    phyloAll->setVisible(phyloAvailable);
    phyloConfig->setVisible(phyloAvailable);
    // chooseDestination() reads the boxes even when they are hidden, so they are cleared here; a
    // tick from an earlier visit would otherwise ask for trees the markers no longer allow.
    if (!phyloAvailable) {
        phyloConcat->setChecked(false);
        phyloAll->setChecked(false);
    }
}

// Copies both boxes into the project. One tick is enough to enable the FastTree button; with both
// boxes off there is no tree for its settings to act on.
void StepExportEdit::handlePhyloUpdate() {
    auto& extras = project().extras;
    extras.tree_concat = phyloConcat->isChecked();
    extras.tree_markers = phyloAll->isChecked();
    phyloConfig->setEnabled(extras.tree_concat || extras.tree_markers);
}

// Prefers the tool window that owns the machine and falls back to the window of this page; the
// result is null when there is neither.
QWidget* StepExportEdit::dialogParent() const {
    if (auto* window = qobject_cast<widgets::ToolDialog*>(stateMachine()->parent())) return window;
    return widget ? widget->window() : nullptr;
}

QString StepExportEdit::dialogTitle() const {
    if (auto* window = qobject_cast<widgets::ToolDialog*>(stateMachine()->parent())) return window->title();
    auto* parent = dialogParent();
    return parent ? parent->windowTitle() : QString();
}

// open() returns at once, and the dialog writes into diagnoserParams only when OK is pressed. No
// pointer is kept because the dialog destroys itself on closing. The two handlers below work the
// same way.
void StepExportEdit::handleDiagnoserOptions() {
    (new DiagnoserOptionsDialog(dialogParent(), dialogTitle(), diagnoserParams))->open();
}

void StepExportEdit::handleExclusionOptions() {
    (new ExclusionOptionsDialog(dialogParent(), dialogTitle(), exclusionParams))->open();
}

void StepExportEdit::handlePhyloOptions() {
    (new TreeOptionsDialog(dialogParent(), dialogTitle(), phyloParamTree, phyloParams))->open();
}

void StepExportEdit::onEntry(QEvent* event) {
    StepTriStateEdit::onEntry(event);
    footer()->button(QStringLiteral("next"))->setText(QStringLiteral("&Export"));
    // Availability is recomputed only when the markers changed; otherwise the tree boxes keep
    // what the user chose on the last visit.
    if (checkGenesChanged()) {
        // Each call uses what the one before it set. Example: markers that are no longer aligned
        // make phyloAvailable false, the layout hides and unticks both boxes, and the project then
        // gets false for both tree choices while the FastTree button is disabled.
        updatePhyloAvailable();
        updatePhyloLayout();
        handlePhyloUpdate();
    }
}

}  // namespace loomset::gui
