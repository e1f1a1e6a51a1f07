#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/Node.h"
#include "platform/Object.h"
#include "platform/Types.h"

class CVoBaseProp;
class CVoPropertyList;

// The five sets of tag texts a viewpoint keeps. The underlying type is fixed, so a value outside
// the list is still a TagKind; the getters answer it with the consumer set.
enum TagKind : int {
    TAG_CONSUMER = 0,
    TAG_TRUNKING = 1,
    TAG_CABLE = 2,
    TAG_ROOM = 3,
    TAG_REFERENCE = 4,
};

// A named display and tagging preset of the installation drawings: which object kinds and
// categories are shown, whether guides and dimmed building elements are drawn, and for each
// TagKind the tag formulas ("[Key]" placeholders resolved against a component's properties),
// the tag text size and the tag colour.
//
// The drawing, tagging, printing and export code reads the switches directly; the project's
// show-connections switch reads m_bGuides of the active viewpoint.
class CVoViewpoint : public CVoObject {
    DECLARE_SERIAL_CLASS(CVoViewpoint)

    // The schema written; records of schemas 1 up to it are read.
    static constexpr std::uint32_t kCurrentSchema = 7;
    static constexpr std::int32_t kDefaultTagSize = 75000;

    CVoViewpoint();
    ~CVoViewpoint() override;
    // Copies go through Clone.
    CVoViewpoint& operator=(const CVoViewpoint&) = delete;

    // Writes the current record; reads a record of any schema from 1 to 7, fields that an older
    // schema lacks keeping their values. A failed read leaves the viewpoint as it was. Empty
    // formula lines are dropped after every pass.
    void Serialize(Archive& ar) override;
    ObjectType GetObjectType() const override;

    // A copy of every field, the reserved ones included.
    std::unique_ptr<CVoViewpoint> Clone() const;

    std::string GetName() const { return m_strName; }
    std::string GetDescription() const { return m_strDescription; }

    // Consumers get "[DeviceName]", "[Partnumber]", "[FixationHeight]", "[PanelName] [OutputName]",
    // references "[DeviceName]", "[ReferenceLinkNameIn]"; the other three lists are not touched.
    void SetDefaultFormulas();
    // Drops, in all five lists, the lines that are empty once leading white space is trimmed;
    // the other lines keep their text and order.
    void RemoveEmptyFormulas();

    // Drops the switch of every key whose atoi value is not among the IDs, then switches on
    // ("On") every ID that has no key yet ("%ld").
    void SyncCategories(const std::set<int>& categoryIds);
    // Appends the ID of every category whose switch is "On" (in any case), in key order.
    void GetVisibleCategories(std::vector<int>& categoryIds) const;

    // The set of the kind; any other value gives the consumer set.
    CStringArray& GetTagFormulas(TagKind nKind);
    const CStringArray& GetTagFormulas(TagKind nKind) const;
    std::int32_t GetTagSize(TagKind nKind) const;
    COLORREF GetTagColor(TagKind nKind) const;

    std::int32_t GetConsumerTagSize() const noexcept { return m_nConsumerTagSize; }
    std::int32_t GetTrunkingTagSize() const noexcept { return m_nTrunkingTagSize; }
    std::int32_t GetCableTagSize() const noexcept { return m_nCableTagSize; }
    std::int32_t GetRoomTagSize() const noexcept { return m_nRoomTagSize; }
    std::int32_t GetReferenceTagSize() const noexcept { return m_nReferenceTagSize; }

    // The caption of formula row 0 to 5 ("Prima formula" ...); "Unknown" for any other index.
    static std::string GetFormulaCaption(int nIndex);
    // "Viewpoint" + word + "Formula1" .. "Formula6" for index 0 to 5, the word's "FormulaN" key for
    // any other index; "NULL" for a kind outside the list. The words are Consumer, Trunking,
    // Cable, Room and Reference.
    static std::string GetFormulaPropertyKey(int nIndex, TagKind nKind);

    // Empties the list and fills the grid: logical data, one group per TagKind, visibility, one
    // switch per category ID (captioned with the DeviceName of the object of that ID) and an
    // empty group. The rows name the viewpoint by its index in the project.
    void FillProperties(CVoPropertyList& list, const ComponentMap& mapObjects, const std::vector<int>& arrCategoryIds,
                        int nViewpointIndex) const;
    // Applies the edited row by its key; keys it does not know, colours among them, change nothing.
    void SetProperty(const CVoBaseProp& item, const ComponentMap& mapObjects);
    // The colour of the tag kind whose colour row has that key; false when no kind's has.
    bool SetTagColor(const std::string& strKey, COLORREF color);

    std::string m_strName;
    std::string m_strDescription;
    bool m_bDrawing = true;
    bool m_bPrintAll = true;
    // Kept only so that a record read and written again is unchanged.
    std::int32_t m_nReserved1 = 0;
    CStringArray m_arrConsumerFormulas;
    std::int32_t m_nConsumerTagSize = kDefaultTagSize;
    COLORREF m_crConsumerTagColor = RGB(128, 0, 0);
    CStringArray m_arrTrunkingFormulas;
    std::int32_t m_nTrunkingTagSize = kDefaultTagSize;
    COLORREF m_crTrunkingTagColor = RGB(96, 96, 128);
    CStringArray m_arrCableFormulas;
    std::int32_t m_nCableTagSize = kDefaultTagSize;
    COLORREF m_crCableTagColor = RGB(128, 128, 0);
    CStringArray m_arrRoomFormulas;
    std::int32_t m_nRoomTagSize = kDefaultTagSize;
    COLORREF m_crRoomTagColor = RGB(128, 128, 128);
    CStringArray m_arrReferenceFormulas;
    std::int32_t m_nReferenceTagSize = kDefaultTagSize;
    COLORREF m_crReferenceTagColor = RGB(128, 0, 0);
    bool m_bTags = true;
    bool m_bConsumers = true;
    bool m_bTrunking = true;
    bool m_bCables = true;
    bool m_bGuides = false;
    bool m_bDimming = false;
    bool m_bRooms = true;
    bool m_bBuildings = true;
    bool m_bTrackers = true;
    // Kept only so that a record read and written again is unchanged.
    std::int32_t m_nReserved2 = 0;
    // Category ID in decimal -> "On" or "Off".
    PropertyMap m_mapCategories;

private:
    // Clone and the all-or-nothing read copy every field.
    CVoViewpoint(const CVoViewpoint&) = default;
    CVoViewpoint& operator=(CVoViewpoint&&) = default;

    void SerializeRecord(Archive& ar, std::uint32_t nSchema);
    void AddTagKindGroup(CVoPropertyList& list, TagKind nKind) const;
    // The formula line the key names, or false.
    bool SetFormula(const std::string& strKey, const std::string& strValue);
};

// A visibility switch of a viewpoint: its key, the string id of its caption and its flag.
struct ViewpointSwitch {
    const char* pszKey;
    int nCaption;
    bool CVoViewpoint::*pFlag;
};

// The visibility switches in the order the grids show them.
extern const std::array<ViewpointSwitch, 9> kViewpointSwitches;
