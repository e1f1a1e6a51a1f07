#include <memory>
#include <string>
#include <utility>

#include "drawing/BaseProp.h"
#include "drawing/BooleanProp.h"
#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/Paper.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "model/Component.h"
#include "model/Viewpoint.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

template <class T>
CVoBaseProp* AddRow(CVoBaseProp& group, std::unique_ptr<T> pRow, const void* pOwner)
{
    pRow->SetDataPtr(pOwner);
    return group.AddSubItem(std::move(pRow));
}

CVoBaseProp* AddText(CVoBaseProp& group, int nCaption, std::string strValue, const char* pszKey, const void* pOwner)
{
    return AddRow(group, std::make_unique<CVoStringProp>(LoadResString(nCaption), std::move(strValue), OBJECT_PAPER, pszKey),
                  pOwner);
}

CVoBaseProp* AddFlag(CVoBaseProp& group, std::string strCaption, bool bValue, const char* pszKey, const void* pOwner)
{
    return AddRow(group, std::make_unique<CVoBooleanProp>(std::move(strCaption), bValue, OBJECT_PAPER, pszKey), pOwner);
}

struct ViewpointSwitch {
    const char* pszKey;
    int nCaption;
    bool CVoViewpoint::*pFlag;
};

constexpr ViewpointSwitch kViewpointSwitches[] = {
    {"ViewpointConsumers", 35159, &CVoViewpoint::m_bConsumers},
    {"ViewpointTrunking", 35160, &CVoViewpoint::m_bTrunking},
    {"ViewpointCables", 35161, &CVoViewpoint::m_bCables},
    {"ViewpointRooms", 35180, &CVoViewpoint::m_bRooms},
    {"ViewpointBuildings", 35181, &CVoViewpoint::m_bBuildings},
    {"ViewpointTags", 35136, &CVoViewpoint::m_bTags},
    {"ViewpointGuides", 35162, &CVoViewpoint::m_bGuides},
    {"ViewpointTrackers", 35196, &CVoViewpoint::m_bTrackers},
    {"ViewpointDimming", 35163, &CVoViewpoint::m_bDimming},
};

constexpr const char* kGridSizeOptions[] = {"25.00mm,25.00mm", "50.00mm,50.00mm", "100.00mm,100.00mm",
                                            "200.00mm,200.00mm"};

}  // namespace

void CVoPaper::FillPropertyList(CVoPropertyList& list, CVoViewpoint& viewpoint, const CStringArray& viewpointNames,
                                const ComponentMap& components, const std::vector<int>& categoryIds)
{
    list.RemoveAll();

    CVoBaseProp* pGeneral = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(32859)));
    AddText(*pGeneral, 35129, GetProperty("PageLabelID"), "Name", this);
    AddText(*pGeneral, 36001, GetProperty("PageID"), "PageID", this)->Enable(false);
    AddText(*pGeneral, 36000, GetProperty("NumberOfPagesID"), "NumberOfPagesID", this)->Enable(false);
    AddText(*pGeneral, 35130, FormatPointMm(m_sizePage.cx, m_sizePage.cy), "Size", this);

    CVoBaseProp* pGrid = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(32921)));
    AddFlag(*pGrid, LoadResString(35132), m_bGridOn, "Grid", this);
    CVoBaseProp* pGridSize = AddText(*pGrid, 35133, FormatPointMm(m_sizeGridStep.cx, m_sizeGridStep.cy), "GridSize", this);
    for (const char* pszOption : kGridSizeOptions)
        pGridSize->AddOption(pszOption);
    AddText(*pGrid, 35134, FormatLong(m_nGridFactor), "GridFactor", this);
    AddText(*pGrid, 35135, FormatLengthMm(m_nSnapSize), "SnapSize", this);
    AddText(*pGrid, 35131, FormatPointMm(m_ptGridOrigin.x, m_ptGridOrigin.y), "Origin", this);

    CVoBaseProp* pViewpointName = AddText(*pGeneral, 35140, viewpoint.GetName(), "ViewpointName", this);
    for (const std::string& strName : viewpointNames)
        pViewpointName->AddOption(strName);
    pViewpointName->AllowEdit(false);

    CVoBaseProp* pVisibility = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(32920)));
    for (const ViewpointSwitch& sw : kViewpointSwitches)
        AddFlag(*pVisibility, LoadResString(sw.nCaption), viewpoint.*sw.pFlag, sw.pszKey, &viewpoint);

    CVoBaseProp* pCategories = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(32908)));
    for (const int nID : categoryIds) {
        std::string strCaption = FormatLong(nID);
        if (nID >= 0 && nID <= 0xFFFF) {
            const auto it = components.find(static_cast<std::uint16_t>(nID));
            if (it != components.end() && it->second)
                strCaption = it->second->GetDeviceName();
        }
        const auto itSwitch = viewpoint.m_mapCategories.find(FormatLong(nID));
        const bool bOn = itSwitch != viewpoint.m_mapCategories.end() && EqualsNoCase(itSwitch->second, "On");
        AddFlag(*pCategories, std::move(strCaption), bOn, "ViewpointCategory", &viewpoint);
    }

    list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(32862)));
}

bool CVoPaper::OnPropertyChanged(const CVoBaseProp& prop)
{
    const std::string strValue = prop.GetValueText();
    const std::string strKey = prop.GetKey();

    if (strKey == "Size") {
        CPoint size;
        return ParsePointMm(strValue, size) && SetPageSize(size.x, size.y);
    }
    if (strKey == "Origin") {
        CPoint origin;
        return ParsePointMm(strValue, origin) && SetGridOrigin(origin.x, origin.y);
    }
    if (strKey == "Grid") {
        SetGridOn(strValue == "-1");
        return true;
    }
    if (strKey == "GridSize") {
        CPoint step;
        return ParsePointMm(strValue, step) && SetGridStep(step.x, step.y);
    }
    if (strKey == "Name") {
        SetProperty("PageLabelID", strValue);
        return true;
    }
    if (strKey == "GridFactor") {
        SetGridFactor(AtoI(strValue));
        return true;
    }
    if (strKey == "SnapSize") {
        int nSnap = 0;
        ParseLengthMm(strValue, nSnap);
        return SetSnapSize(nSnap);
    }
    return false;
}
