#pragma once
// Where the data files of the programs are: beside the built or installed executable, never in
// the source tree (see library/util/resources.h for the folders looked at).

#include <QString>

namespace loomset::widgets::resources {

// A file of the shared resource folder (logos and icons common to the makers' programs).
QString get(const QString& relative);
// A file of `package`'s own data folder, e.g. get("gui", "docs/about.html").
QString get(const QString& package, const QString& relative);

}  // namespace loomset::widgets::resources
