#pragma once
// Records travel by value in the views' signals and in their items' data.

#include <QMetaType>

#include "gui/model/records.h"

Q_DECLARE_METATYPE(loomset::gui::model::Record)
