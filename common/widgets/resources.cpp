/*
 * Joins a package and a relative name with a slash, as in "common/logo.svg", and leaves the lookup
 * to get_resource.
 */
#include "common/widgets/resources.h"

#include "library/util/resources.h"

namespace loomset::widgets::resources {

QString get(const QString& relative) {
    return get(QStringLiteral("common"), relative);
}

QString get(const QString& package, const QString& relative) {
    return QString::fromStdString(get_resource((package + u'/' + relative).toStdString()));
}

}  // namespace loomset::widgets::resources
