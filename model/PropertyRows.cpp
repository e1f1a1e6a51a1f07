/*
 * Packs the object that a property row edits into the row's integer data word, unpacks it again,
 * and prepares the choices and tag position texts that rows show. SetListTarget hands one target
 * to the top rows of a list, and SetRowTarget stores it there and in the rows below. GetRowTarget
 * reads the word back, so EncodeRowTarget and DecodeRowTarget must keep to the same bit layout.
 */
#include "model/PropertyRows.h"

#include <algorithm>

#include "drawing/BaseProp.h"
#include "drawing/Formatting.h"
#include "drawing/PropertyList.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

static_assert(sizeof(std::uintptr_t) >= 8, "a row target needs a 64-bit data word");

namespace {

// A mark in the top byte, so that a pointer or a small number in the word reads as no target.
constexpr std::uintptr_t kMark = std::uintptr_t{0xA5} << 56;
constexpr std::uintptr_t kMarkMask = std::uintptr_t{0xFF} << 56;
constexpr std::uint8_t kLastOwner = static_cast<std::uint8_t>(PropertyRowOwner::Viewpoint);

}  // namespace

// Bits 56 to 63 hold the mark, 40 to 47 the owner, 32 to 39 the tree plus one, and 0 to 31 the
// index. Owner Component (1), tree value 1 and index 7 give 0xA500010200000007.
std::uintptr_t EncodeRowTarget(const PropertyRowTarget& target) noexcept
{
    if (target.owner == PropertyRowOwner::None)
        return 0;
    const auto owner = static_cast<std::uintptr_t>(target.owner);
    const auto tree = static_cast<std::uintptr_t>(static_cast<std::uint8_t>(target.tree + 1));
    // Narrowing to 32 unsigned bits first keeps a negative index, such as the default -1, from
    // spreading its sign bits over the tree and owner.
    const auto index = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(target.index));
    return kMark | owner << 40 | tree << 32 | index;
}

PropertyRowTarget DecodeRowTarget(std::uintptr_t dwData) noexcept
{
    PropertyRowTarget target;
    const auto owner = static_cast<std::uint8_t>(dwData >> 40);
    const int tree = static_cast<int>(static_cast<std::uint8_t>(dwData >> 32)) - 1;
    // The raw numbers are checked before they become enum values; on a mismatch the untouched
    // default target, with owner None, goes back.
    if ((dwData & kMarkMask) != kMark || owner == 0 || owner > kLastOwner || tree < TREE_PROJECT ||
        tree > TREE_CATEGORY)
        return target;
    target.owner = static_cast<PropertyRowOwner>(owner);
    target.tree = static_cast<TreeType>(tree);
    target.index = static_cast<std::int32_t>(static_cast<std::uint32_t>(dwData));
    return target;
}

PropertyRowTarget GetRowTarget(const CVoBaseProp& row) noexcept { return DecodeRowTarget(row.GetData()); }

void SetRowTarget(CVoBaseProp& row, const PropertyRowTarget& target)
{
    row.SetData(EncodeRowTarget(target));
    // Rows added below this one later do not get the target, so it is set once the row is
    // complete.
    for (std::size_t i = 0; i < row.GetSubItemsCount(); ++i)
        SetRowTarget(*row.GetSubItem(i), target);
}

void SetListTarget(CVoPropertyList& list, const PropertyRowTarget& target)
{
    for (std::size_t i = 0; i < list.GetPropertyCount(); ++i)
        SetRowTarget(*list.GetProperty(i), target);
}

void AddRowChoices(CVoBaseProp& row, const std::string& strChoices, bool bEmptyLast)
{
    CStringArray choices;
    if (!strChoices.empty())
        SplitString(choices, strChoices, ';');
    for (std::string& choice : choices)
        row.AddOption(std::move(choice));
    if (bEmptyLast)
        row.AddOption(std::string());
    row.AllowEdit(false);
}

std::string TagPositionText(const std::string& strIndex)
{
    // A sign, a space or a letter returns the text unchanged, so the index below cannot come from
    // a negative number.
    if (strIndex.empty() || !std::all_of(strIndex.begin(), strIndex.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return strIndex;
    CStringArray positions;
    SplitString(positions, LoadResString(IDS_TAG_POSITIONS), ';');
    const std::size_t index = static_cast<std::size_t>(AtoI(strIndex));
    return index < positions.size() ? positions[index] : strIndex;
}
