/*
 * Holds what one view shows: visibility switches, an On or Off per category, and for each tag kind
 * a size, a colour and a list of formula lines. The settings travel two ways: through the archive,
 * in a layout that depends on the record's schema, and through a property list. FillProperties
 * gives each row a text key, and SetProperty and SetTagColor find the setting again by comparing
 * that key, so the texts on both sides must agree. Blank formula lines are removed after archiving
 * and after a formula edit, which moves later lines up.
 */
#include "model/Viewpoint.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "drawing/BaseProp.h"
#include "drawing/BooleanProp.h"
#include "drawing/ColorProp.h"
#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/Settings.h"
#include "drawing/StringProp.h"
#include "model/Component.h"
#include "model/PropertyKeys.h"
#include "model/PropertyRows.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

// SerializeRecord has branches up to this schema. A field added to the record needs a higher
// number and a branch of its own, or older archives are read out of step.
IMPLEMENT_SERIAL_CLASS(CVoViewpoint, CVoObject, 7)

namespace {

constexpr int kFormulaCaptions[] = {IDS_FIRST_FORMULA,  IDS_SECOND_FORMULA, IDS_THIRD_FORMULA,
                                    IDS_FOURTH_FORMULA, IDS_FIFTH_FORMULA,  IDS_SIXTH_FORMULA};
// Must equal the number of captions above, which are indexed by any line number below it.
constexpr int kShownFormulaCount = 6;

// The word of each TagKind in its property keys.
constexpr const char* kTagKindWords[] = {"Consumer", "Trunking", "Cable", "Room", "Reference"};

// Guards the tables indexed by TagKind. They need the kinds to run from 0 to 4 in the order
// consumer, trunking, cable, room, reference.
bool IsTagKind(TagKind nKind) { return nKind >= TAG_CONSUMER && nKind <= TAG_REFERENCE; }

// In the same order as kTagKindWords, since the kind is the index here too.
constexpr int kTagKindGroups[] = {IDS_GROUP_TAGS_CONSUMER, IDS_GROUP_TAGS_TRUNKING, IDS_GROUP_TAGS_CABLE,
                                  IDS_GROUP_TAGS_ROOM, IDS_GROUP_TAGS_REFERENCE};

// The formulas a tag line of the kind may be, ending with the empty one that removes the line.
CStringArray TagFormulaOptions(TagKind nKind)
{
    switch (nKind) {
    case TAG_TRUNKING:
        return {"[DeviceName]",
                "[Partnumber]",
                "[Description]",
                "[Manufacturer]",
                "[MountingMode] [Placement] [Construction]",
                "[FixationHeight]",
                "[CategoryName]",
                "[Comment]",
                ""};
    case TAG_CABLE:
        // The two escaped bytes in the core size line are the UTF-8 form of the superscript two.
        return {"[DeviceName]",
                "[Partnumber]",
                "[Description]",
                "[Manufacturer]",
                "[PanelName] [OutputName]",
                "[FixationHeight]",
                "[CategoryName]",
                "[CableCode] [NumberOfCores] x [SizeOfCores]\xC2\xB2",
                "[Comment]",
                ""};
    case TAG_ROOM:
        return {"[RoomName]", "[RoomSize]", "[RoomType]", ""};
    case TAG_REFERENCE:
        return {"[DeviceName]",
                "[FixationHeight]",
                "[PanelName] [OutputName]",
                "[CategoryName]",
                "[ReferenceLinkNameIn]",
                "[Comment]",
                ""};
    default: {
        // Built in two steps so that the circuit group, offered in one language only, lands
        // between the switch code and the panel name.
        CStringArray options = {"[DeviceName]", "[Partnumber]", "[Description]", "[Manufacturer]", "[SwitchCode]"};
        if (GetLanguageIndex() == UILANG_NDL)
            options.push_back("[CircuitGroup]");
        for (const char* option :
             {"[PanelName] [OutputName]", "[MountingMode] [Placement] [Construction]", "[FixationHeight]",
              "[CategoryName]", "[Power]", "[Current]", "[Voltage]", "[Comment]", ""})
            options.push_back(option);
        return options;
    }
    }
}

std::unique_ptr<CVoBaseProp> FormulaRow(std::string strCaption, std::string strValue, std::string strKey,
                                        const CStringArray& options)
{
    auto row = std::make_unique<CVoStringProp>(std::move(strCaption), std::move(strValue), OBJECT_VIEWPOINT,
                                               std::move(strKey));
    for (const std::string& option : options)
        row->AddOption(option);
    // With typing off, a formula is picked from the options; picking the empty one is how a line
    // gets deleted.
    row->AllowEdit(false);
    return row;
}

std::string TagKindKey(TagKind nKind, const char* pszWhat)
{
    // TAG_CABLE with "TagSize" gives "ViewpointCableTagSize". The rows are created and recognised
    // through this one function, so the two cannot drift apart.
    return std::string("Viewpoint") + kTagKindWords[nKind] + pszWhat;
}

void RemoveEmptyLines(CStringArray& lines)
{
    // A line of blanks counts as empty too. The lines behind a removed one move up, so their
    // indexes change.
    std::erase_if(lines, [](const std::string& strLine) { return TrimLeft(strLine).empty(); });
}

}  // namespace

