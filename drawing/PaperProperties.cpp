// CVoPaper members: the page's own property rows.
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
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// The owner is set first because pRow is empty once it has been moved into the group. The returned
// pointer lets a caller adjust the row after the group owns it.
template <class T>
CVoBaseProp* AddRow(CVoBaseProp& group, std::unique_ptr<T> pRow, const void* pOwner)
{
    pRow->SetDataPtr(pOwner);
    return group.AddSubItem(std::move(pRow));
}

CVoBaseProp* AddText(CVoBaseProp& group, int nCaption, std::string strValue, const char* pszKey, const void* pOwner)
{
    return AddRow(group,
                  std::make_unique<CVoStringProp>(LoadResString(nCaption), std::move(strValue), OBJECT_PAPER, pszKey),
                  pOwner);
}

// A chosen text comes back as the "GridSize" value, so each must be in the form ParsePointMm
// reads.
constexpr const char* kGridSizeOptions[] = {"25.00mm,25.00mm", "50.00mm,50.00mm", "100.00mm,100.00mm",
                                            "200.00mm,200.00mm"};

}  // namespace

CVoBaseProp* AddPageSwitch(CVoBaseProp& group, std::string strCaption, bool bValue, const char* pszKey,
                           const void* pOwner)
{
    return AddRow(group, std::make_unique<CVoBooleanProp>(std::move(strCaption), bValue, OBJECT_PAPER, pszKey), pOwner);
}

// The keys given to the rows are the ones OnPropertyChanged compares, so a key changed here must
// change there too.
void CVoPaper::FillPageRows(CVoPropertyList& list, const std::string& strViewpointName,
                            const CStringArray& viewpointNames)
{
    // Destroys the rows of the previous fill, so pointers kept to them dangle from here on.
    list.RemoveAll();

    CVoBaseProp* general = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_GENERAL)));
    // The row key differs from the property key: "Name" shows "PageLabelID", and OnPropertyChanged
    // maps it back.
    AddText(*general, IDS_SHEET_NAME, GetProperty("PageLabelID"), "Name", this);
    // This row and the next are disabled, and OnPropertyChanged has no branch for their keys.
    AddText(*general, IDS_SHEET_PAGE_ID, GetProperty("PageID"), "PageID", this)->Enable(false);
    AddText(*general, IDS_SHEET_NUMBER_OF_PAGES, GetProperty("NumberOfPagesID"), "NumberOfPagesID", this)
        ->Enable(false);
    AddText(*general, IDS_SHEET_SIZE, FormatPointMm(m_sizePage.cx, m_sizePage.cy), "Size", this);

    CVoBaseProp* grid = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_GRID)));
    AddPageSwitch(*grid, LoadResString(IDS_SHEET_GRID), m_bGridOn, "Grid", this);
    CVoBaseProp* gridSize =
        AddText(*grid, IDS_SHEET_GRID_SIZE, FormatPointMm(m_sizeGridStep.cx, m_sizeGridStep.cy), "GridSize", this);
    for (const char* pszOption : kGridSizeOptions)
        gridSize->AddOption(pszOption);
    AddText(*grid, IDS_SHEET_GRID_FACTOR, FormatLong(m_nGridFactor), "GridFactor", this);
    AddText(*grid, IDS_SHEET_SNAP_SIZE, FormatLengthMm(m_nSnapSize), "SnapSize", this);
    AddText(*grid, IDS_SHEET_ORIGIN, FormatPointMm(m_ptGridOrigin.x, m_ptGridOrigin.y), "Origin", this);

    // Appended to the general group only now; the pointer still holds because the list owns the
    // group by unique_ptr, which adding the grid group does not move.
    CVoBaseProp* viewpointName = AddText(*general, IDS_SHEET_VIEWPOINT, strViewpointName, "ViewpointName", this);
    for (const std::string& name : viewpointNames)
        viewpointName->AddOption(name);
    viewpointName->AllowEdit(false);
}

// In the point branches && keeps the setter from running on text that did not parse.
bool CVoPaper::OnPropertyChanged(const CVoBaseProp& prop)
{
    const std::string value = prop.GetValueText();
    const std::string key = prop.GetKey();

    if (key == "Size") {
        CPoint size;
        return ParsePointMm(value, size) && SetPageSize(size.x, size.y);
    }
    if (key == "Origin") {
        CPoint origin;
        return ParsePointMm(value, origin) && SetGridOrigin(origin.x, origin.y);
    }
    if (key == "Grid") {
        // Exactly "-1" means on; any other text, even "1", switches the grid off and still counts
        // as applied.
        SetGridOn(value == "-1");
        return true;
    }
    if (key == "GridSize") {
        CPoint step;
        return ParsePointMm(value, step) && SetGridStep(step.x, step.y);
    }
    if (key == "Name") {
        SetProperty("PageLabelID", value);
        return true;
    }
    if (key == "GridFactor") {
        // Always reported as applied: a factor out of range, such as 250, becomes 1 instead of
        // being refused.
        SetGridFactor(AtoI(value));
        return true;
    }
    if (key == "SnapSize") {
        // Starts at 0, a size SetSnapSize refuses, so text that leaves it unset yields false.
        int snap = 0;
        ParseLengthMm(value, snap);
        return SetSnapSize(snap);
    }
    // "ViewpointName" also ends here, so the caller has to handle that choice.
    return false;
}
