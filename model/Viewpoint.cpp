#include "model/Viewpoint.h"

#include <utility>

#include "platform/Archive.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoViewpoint, CVoObject, 7)

namespace {

constexpr int kFormulaCaptions[] = {IDS_FIRST_FORMULA,  IDS_SECOND_FORMULA, IDS_THIRD_FORMULA,
                                    IDS_FOURTH_FORMULA, IDS_FIFTH_FORMULA,  IDS_SIXTH_FORMULA};
constexpr int kShownFormulaCount = 6;

// The word of each TagKind in its property keys.
constexpr const char* kTagKindWords[] = {"Consumer", "Trunking", "Cable", "Room", "Reference"};

bool IsTagKind(TagKind nKind) { return nKind >= TAG_CONSUMER && nKind <= TAG_REFERENCE; }

void RemoveEmptyLines(CStringArray& lines)
{
    std::erase_if(lines, [](const std::string& strLine) { return TrimLeft(strLine).empty(); });
}

}  // namespace

CVoViewpoint::CVoViewpoint() { SetDefaultFormulas(); }

CVoViewpoint::~CVoViewpoint() = default;

void CVoViewpoint::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        SerializeRecord(ar, kCurrentSchema);
    } else {
        std::uint32_t schema = ar.GetObjectSchema();
        if (schema == Archive::kNoSchema)
            schema = kCurrentSchema;
        // The layout of a record under another schema is unknown: reading on would take the
        // following records' bytes for this one.
        if (schema < 1 || schema > kCurrentSchema)
            throw ArchiveException(ArchiveException::Cause::BadSchema,
                                   Format("a viewpoint record has schema %lu, which this program cannot read.",
                                          static_cast<unsigned int>(schema)));
        CVoViewpoint loaded(*this);
        loaded.SerializeRecord(ar, schema);
        *this = std::move(loaded);
    }
    RemoveEmptyFormulas();
}

void CVoViewpoint::SerializeRecord(Archive& ar, std::uint32_t nSchema)
{
    ar.Serialize(m_strName);
    ar.Serialize(m_strDescription);
    ar.SerializeBool(m_bDrawing);
    ar.SerializeBool(m_bPrintAll);

    // Schemas 1 to 3 knew one tag set only and kept its switch in front of its size.
    if (nSchema <= 3) {
        ar.SerializeBool(m_bTags);
        ar.Serialize(m_nConsumerTagSize);
        ar.Serialize(m_nReserved1);
        ar.Serialize(m_crConsumerTagColor);
        if (nSchema == 3) {
            ar.SerializeBool(m_bConsumers);
            ar.SerializeBool(m_bTrunking);
            ar.SerializeBool(m_bCables);
            ar.SerializeBool(m_bGuides);
            ar.SerializeBool(m_bDimming);
        }
        ar.Serialize(m_mapCategories);
        if (nSchema == 1) {
            SetDefaultFormulas();
            m_nReserved1 = 0;
        } else {
            ar.Serialize(m_arrConsumerFormulas);
        }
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
        if (EqualsNoCase(strValue, "On"))
            categoryIds.push_back(AtoI(strKey));
    }
}

CStringArray& CVoViewpoint::GetTagFormulas(TagKind nKind)
{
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
    if (nIndex < 0 || nIndex >= kShownFormulaCount)
        return "Unknown";
    return LoadResString(kFormulaCaptions[nIndex]);
}

std::string CVoViewpoint::GetFormulaPropertyKey(int nIndex, TagKind nKind)
{
    if (!IsTagKind(nKind))
        return "NULL";
    const std::string prefix = std::string("Viewpoint") + kTagKindWords[nKind] + "Formula";
    if (nIndex < 0 || nIndex >= kShownFormulaCount)
        return prefix + "N";
    return prefix + Format("%ld", nIndex + 1);
}
