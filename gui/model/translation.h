#pragma once
// The Markers page's decisions on one marker (keep, rename, delete), recorded in the shared
// Charset's `translation`, and the map of them that the export applies to the gene stream.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/model/charset.h"

namespace loomset::gui::model {

enum class MarkerAction { Keep, Rename, Delete };

// Keep while `translation` equals the name as read, Delete while it is absent, else Rename.
MarkerAction marker_action(const Charset& charset);
// "-", "Rename" or "Delete", as the Markers page shows it.
const char* marker_action_text(MarkerAction action);

void marker_rename(Charset& charset, const std::string& text);
void marker_delete(Charset& charset);
// Back to the name as read.
void marker_clear(Charset& charset);

// A name typed into the list: an empty text changes nothing; a text other than the name shown
// renames (so typing the name as read undoes a rename, and typing the shown name of a deleted
// marker leaves it deleted). True when the marker changed.
bool marker_edit(Charset& charset, const std::string& text);

// Name as read -> pending name (absent: deleted), only for markers whose pending name differs.
using Translation = std::map<std::string, std::optional<std::string>>;

Translation translation_of(const std::vector<std::shared_ptr<Charset>>& charsets);

}  // namespace loomset::gui::model
