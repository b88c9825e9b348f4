#include "common/param/entry_widget.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QValidator>

#include "common/param/field_layout.h"

namespace loomset::param {

namespace {

// An empty text or a whole number; a lone sign is on its way to one.
class IntegerValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        static const QRegularExpression whole(QStringLiteral("^[+-]?\\d*$"));
        if (input.isEmpty()) return Acceptable;
        if (!whole.match(input).hasMatch()) return Invalid;
        bool ok = false;
        QLocale::c().toLongLong(input, &ok);
        return ok ? Acceptable : Intermediate;
    }
};

// An empty text or a number in the C locale's notation ("1.5", "-2e-3").
class RealValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        static const QRegularExpression partial(QStringLiteral("^[+-]?\\d*\\.?\\d*([eE][+-]?\\d*)?$"));
        if (input.isEmpty()) return Acceptable;
        if (!partial.match(input).hasMatch()) return Invalid;
        bool ok = false;
        QLocale::c().toDouble(input, &ok);
        return ok ? Acceptable : Intermediate;
    }
};

}  // namespace

EntryWidget::EntryWidget(const QModelIndex& index, std::shared_ptr<Field> field, Binding* view,
                         QWidget* parent)
    : FieldWidget(index, std::move(field), view, parent),
      label_(new QLabel(QString::fromStdString(this->field()->label()) + ": ", this)),
      entry_(new QLineEdit(this)) {
    entry_->setObjectName(QStringLiteral("input"));
    setHelp(label_);
    setHelp(entry_);
    setFocusProxy(entry_);
    if (const auto& type = this->field()->type()) {
        if (type->kind() == Value::Kind::Int) entry_->setValidator(new IntegerValidator(entry_));
        if (type->kind() == Value::Kind::Real) entry_->setValidator(new RealValidator(entry_));
    }
    setLayout(new FieldLayout(label_, entry_));
    entry_->installEventFilter(this);
    connect(entry_, &QLineEdit::editingFinished, this, &EntryWidget::handleEditingFinished);
    refreshData();
}

void EntryWidget::refreshData() {
    const Value& value = field()->value();
    entry_->setText(value.is_none() ? QString() : QString::fromStdString(value.str()));
}

void EntryWidget::handleEditingFinished() {
    // Return and the loss of focus both finish an edit (and a message box about the first
    // takes the focus): send each change once.
    if (!entry_->isModified()) return;
    entry_->setModified(false);
    emit dataChanged(index(), entry_->text());
}

bool EntryWidget::eventFilter(QObject* watched, QEvent* event) {
    // A half-typed number ("-", "1e") is never sent: leaving the entry shows the value again.
    if (watched == entry_ && event->type() == QEvent::FocusOut && !entry_->hasAcceptableInput())
        refreshData();
    return FieldWidget::eventFilter(watched, event);
}

}  // namespace loomset::param
