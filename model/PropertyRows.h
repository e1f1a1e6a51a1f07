#pragma once

#include <cstdint>
#include <string>

#include "model/TreeType.h"

class CVoBaseProp;
class CVoPropertyList;

// What a property row edits. Undo, restore and rebuilds delete and re-create model objects while
// a list is shown, so a row never holds a pointer: it names its object by ID and tree (or by the
// index of its panel, viewpoint or kind), and the edit looks the object up when it is applied.
enum class PropertyRowOwner : std::uint8_t {
    None = 0,
    Component = 1,
    // The project's current selection in the tree.
    Selection = 2,
    // Index: the kind's position in the kind-defaults list.
    KindDefaults = 3,
    Panel = 4,
    Viewpoint = 5,
};

struct PropertyRowTarget {
    PropertyRowOwner owner = PropertyRowOwner::None;
    TreeType tree = TREE_PROJECT;
    // Object ID, kind index, panel index or viewpoint index.
    std::int32_t index = -1;

    bool operator==(const PropertyRowTarget&) const = default;
};

// The target packed into a row's user data word, and back; a word that packs no target (0, or
// one a pointer was put in) gives the None owner.
std::uintptr_t EncodeRowTarget(const PropertyRowTarget& target) noexcept;
PropertyRowTarget DecodeRowTarget(std::uintptr_t dwData) noexcept;
PropertyRowTarget GetRowTarget(const CVoBaseProp& row) noexcept;

// The row and all rows below it name the target.
void SetRowTarget(CVoBaseProp& row, const PropertyRowTarget& target);
void SetListTarget(CVoPropertyList& list, const PropertyRowTarget& target);

// Splits the choice text at ";" (empty pieces kept) into the row's choices, adds an empty choice
// last when asked, and makes the row choice-only.
void AddRowChoices(CVoBaseProp& row, const std::string& strChoices, bool bEmptyLast);
// The tag position text of a stored 0-based index ("2" gives "Cima"); a text that indexes no
// position is returned as it is.
std::string TagPositionText(const std::string& strIndex);
