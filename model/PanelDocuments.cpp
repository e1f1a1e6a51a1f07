// CVoPanel members: the panel's property grids and printed documents.
#include <memory>
#include <string>
#include <utility>

#include "drawing/BaseProp.h"
#include "drawing/DisplayNames.h"
#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/Paper.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "model/Panel.h"
#include "model/PrintPages.h"
#include "model/PropertyKeys.h"
#include "model/PropertyRows.h"
#include "platform/DeviceContext.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// ListOnly turns off free typing but leaves the row enabled, so a value can still be chosen from
// its options; ReadOnly disables the whole row.
enum class RowState { Editable, ListOnly, ReadOnly };

std::unique_ptr<CVoBaseProp> NewGroup(int nCaption) { return std::make_unique<CVoGroupProp>(LoadResString(nCaption)); }

// The texts are moved into the row and the options are copied one by one. The group takes
// ownership of the row, so the reference returned holds only as long as the group keeps it.
CVoBaseProp& AddPanelRow(CVoBaseProp& group, std::string strCaption, std::string strValue, std::string strKey,
                         const CStringArray& options, RowState state)
{
    auto row =
        std::make_unique<CVoStringProp>(std::move(strCaption), std::move(strValue), OBJECT_PANEL, std::move(strKey));
    for (const std::string& option : options)
        row->AddOption(option);
    if (state == RowState::ListOnly)
        row->AllowEdit(false);
    row->Enable(state != RowState::ReadOnly);
    return *group.AddSubItem(std::move(row));
}

}  // namespace

bool IsPrintSwitchOn(const PropertyMap& mapSwitches, const char* pszKey)
{
    const auto it = mapSwitches.find(pszKey);
    // The end test comes first because it->second must not be read when the key is missing. The
    // comparison uses the text of the current language, so an "off" text stored in another
    // language counts as on.
    return it == mapSwitches.end() || !EqualsNoCase(it->second, LoadResString(IDS_INACTIVE));
}

void PrintPaper(CDeviceContext& dc, const CRect& rect, CVoPaper& page, bool bDim)
{
    // StartPage and EndPage enclose the drawing, so each call gives one printer page. The page
    // comes in as a reference, so callers test their page pointers for null beforehand.
    dc.StartPage();
    page.DrawPage(dc, rect, bDim, true);
    dc.EndPage();
}

void CVoPanel::FillSettingsProperties(CVoPropertyList& list, int nPanelIndex)
{
    auto general = NewGroup(IDS_GROUP_GENERAL);
    // The lambda holds general by reference and dereferences it at each call, so it must not be
    // called once general has been moved into the list below. Each row shows the value stored
    // under the same key that it carries.
    const auto add = [&](int caption, const PropertyKey& key, const CStringArray& options, RowState state) {
        AddPanelRow(*general, LoadResString(caption), GetProperty(key), key, options, state);
    };
    add(IDS_PANEL_NAME, Key::PanelName, {}, RowState::Editable);
    add(IDS_PANEL_MODULAR_SPACE, Key::PanelModularSpace, {}, RowState::Editable);
    add(IDS_PANEL_FREE_SPACE, Key::PanelFreeSpace, {}, RowState::Editable);
    // The order can be changed only while the stored placement mode equals the automatic text;
    // with any other mode the row is still shown, but disabled.
    add(IDS_PANEL_ORDER_BY, kPlacementOrderKey, {LoadResString(IDS_ORDER_BY_TYPE), LoadResString(IDS_ORDER_BY_CIRCUIT)},
        IsPlacementAutomatic() ? RowState::Editable : RowState::ReadOnly);
    // This row stays editable in both modes, otherwise a panel set to manual could not be switched
    // back from here.
    add(IDS_PANEL_PLACEMENT_MODE, kPlacementModeKey,
        {LoadResString(IDS_PLACEMENT_AUTOMATIC), LoadResString(IDS_PLACEMENT_MANUAL)}, RowState::Editable);
    list.AddProperty(std::move(general));

    auto miscellaneous = NewGroup(IDS_GROUP_MISCELLANEOUS);
    miscellaneous->Enable(false);
    list.AddProperty(std::move(miscellaneous));
    SetListTarget(list, {PropertyRowOwner::Panel, TREE_PROJECT, nPanelIndex});
}

