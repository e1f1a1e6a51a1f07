#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/PropertyKeys.h"

// What a property key is in the rows of one kind of object: what the row holds, the choices it
// offers when every row of the key offers the same ones, and how an edit stores it. The fill
// keeps its groups and its device-type conditions in code; what a key is stands here once.

// A key and its display name's string id.
struct DisplayedPropertyKey {
    std::string_view key;
    int nDisplayNameId;
};

// Every key that has a display name, in the order the names are bound.
inline constexpr DisplayedPropertyKey kDisplayedPropertyKeys[] = {
#define PLANTORA_DISPLAYED_KEY(name, id) {Key::name, id},
    PLANTORA_DISPLAYED_PROPERTY_KEYS(PLANTORA_DISPLAYED_KEY)
#undef PLANTORA_DISPLAYED_KEY
};

// Fills the display-name map from kDisplayedPropertyKeys; the project's constructor calls it.
void LoadPropertyDisplayNames();

enum class RowValue : std::uint8_t {
    Text,
    // A check box stored "On"/"Off".
    YesNo,
    // A text picked from the row's choices.
    Choice,
    // The category picker, shown by the category's name.
    Category,
};

enum class RowStorage : std::uint8_t {
    // The edit has code of its own for the key (a size that scales the symbol, a number to
    // format, a name to prefix ...).
    Routed,
    // The edit stores the text as it comes.
    Plain,
    // A cable stores it per segment (the active one, or all); any other object as it comes.
    PerSegment,
    // A length in millimetres, stored with two decimals and its unit.
    Millimetres,
};

// The undo stack an edit of the key takes its step on.
enum class RowUndo : std::uint8_t {
    // None: the edit clears no history and cannot be undone.
    None,
    ActivePanel,
};

// What an edit of the key makes anew.
enum class RowRebuild : std::uint8_t {
    None,
    Pages,
    // The project tree, which shows the panels by name.
    ProjectTree,
};

struct PropertyKeyRow {
    std::string_view key;
    RowValue value = RowValue::Text;
    // The string id of the ";"-separated choices every row of the key offers; 0 where the fill
    // gives them (they depend on the device type) or the row has none.
    int nChoicesId = 0;
    RowStorage storage = RowStorage::Routed;
    RowUndo undo = RowUndo::None;
    RowRebuild rebuild = RowRebuild::None;
};

// The object kinds whose rows the table declares.
enum class PropertyOwner : std::uint8_t {
    // A component in the installation, circuit or cabinet tree.
    Component,
    // Several selected components at once.
    Selection,
    // The default values of a kind.
    KindDefaults,
    // The editor of a user-defined part record.
    PartRecord,
    // A panel's settings and technical data; a key without a row is stored as it comes, with no
    // undo step and nothing rebuilt.
    Panel,
    // A panel's output, which joins the panel to the installation; a key without a row is stored
    // as it comes.
    Output,
};

// What one row of the fill adds to its key's declaration: whether the user may edit it here, and
// the choices where the key's declaration leaves them to the fill (a string id, else a text).
struct PropertyRowSpec {
    bool bEditable = false;
    int nChoicesId = 0;
    std::string strOptions{};
};

std::span<const PropertyKeyRow> GetPropertyRows(PropertyOwner owner);

// The key's row for that owner; a key without one is a routed text row without choices.
const PropertyKeyRow& FindPropertyRow(PropertyOwner owner, std::string_view key);