// FillProperties makes one row per entry, in this order, and SetProperty writes back through the
// same member pointer. A new switch needs an entry here to be shown and edited, and its own place
// in SerializeRecord to be kept.
const std::array<ViewpointSwitch, 9> kViewpointSwitches = {{
    {"ViewpointConsumers", IDS_VIEWPOINT_CONSUMERS, &CVoViewpoint::m_bConsumers},
    {"ViewpointTrunking", IDS_VIEWPOINT_TRUNKING, &CVoViewpoint::m_bTrunking},
    {"ViewpointCables", IDS_VIEWPOINT_CABLES, &CVoViewpoint::m_bCables},
    {"ViewpointRooms", IDS_VIEWPOINT_ROOMS, &CVoViewpoint::m_bRooms},
    {"ViewpointBuildings", IDS_VIEWPOINT_BUILDINGS, &CVoViewpoint::m_bBuildings},
    {"ViewpointTags", IDS_VIEWPOINT_TAGS, &CVoViewpoint::m_bTags},
    {"ViewpointGuides", IDS_VIEWPOINT_GUIDES, &CVoViewpoint::m_bGuides},
    {"ViewpointTrackers", IDS_VIEWPOINT_TRACKERS, &CVoViewpoint::m_bTrackers},
    {"ViewpointDimming", IDS_VIEWPOINT_DIMMING, &CVoViewpoint::m_bDimming},
}};

CVoViewpoint::CVoViewpoint() : m_strDescription(LoadResString(IDS_VIEWPOINT_DESCRIPTION)) { SetDefaultFormulas(); }

CVoViewpoint::~CVoViewpoint() = default;

void CVoViewpoint::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        SerializeRecord(ar, kCurrentSchema);
    } else {
        // An archive that gives no schema for the object is read as a record of the current
        // layout.
        std::uint32_t schema = ar.GetObjectSchema();
        if (schema == Archive::kNoSchema)
            schema = kCurrentSchema;
        // The layout of a record under another schema is unknown: reading on would take the
        // following records' bytes for this one.
        if (schema < 1 || schema > kCurrentSchema)
            throw ArchiveException(ArchiveException::Cause::BadSchema,
                                   Format("a viewpoint record has schema %lu, which this program cannot read.",
                                          static_cast<unsigned int>(schema)));
        // Reads into a copy, so an exception halfway leaves this viewpoint untouched. Being a
        // copy, it also keeps the present values of fields that an older record lacks: from schema
        // 4, for instance, the reference tags and the tracker switch.
        CVoViewpoint loaded(*this);
        loaded.SerializeRecord(ar, schema);
        *this = std::move(loaded);
    }
    // Runs after storing as well, so a blank line still in a list is written once and dropped
    // here; on loading the same call removes it.
    RemoveEmptyFormulas();
}

