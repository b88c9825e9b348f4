/*
 * Maps attribute names to the fields and computed values of one marker record: get() reads them,
 * set() writes the few that the pages decide. A name that can't be served is reported, not
 * ignored: get() answers nullopt, set() false.
 */
#include "gui/steps/charset_binding.h"

#include "gui/model/translation.h"

namespace loomset::gui {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

std::optional<QVariant> CharsetBinding::get(const QString& name) const {
    const auto& c = *charset_;
    if (name == "name") return text(c.name);
    if (name == "display_name") return text(c.display_name());
    if (name == "action") return QString::fromLatin1(model::marker_action_text(model::marker_action(c)));
    // A known attribute that is blank for every marker: an empty string, not nullopt.
    if (name == "format") return QString();
    if (name == "samples_len") return QVariant::fromValue(qlonglong(c.samples_len()));
    if (name == "nucleotides") return QVariant::fromValue(qlonglong(c.nucleotides()));
    if (name == "characters") return QVariant::fromValue(qlonglong(c.characters));
    if (name == "missing") return c.missing();
    if (name == "uniform") return text(c.uniform);
    // An invalid QVariant says that the marker has no translation, while the attribute itself
    // exists. set() takes the same invalid value as a deletion, so both directions use one
    // convention.
    if (name == "translation") return c.translation ? QVariant(text(*c.translation)) : QVariant();
    if (name == "aligned") return c.aligned;
    if (name == "trimmed") return c.trimmed;
    if (name == "split") return c.split;
    return std::nullopt;
}

bool CharsetBinding::set(const QString& name, const QVariant& value) {
    auto& c = *charset_;
    if (name == "translation") {
        if (value.isValid())
            model::marker_rename(c, value.toString().toStdString());
        else
            model::marker_delete(c);
    } else if (name == "aligned") {
        c.aligned = value.toBool();
    } else if (name == "trimmed") {
        c.trimmed = value.toBool();
    } else if (name == "split") {
        c.split = value.toBool();
    } else {
        return false;  // what was read stays as read; display_name changes through translation
    }
    return true;
}

}  // namespace loomset::gui