void CVoPanel::FillTechnicalProperties(CVoPropertyList& list, int nPanelIndex)
{
    const CStringArray temperatures = {"10.00", "15.00", "20.00", "25.00", "30.00", "35.00", "40.00"};
    // The empty entry is needed because the row is list-only: without it a chosen arrangement
    // could not be set back to none.
    const CStringArray arrangements = {"TT", "TN-C", ""};
    for (const TechnicalSection& section : GetTechnicalSections()) {
        auto group = NewGroup(section.nCaptionID);
        // The calculated values are shown, not edited; a few others are chosen from a list.
        const bool calculated =
            section.nCaptionID == IDS_GROUP_POWER_LOSS || section.nCaptionID == IDS_GROUP_PHASE_LOAD;
        for (const PropertyKey& key : section.keys) {
            // The sections name between three and six keys. An empty key stands for no property
            // and gets no row.
            if (key.empty())
                continue;
            const std::string name = key;
            const bool temperature = name == Key::AmbientTemperature || name == Key::OperatingTemperature;
            // The CStringArray() branch makes the whole expression a temporary, so the chosen list
            // is copied, and binding it to the reference keeps that copy alive until the end of
            // this loop pass.
            const CStringArray& options = temperature                      ? temperatures
                                          : name == Key::SystemArrangement ? arrangements
                                                                           : CStringArray();
            // Options make a row list-only, and the read-only test after it overrides either
            // result. AmbientTemperature has seven options and ends as ListOnly;
            // ApplicationTemperature has none and goes from Editable to ReadOnly; PowerLossTotal
            // becomes ReadOnly through its section.
            RowState state = options.empty() ? RowState::Editable : RowState::ListOnly;
            if (calculated || name == Key::ApplicationTemperature)
                state = RowState::ReadOnly;
            AddPanelRow(*group, GetPropertyDisplayName(name), GetProperty(name), name, options, state);
        }
        list.AddProperty(std::move(group));
    }

    auto rated = NewGroup(IDS_GROUP_RATED_CURRENT);
    // The loop keeps the returned vector alive while it runs, so the strings can be moved out of
    // it. The rows get an empty key because one property supplies them all and no row has a
    // property of its own.
    for (auto& [name, current] : GetRatedOutputCurrents())
        AddPanelRow(*rated, std::move(name), std::move(current), std::string(), {}, RowState::ReadOnly);
    list.AddProperty(std::move(rated));
    SetListTarget(list, {PropertyRowOwner::Panel, TREE_PROJECT, nPanelIndex});
}

std::span<const CVoPanel::TechnicalSection> CVoPanel::GetTechnicalSections()
{
    // Static storage keeps the returned span valid after the call. The order of sections and keys
    // here is the order of groups and rows in the grid.
    static constexpr TechnicalSection kSections[] = {
        {IDS_GROUP_GENERAL,
         {Key::PanelNumberID, Key::RatedSupplyFuse, Key::RatedImpulseVoltage, Key::SystemArrangement,
          Key::DegreeOfPollution, Key::EmcEnvironmentID}},
        {IDS_GROUP_TEMPERATURE, {Key::AmbientTemperature, Key::OperatingTemperature, Key::ApplicationTemperature}},
        {IDS_GROUP_POWER_LOSS,
         {Key::PowerLossTotal, Key::PowerLossRated, Key::PowerLossAvailable, Key::PowerLossStatus}},
        {IDS_GROUP_PHASE_LOAD, {Key::TotalLoadPhase1, Key::TotalLoadPhase2, Key::TotalLoadPhase3}},
    };
    return kSections;
}

std::vector<std::pair<std::string, std::string>> CVoPanel::GetRatedOutputCurrents() const
{
    std::vector<std::pair<std::string, std::string>> currents;
    CStringArray pieces;
    // Tabs separate the entries and a semicolon separates name from current: "F1;16", a tab and
    // "F2;10" give the pairs F1 with 16A and F2 with 10A.
    SplitString(pieces, GetProperty("RatedOutputCurrent"), '\t');
    for (const std::string& piece : pieces) {
        CStringArray parts;
        SplitString(parts, piece, ';');
        // A piece that does not split into exactly two parts is left out, so parts[1] is read only
        // when it exists.
        if (parts.size() == 2)
            currents.emplace_back(parts[0], parts[1] + "A");
    }
    return currents;
}

void CVoPanel::PrintDocuments(CDeviceContext& dc, const CRect& rect, const PropertyMap& mapSwitches)
{
    const bool frontPage = IsPrintSwitchOn(mapSwitches, "PrintPanelFrontPage");
    const bool billOfMaterials = IsPrintSwitchOn(mapSwitches, "PrintPanelBillOfMaterials");
    const bool circuitDiagrams = IsPrintSwitchOn(mapSwitches, "PrintPanelCircuitDiagrams");
    // The switches of the cabinet-drawing pages the user sees; the wiring model after them is
    // never printed.
    const bool cabinetPages[kShownCabinetPageCount] = {
        IsPrintSwitchOn(mapSwitches, "PrintPanelCabinetDrawingsChassis"),
        IsPrintSwitchOn(mapSwitches, "PrintPanelCabinetDrawingsAssemblies"),
        IsPrintSwitchOn(mapSwitches, "PrintPanelCabinetDrawingsCabling"),
        IsPrintSwitchOn(mapSwitches, "PrintPanelCabinetDrawingsFrontplates"),
        IsPrintSwitchOn(mapSwitches, "PrintPanelCabinetDrawingsDoors"),
    };

    for (std::size_t index = 0; index < m_arrDocumentPages.size(); ++index) {
        // The first document page is the front page; every later one belongs to the bill of
        // materials and follows that switch.
        const bool on = index == 0 ? frontPage : billOfMaterials;
        if (on && m_arrDocumentPages[index])
            PrintPaper(dc, rect, *m_arrDocumentPages[index]);
    }
    if (circuitDiagrams) {
        for (const auto& page : m_arrCircuitPages) {
            if (page)
                PrintPaper(dc, rect, *page);
        }
    }
    // The position of a switch in cabinetPages must match the index of its page, from chassis at 0
    // to doors at 4. The loop ends with the shorter of the two, so a panel with fewer pages built
    // is not read past its end.
    for (std::size_t index = 0; index < m_arrCabinetPages.size() && index < std::size(cabinetPages); ++index) {
        if (cabinetPages[index] && m_arrCabinetPages[index])
            PrintPaper(dc, rect, *m_arrCabinetPages[index]);
    }
}