// One sequence for both directions. The order of the calls is the file format: fields may be added
// only under a new schema test, never moved.
void CVoViewpoint::SerializeRecord(Archive& ar, std::uint32_t nSchema)
{
    ar.Serialize(m_strName);
    ar.Serialize(m_strDescription);
    ar.SerializeBool(m_bDrawing);
    ar.SerializeBool(m_bPrintAll);

    // Schemas 1 to 3 knew one tag set only and kept its switch in front of its size.
    if (nSchema <= 3) {
        // Here the first reserved number stands between size and colour; from schema 4 on it comes
        // ahead of all sizes.
        ar.SerializeBool(m_bTags);
        ar.Serialize(m_nConsumerTagSize);
        ar.Serialize(m_nReserved1);
        ar.Serialize(m_crConsumerTagColor);
        // Schemas 1 and 2 hold none of these switches, and schema 3 holds no rooms or buildings;
        // what is absent keeps its value.
        if (nSchema == 3) {
            ar.SerializeBool(m_bConsumers);
            ar.SerializeBool(m_bTrunking);
            ar.SerializeBool(m_bCables);
            ar.SerializeBool(m_bGuides);
            ar.SerializeBool(m_bDimming);
        }
        ar.Serialize(m_mapCategories);
        // Schema 1 has no formulas, so the defaults take their place. Its reserved number has to
        // be read to stay in step, but is then set to 0.
        if (nSchema == 1) {
            SetDefaultFormulas();
            m_nReserved1 = 0;
        } else {
            ar.Serialize(m_arrConsumerFormulas);
        }
        // The rest is the layout from schema 4 on; reading into it would consume bytes of the next
        // record.
        return;
    }

    ar.Serialize(m_nReserved1);
    ar.Serialize(m_nConsumerTagSize);
    ar.Serialize(m_crConsumerTagColor);
    ar.Serialize(m_nTrunkingTagSize);
    ar.Serialize(m_crTrunkingTagColor);
    ar.Serialize(m_nCableTagSize);
    ar.Serialize(m_crCableTagColor);
    ar.Serialize(m_nRoomTagSize);
    ar.Serialize(m_crRoomTagColor);
    // Reference tags came with schema 6 in two places: size and colour here, their formulas at the
    // end of the record.
    if (nSchema >= 6) {
        ar.Serialize(m_nReferenceTagSize);
        ar.Serialize(m_crReferenceTagColor);
    }
    ar.SerializeBool(m_bTags);
    ar.SerializeBool(m_bConsumers);
    ar.SerializeBool(m_bTrunking);
    ar.SerializeBool(m_bCables);
    ar.SerializeBool(m_bGuides);
    ar.SerializeBool(m_bDimming);
    ar.SerializeBool(m_bRooms);
    ar.SerializeBool(m_bBuildings);
    // A record of schema 4 goes straight from the buildings switch to the categories, without
    // trackers or the second reserved number.
    if (nSchema >= 5)
        ar.SerializeBool(m_bTrackers);
    if (nSchema >= 7)
        ar.Serialize(m_nReserved2);
    ar.Serialize(m_mapCategories);
    ar.Serialize(m_arrConsumerFormulas);
    ar.Serialize(m_arrTrunkingFormulas);
    ar.Serialize(m_arrCableFormulas);
    ar.Serialize(m_arrRoomFormulas);
    if (nSchema >= 6)
        ar.Serialize(m_arrReferenceFormulas);
}

ObjectType CVoViewpoint::GetObjectType() const { return OBJECT_VIEWPOINT; }

std::unique_ptr<CVoViewpoint> CVoViewpoint::Clone() const
{
    return std::unique_ptr<CVoViewpoint>(new CVoViewpoint(*this));
}

void CVoViewpoint::SetDefaultFormulas()
{
    // Only consumers and references get default lines; the trunking, cable and room lists are left
    // as they are.
    m_arrConsumerFormulas = {"[DeviceName]", "[Partnumber]", "[FixationHeight]", "[PanelName] [OutputName]"};
    m_arrReferenceFormulas = {"[DeviceName]", "[ReferenceLinkNameIn]"};
}

void CVoViewpoint::RemoveEmptyFormulas()
{
    RemoveEmptyLines(m_arrConsumerFormulas);
    RemoveEmptyLines(m_arrTrunkingFormulas);
    RemoveEmptyLines(m_arrCableFormulas);
    RemoveEmptyLines(m_arrRoomFormulas);
    RemoveEmptyLines(m_arrReferenceFormulas);
}

