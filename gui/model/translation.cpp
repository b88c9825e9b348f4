/*
 * Holds the decision on a marker in the one optional string of its Charset: absent means deleted,
 * equal to the name as read means kept, and any other text is the new name.
 */
#include "gui/model/translation.h"

namespace loomset::gui::model {

MarkerAction marker_action(const Charset& charset) {
    // Tested first because the next line dereferences the optional.
    if (!charset.translation) return MarkerAction::Delete;
    return *charset.translation == charset.name ? MarkerAction::Keep : MarkerAction::Rename;
}

const char* marker_action_text(MarkerAction action) {
    switch (action) {
        case MarkerAction::Rename:
            return "Rename";
        case MarkerAction::Delete:
            return "Delete";
        case MarkerAction::Keep:
            break;
    }
    return "-";
}

void marker_rename(Charset& charset, const std::string& text) {
    charset.translation = text;
}

void marker_delete(Charset& charset) {
    charset.translation.reset();
}

void marker_clear(Charset& charset) {
    charset.translation = charset.name;
}

bool marker_edit(Charset& charset, const std::string& text) {
    if (text.empty() || text == charset.display_name()) return false;
    marker_rename(charset, text);
    return true;
}

Translation translation_of(const std::vector<std::shared_ptr<Charset>>& charsets) {
    Translation map;
    for (const auto& charset : charsets) {
        // An absent optional is unequal to every string, so deleted markers enter the map too,
        // with an absent value.
        if (charset->translation != charset->name) map[charset->name] = charset->translation;
    }
    return map;
}

}  // namespace loomset::gui::model
