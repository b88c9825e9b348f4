/*
 * Builds a form from a parameter model by walking its rows recursively: a field becomes an editor
 * from the binding, a group becomes a titled box holding its own rows. A change of model, root
 * index or custom factory ends in draw(), which replaces the whole form. Pointers to editors
 * therefore do not survive a redraw.
 */
#include "common/param/view.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "common/widgets/push_button.h"

namespace loomset::param {

namespace {

// A flat group box: a thin rule along the top, the title above its left end, the content
// indented under it.
const char* const kGroupStyle = R"(
QGroupBox {
    border: 0px;
    border-top: 1px solid palette(mid);
    margin-top: 24px;
    padding-left: 12px;
    margin-right: -20px;
}
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    color: palette(text);
    padding: 4px 0px;
}
)";

}  // namespace

View::View(Model* model, bool showResetButton, QWidget* parent)
    : QScrollArea(parent), binding_(new Binding(this)), showResetButton_(showResetButton) {
    setWidgetResizable(false);
    if (model) setModel(model);
}

void View::setModel(Model* model) {
    binding_->setModel(model);
    // The old root belongs to the previous model, so it is cleared before draw() reads it.
    root_ = QModelIndex();
    draw();
}

void View::setRootIndex(const QModelIndex& index) {
    root_ = index;
    draw();
}

void View::addCustomParamWidget(const Field& field, EditorFactory factory) {
    binding_->addCustomParamWidget(field, std::move(factory));
    draw();
}

void View::draw() {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("root"));
    auto* layout = new QVBoxLayout(frame);
    if (model()) drawGroup(root_, frame, 1);
    if (model() && showResetButton_) {
        auto* reset = new widgets::PushButton(
            QStringLiteral("Reset to defaults"), [this] { model()->resetParams(root_); }, frame);
        reset->setObjectName(QStringLiteral("reset"));
        reset->setAutoDefault(false);
        reset->setDefault(false);
        layout->addWidget(reset);
    }
    setWidget(frame);  // deletes the previous form
    // The scroll area does not resize its content, so the frame must take its preferred size
    // itself.
    frame->adjustSize();
}

void View::drawGroup(const QModelIndex& parent, QWidget* container, int depth) {
    // The cast needs a container that already has a QVBoxLayout, as draw() and the recursion below
    // both ensure.
    auto* layout = static_cast<QVBoxLayout*>(container->layout());
    for (int row = 0; row < model()->rowCount(parent); ++row) {
        const QModelIndex index = model()->index(row, 0, parent);
        if (model()->field(index)) {
            auto* editor = binding_->makeEditor(index, container);
            // Fields directly under the shown root get depth 1, those in a sub-group 2, and so on.
            editor->setDepth(depth);
            layout->addWidget(editor);
            continue;
        }
        auto group = std::get<std::shared_ptr<Group>>(model()->param(index));
        auto* box = new QGroupBox(QString::fromStdString(group->label()), container);
        box->setObjectName(QString::fromStdString(group->key()));
        box->setFlat(true);
        box->setStyleSheet(QString::fromLatin1(kGroupStyle));
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(0, 6, 0, 3);
        drawGroup(index, box, depth + 1);
        layout->addWidget(box);
    }
}

}  // namespace loomset::param