void CVoViewpoint::SyncCategories(const std::set<int>& categoryIds)
{
    // Drops the switches of categories that are gone, then adds new ones as On, while a switch
    // that exists keeps its state. With 3 Off and 7 On stored and the ids 3 and 9 given, the
    // result is 3 Off and 9 On.
    std::erase_if(m_mapCategories, [&](const auto& entry) { return !categoryIds.contains(AtoI(entry.first)); });
    for (const int id : categoryIds) {
        const std::string key = Format("%ld", id);
        if (!m_mapCategories.contains(key))
            m_mapCategories.emplace(key, "On");
    }
}

void CVoViewpoint::GetVisibleCategories(std::vector<int>& categoryIds) const
{
    for (const auto& [strKey, strValue] : m_mapCategories) {
        // On is matched in any letter case and every other text counts as hidden. The ids are
        // appended, so what the caller's vector holds stays.
        if (EqualsNoCase(strValue, "On"))
            categoryIds.push_back(AtoI(strKey));
    }
}

CStringArray& CVoViewpoint::GetTagFormulas(TagKind nKind)
{
    // Casting const away is permitted here because this overload is called on an object that is
    // not const; the choice of list stays in one place.
    return const_cast<CStringArray&>(std::as_const(*this).GetTagFormulas(nKind));
}

const CStringArray& CVoViewpoint::GetTagFormulas(TagKind nKind) const
{
    switch (nKind) {
    case TAG_TRUNKING:
        return m_arrTrunkingFormulas;
    case TAG_CABLE:
        return m_arrCableFormulas;
    case TAG_ROOM:
        return m_arrRoomFormulas;
    case TAG_REFERENCE:
        return m_arrReferenceFormulas;
    // Consumers also stand in for a value outside the five kinds, so a valid list is returned in
    // every case. The size and colour getters do the same.
    default:
        return m_arrConsumerFormulas;
    }
}

std::int32_t CVoViewpoint::GetTagSize(TagKind nKind) const
{
    switch (nKind) {
    case TAG_TRUNKING:
        return m_nTrunkingTagSize;
    case TAG_CABLE:
        return m_nCableTagSize;
    case TAG_ROOM:
        return m_nRoomTagSize;
    case TAG_REFERENCE:
        return m_nReferenceTagSize;
    default:
        return m_nConsumerTagSize;
    }
}

bool CVoViewpoint::SetTagColor(const std::string& strKey, COLORREF color)
{
    // Indexed by TagKind, so the order has to follow the kinds. Colours come in through this
    // method; SetProperty has no branch for their keys.
    COLORREF* const colors[] = {&m_crConsumerTagColor, &m_crTrunkingTagColor, &m_crCableTagColor, &m_crRoomTagColor,
                                &m_crReferenceTagColor};
    for (const TagKind kind : {TAG_CONSUMER, TAG_TRUNKING, TAG_CABLE, TAG_ROOM, TAG_REFERENCE}) {
        if (strKey == TagKindKey(kind, "TagColor")) {
            *colors[kind] = color;
            return true;
        }
    }
    return false;
}

COLORREF CVoViewpoint::GetTagColor(TagKind nKind) const
{
    switch (nKind) {
    case TAG_TRUNKING:
        return m_crTrunkingTagColor;
    case TAG_CABLE:
        return m_crCableTagColor;
    case TAG_ROOM:
        return m_crRoomTagColor;
    case TAG_REFERENCE:
        return m_crReferenceTagColor;
    default:
        return m_crConsumerTagColor;
    }
}

std::string CVoViewpoint::GetFormulaCaption(int nIndex)
{
    // FillProperties asks only for indexes below the limit; the test keeps other callers from
    // reading past the caption table.
    if (nIndex < 0 || nIndex >= kShownFormulaCount)
        return "Unknown";
    return LoadResString(kFormulaCaptions[nIndex]);
}

std::string CVoViewpoint::GetFormulaPropertyKey(int nIndex, TagKind nKind)
{
    if (!IsTagKind(nKind))
        return "NULL";
    const std::string prefix = std::string("Viewpoint") + kTagKindWords[nKind] + "Formula";
    // Lines count from 0 but keys from 1: index 0 of TAG_CABLE gives "ViewpointCableFormula1". An
    // index out of range gives "ViewpointCableFormulaN", the key of the row that adds a line;
    // callers pass -1 for it.
    if (nIndex < 0 || nIndex >= kShownFormulaCount)
        return prefix + "N";
    return prefix + Format("%ld", nIndex + 1);
}

