#include "gui/steps/export/step_export_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/param/model.h"
#include "common/param/plain_view.h"
#include "common/widgets/frame.h"
#include "gui/steps/export/step_export.h"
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

QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

StepExportEdit::StepExportEdit(StepExport* step) : StepTriStateEdit(step) {}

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
    for (const auto& info : model::kFileSchemes)
        scheme->addItem(qtext(info.text), static_cast<int>(info.member));
    compression = new QComboBox;
    compression->setObjectName(QStringLiteral("compression"));
    compression->setToolTip(kCompressionTip);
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
    grid->addWidget(new widgets::VLineSeparator(1), 0, 2, 4, 1);
    grid->addLayout(params, 1, 3, 3, 1);

    connect(scheme, &QComboBox::currentIndexChanged, this, &StepExportEdit::scheme_changed);
    connect(compression, &QComboBox::currentIndexChanged, this, &StepExportEdit::compression_changed);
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

void StepExportEdit::infer_writer() {
    const auto& info = model::scheme_info(currentScheme());
    writer = get_writer(model::container_type(currentScheme(), currentCompression()), info.format);
    // The model lives with the view; it holds the fields it shows, so the previous one may go
    // after the writer it was made for.
    auto* previous = param_view->model();
    param_view->setModel(new param::Model(writer->params(), param_view));
    delete previous;
}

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
    const auto* data = exportStep()->data();
    return data ? model::infer_base_name(*data) : std::string("sequences");
}

std::string StepExportEdit::get_time_string(const std::optional<std::string>& stamp) const {
    return model::get_time_string(timestamp->isChecked(), stamp);
}

void StepExportEdit::onEntry(QEvent* event) {
    StepTriStateEdit::onEntry(event);
    footer()->button(QStringLiteral("next"))->setText(QStringLiteral("&Export"));
    // The checks of the extra options (validation, exclusion, trees) join here.
}

}  // namespace loomset::gui