void CVoViewpoint::FillProperties(CVoPropertyList& list, const ComponentMap& mapObjects,
                                  const std::vector<int>& arrCategoryIds, int nViewpointIndex) const
{
    // The list is rebuilt from nothing, so rows of whatever was shown before do not remain.
    list.RemoveAll();
    const auto addSwitch = [](CVoBaseProp& group, std::string caption, bool on, std::string key) {
        group.AddSubItem(std::make_unique<CVoBooleanProp>(std::move(caption), on, OBJECT_VIEWPOINT, std::move(key)));
    };

    CVoBaseProp& logical = *list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_LOGICAL)));
    logical.AddSubItem(std::make_unique<CVoStringProp>(LoadResString(IDS_PROP_DEVICE_NAME), m_strName, OBJECT_VIEWPOINT,
                                                       Key::DeviceName));
    logical.AddSubItem(std::make_unique<CVoStringProp>(LoadResString(IDS_PROP_DESCRIPTION), m_strDescription,
                                                       OBJECT_VIEWPOINT, Key::Description));
    addSwitch(logical, LoadResString(IDS_VIEWPOINT_DRAWING), m_bDrawing, "ViewpointDrawing");
    addSwitch(logical, LoadResString(IDS_VIEWPOINT_PRINT_ALL), m_bPrintAll, "ViewpointPrintAll");

    for (const TagKind kind : {TAG_CONSUMER, TAG_TRUNKING, TAG_CABLE, TAG_ROOM, TAG_REFERENCE})
        AddTagKindGroup(list, kind);

    CVoBaseProp& visibility = *list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_VISIBILITY)));
    for (const ViewpointSwitch& sw : kViewpointSwitches)
        addSwitch(visibility, LoadResString(sw.nCaption), this->*sw.pFlag, sw.pszKey);

    CVoBaseProp& categories = *list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_CATEGORY)));
    for (const int id : arrCategoryIds) {
        // Stays empty when no component has the id; the row is added all the same.
        std::string caption;
        // The component map has 16-bit keys, and an id outside that range would wrap round to
        // another component in the cast.
        if (id >= 0 && id <= 0xFFFF) {
            const auto it = mapObjects.find(static_cast<std::uint16_t>(id));
            if (it != mapObjects.end() && it->second)
                caption = it->second->GetDeviceName();
        }
        const auto itSwitch = m_mapCategories.find(Format("%ld", id));
        // A category without an entry shows as off, although SyncCategories would enter it as On;
        // syncing therefore belongs before filling.
        const bool on = itSwitch != m_mapCategories.end() && EqualsNoCase(itSwitch->second, "On");
        // All category rows share one key, so the caption is what tells them apart when
        // SetProperty gets one back.
        addSwitch(categories, std::move(caption), on, Key::ViewpointCategory);
    }

    list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_MISCELLANEOUS)));
    // Notes in the list that its rows belong to the viewpoint at this index.
    SetListTarget(list, {PropertyRowOwner::Viewpoint, TREE_PROJECT, nViewpointIndex});
}

void CVoViewpoint::AddTagKindGroup(CVoPropertyList& list, TagKind nKind) const
{
    const CStringArray& lines = GetTagFormulas(nKind);
    const CStringArray options = TagFormulaOptions(nKind);
    const int count = static_cast<int>(lines.size());
    // With two lines there are two filled rows and a blank third one for adding. With six or more,
    // the first six are shown without a blank row, and further lines stay in the list unseen.
    const int shown = std::min(count, kShownFormulaCount);
    CVoBaseProp& group = *list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(kTagKindGroups[nKind])));
    for (int line = 0; line < shown; ++line)
        group.AddSubItem(FormulaRow(GetFormulaCaption(line), lines[static_cast<std::size_t>(line)],
                                    GetFormulaPropertyKey(line, nKind), options));
    if (count < kShownFormulaCount)
        group.AddSubItem(
            FormulaRow(GetFormulaCaption(count), std::string(), GetFormulaPropertyKey(-1, nKind), options));
    group.AddSubItem(std::make_unique<CVoStringProp>(LoadResString(IDS_VIEWPOINT_TAG_SIZE),
                                                     FormatLengthMm(GetTagSize(nKind)), OBJECT_VIEWPOINT,
                                                     TagKindKey(nKind, "TagSize")));
    group.AddSubItem(std::make_unique<CVoColorProp>(LoadResString(IDS_VIEWPOINT_TAG_COLOR), GetTagColor(nKind),
                                                    OBJECT_VIEWPOINT, TagKindKey(nKind, "TagColor")));
    // A kind without formulas starts folded, as it has only the adding row, size and colour to
    // offer.
    if (count == 0)
        group.Expand(false);
}

void CVoViewpoint::SetProperty(const CVoBaseProp& item, const ComponentMap& mapObjects)
{
    // The branches are tried in turn and the first whose key matches takes the value; a key that
    // none knows changes nothing.
    const std::string key = item.GetKey();
    const std::string value = item.GetValueText();
    if (key == Key::DeviceName) {
        m_strName = value;
        return;
    }
    if (key == Key::Description) {
        m_strDescription = value;
        return;
    }
    // A switch row gives "-1" for on; any other text turns the setting off. The same holds for the
    // switches and categories below.
    if (key == "ViewpointDrawing" || key == "ViewpointPrintAll") {
        (key == "ViewpointDrawing" ? m_bDrawing : m_bPrintAll) = value == "-1";
        return;
    }
    for (const ViewpointSwitch& sw : kViewpointSwitches) {
        if (key == sw.pszKey) {
            this->*sw.pFlag = value == "-1";
            return;
        }
    }
    for (const TagKind kind : {TAG_CONSUMER, TAG_TRUNKING, TAG_CABLE, TAG_ROOM, TAG_REFERENCE}) {
        if (key == TagKindKey(kind, "TagSize")) {
            int size = 0;
            ParseLengthMm(value, size);
            // The kinds not named here fall to the consumer size, matching GetTagSize.
            switch (kind) {
            case TAG_TRUNKING:
                m_nTrunkingTagSize = size;
                break;
            case TAG_CABLE:
                m_nCableTagSize = size;
                break;
            case TAG_ROOM:
                m_nRoomTagSize = size;
                break;
            case TAG_REFERENCE:
                m_nReferenceTagSize = size;
                break;
            default:
                m_nConsumerTagSize = size;
                break;
            }
            return;
        }
    }
    if (SetFormula(key, value))
        return;
    if (key == Key::ViewpointCategory) {
        const std::string text = value == "-1" ? "On" : "Off";
        for (const auto& [id, object] : mapObjects) {
            // The row carries a name and no id, so every category of that name is switched: two
            // categories called the same change together.
            if (!object || object->GetDeviceType() != DEVTYPE_CATEGORY || object->GetDeviceName() != item.GetName())
                continue;
            const auto it = m_mapCategories.find(Format("%ld", static_cast<int>(id)));
            // Only an existing entry is changed; creating entries is left to SyncCategories.
            if (it != m_mapCategories.end())
                it->second = text;
        }
    }
}

bool CVoViewpoint::SetFormula(const std::string& strKey, const std::string& strValue)
{
    for (const TagKind kind : {TAG_CONSUMER, TAG_TRUNKING, TAG_CABLE, TAG_ROOM, TAG_REFERENCE}) {
        CStringArray& lines = GetTagFormulas(kind);
        // The adding row appends its value. If the empty option was chosen, the clean-up removes
        // the new line at once and the list is as before.
        if (strKey == GetFormulaPropertyKey(-1, kind)) {
            lines.push_back(strValue);
            RemoveEmptyFormulas();
            return true;
        }
        for (int line = 0; line < kShownFormulaCount; ++line) {
            if (strKey != GetFormulaPropertyKey(line, kind))
                continue;
            // A row edited after its line went (a stale grid) names a line that is no more.
            if (static_cast<std::size_t>(line) < lines.size()) {
                // Writing an empty value deletes the line: choosing it for the second of A, B, C
                // leaves A, C, and C now answers to the key ending in 2. The rows need refilling
                // before the next edit.
                lines[static_cast<std::size_t>(line)] = strValue;
                RemoveEmptyFormulas();
            }
            // True even when the line no longer exists: the key was a formula key, so SetProperty
            // need not look further.
            return true;
        }
    }
    return false;
}
