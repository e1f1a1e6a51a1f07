// CVoProject members: the options sheet's pages, filled from the project and applied row by row.
#include <memory>

#include "drawing/BaseProp.h"
#include "drawing/BooleanProp.h"
#include "drawing/GroupProp.h"
#include "drawing/Paper.h"
#include "drawing/PropertyList.h"
#include "drawing/PropertyListWindow.h"
#include "drawing/Settings.h"
#include "drawing/StringProp.h"
#include "drawing/TitleBlock.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "model/PropertyLists.h"
#include "model/PropertyRows.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// Fills the options sheet's pages from the project and writes the user's edits back. Each fill
// runs through FillKeepingPlace, which saves the view state, empties the list, lets the page add
// its rows and restores the state; the three pages share one state map. CGroupedFill gathers rows
// into a group and hands it to the list when the next group starts or the fill ends. Settings
// edits return as a key and the shown text, which ApplySettingsProperty stores, along with any
// question, title block work or page rebuild the key calls for.
struct SettingRow {
    int nGroupId;
    const char* szKey;
    int nCaptionId;
};

// The print-all switches, grouped by what they print.
constexpr SettingRow kPrintRows[] = {
    {IDS_GROUP_PROJECT, "PrintProjectFrontPage", IDS_PRINT_PROJECT_FRONT_PAGE},
    {IDS_GROUP_PROJECT, "PrintProjectProperties", IDS_PRINT_PROJECT_PROPERTIES},
    {IDS_GROUP_PROJECT, "PrintProjectBillOfMaterials", IDS_PRINT_PROJECT_BILL_OF_MATERIALS},
    {IDS_INSTALLATION, "PrintInstallationFrontPage", IDS_PRINT_INSTALLATION_FRONT_PAGE},
    {IDS_INSTALLATION, "PrintInstallationBillOfMaterials", IDS_PRINT_INSTALLATION_BILL_OF_MATERIALS},
    {IDS_INSTALLATION, "PrintInstallationDrawings", IDS_PRINT_INSTALLATION_DRAWINGS},
    {IDS_PANELS, "PrintPanelFrontPage", IDS_PRINT_PANEL_FRONT_PAGE},
    {IDS_PANELS, "PrintPanelBillOfMaterials", IDS_PRINT_PANEL_BILL_OF_MATERIALS},
    {IDS_PANELS, "PrintPanelCircuitDiagrams", IDS_PRINT_PANEL_CIRCUIT_DIAGRAMS},
    {IDS_PANELS, "PrintPanelCabinetDrawingsChassis", IDS_PRINT_PANEL_CABINET_CHASSIS},
    {IDS_PANELS, "PrintPanelCabinetDrawingsAssemblies", IDS_PRINT_PANEL_CABINET_ASSEMBLIES},
    {IDS_PANELS, "PrintPanelCabinetDrawingsCabling", IDS_PRINT_PANEL_CABINET_CABLING},
    {IDS_PANELS, "PrintPanelCabinetDrawingsFrontplates", IDS_PRINT_PANEL_CABINET_FRONTPLATES},
    {IDS_PANELS, "PrintPanelCabinetDrawingsDoors", IDS_PRINT_PANEL_CABINET_DOORS},
};
// Kept out of the table because the row is offered only when IsPowerLossAvailable holds. It is
// added after the table's rows, whose last group is also IDS_PANELS, so it joins that group.
constexpr const char* kPowerLossPrintKey = "PrintPanelPowerLossDocuments";

// Builds a page's groups in order: a row of a new group id opens the group.
class CGroupedFill {
public:
    explicit CGroupedFill(CVoPropertyList& list) : m_list(list) {}
    // The last group has no following one to close it, so it reaches the list only here. The list
    // must outlive the fill.
    ~CGroupedFill() { Close(); }
    CGroupedFill(const CGroupedFill&) = delete;
    CGroupedFill& operator=(const CGroupedFill&) = delete;

    // Rows of one group must be added one after another: only the open group is compared, so the
    // ids 1, 1, 2, 1 would give three groups, the last with the first one's caption again. The
    // test of m_group makes the very first call open a group whatever its id.
    void Group(int nGroupId)
    {
        if (m_group && nGroupId == m_nGroupId)
            return;
        Close();
        m_group = std::make_unique<CVoGroupProp>(LoadResString(nGroupId));
        m_nGroupId = nGroupId;
    }
    void Text(int nGroupId, const char* szKey, int nCaptionId, const std::string& strValue, bool bEnabled = true)
    {
        Group(nGroupId);
        auto row = std::make_unique<CVoStringProp>(LoadResString(nCaptionId), strValue, OBJECT_PROJECT, szKey);
        row->Enable(bEnabled);
        m_group->AddSubItem(std::move(row));
    }
    void YesNo(int nGroupId, const char* szKey, int nCaptionId, bool bValue)
    {
        Group(nGroupId);
        m_group->AddSubItem(std::make_unique<CVoBooleanProp>(LoadResString(nCaptionId), bValue, OBJECT_PROJECT, szKey));
    }

private:
    // A group goes into the list once its rows are there.
    void Close()
    {
        if (m_group)
            m_list.AddProperty(std::move(m_group));
    }

    CVoPropertyList& m_list;
    std::unique_ptr<CVoBaseProp> m_group;
    int m_nGroupId = 0;
};

// A page is filled anew after every change: the user's selected row and collapsed groups are
// kept across the fill.
template <class Fill>
void FillKeepingPlace(IPropertyListWindow& window, PropertyMap& state, bool bStrict, const Fill& fill)
{
    // Save must read the window before RemoveAll empties it, and Restore needs the new rows in
    // place. The window is hidden in between, so the user does not see the list half built.
    CVoProject::CPropListSettings::Save(window, state);
    window.Hide();
    window.GetList().RemoveAll();
    fill(window.GetList());
    CVoProject::CPropListSettings::Restore(window, state, bStrict);
    window.Show();
}

// Rows give their value as the word shown in the user's language, so it is compared with the
// resource text and not with "Off".
bool IsShownOff(const std::string& strValue) { return strValue == LoadResString(IDS_INACTIVE); }

const char* OnOff(bool bOn) { return bOn ? "On" : "Off"; }

}  // namespace

void CVoProject::FillDefaultsPage(IPropertyListWindow& window)
{
    FillKeepingPlace(window, m_mapPropListState, true,
                     [this](CVoPropertyList& list) { FillKindDefaultsPropertyList(list); });
}

// Every path returns true, so the result does not tell whether anything was stored. A row that is
// not one of the kind defaults is passed over before ApplyPropertyRowEdit is tried.
bool CVoProject::ApplyDefaultsPage(const CVoBaseProp& row)
{
    if (GetRowTarget(row).owner != PropertyRowOwner::KindDefaults || !ApplyPropertyRowEdit(row))
        return true;
    // The height is a length; whatever number the user typed is kept in millimetres.
    if (row.GetKey() == Key::FixationHeight) {
        const std::string kind = GetDefaultsListKinds()[static_cast<std::size_t>(GetRowTarget(row).index)];
        // Comes after ApplyPropertyRowEdit, so that the formatted text is the one that stays: an
        // entry of 12.5 is kept as "12.50mm".
        m_mapDefaultSets[kind][Key::FixationHeight] = Format("%.2fmm", AtoF(row.GetValueText()));
    }
    return true;
}

void CVoProject::FillPrintManagerPage(IPropertyListWindow& window)
{
    FillKeepingPlace(window, m_mapPropListState, false, [this](CVoPropertyList& list) {
        // Being local to the lambda, it adds its last group before FillKeepingPlace restores the
        // state of the list.
        CGroupedFill fill(list);
        // The print switches are stored as the shown word, so they are compared with the inactive
        // text, without regard to case. Any other value counts as on, which includes a switch that
        // was never set.
        const auto isOn = [this](const char* szKey) {
            return !EqualsNoCase(GetProperty(szKey), LoadResString(IDS_INACTIVE));
        };
        for (const SettingRow& row : kPrintRows)
            fill.YesNo(row.nGroupId, row.szKey, row.nCaptionId, isOn(row.szKey));
        if (IsPowerLossAvailable())
            fill.YesNo(IDS_PANELS, kPowerLossPrintKey, IDS_PRINT_PANEL_POWER_LOSS_DOCUMENTS, isOn(kPowerLossPrintKey));
    });
}

void CVoProject::FillGeneralPage(IPropertyListWindow& window)
{
    FillKeepingPlace(window, m_mapPropListState, false, [this](CVoPropertyList& list) {
        const UiLanguage language = GetLanguageIndex();
        CGroupedFill fill(list);
        fill.Text(IDS_GROUP_PROJECT, "GeneralLogoFileName", IDS_GENERAL_LOGO_FILE_NAME, GetGeneralLogoFileName(),
                  false);
        fill.YesNo(IDS_GROUP_PROJECT, "GeneralAutomaticAnnotation", IDS_GENERAL_AUTOMATIC_ANNOTATION,
                   IsGeneralAutomaticAnnotation());
        fill.YesNo(IDS_GROUP_PROJECT, "GeneralIncrementalAnnotation", IDS_GENERAL_INCREMENTAL_ANNOTATION,
                   IsGeneralIncrementalAnnotation());
        fill.YesNo(IDS_GROUP_PROJECT, "GeneralFunctionLocationMode", IDS_GENERAL_FUNCTION_LOCATION_MODE,
                   IsGeneralFunctionLocationMode());
        double scale = GetGeneralTitleBlockScalingFactor();
        // An unset factor is shown as "1.00", whatever the getter gives for it.
        if (GetProperty("GeneralTitleBlockScalingFactor").empty())
            scale = 1.0;
        fill.Text(IDS_GROUP_PROJECT, "GeneralTitleBlockScalingFactor", IDS_GENERAL_TITLE_BLOCK_SCALING_FACTOR,
                  Format("%.2f", scale));
        fill.Text(IDS_INSTALLATION, "GeneralInstallationManufacturer", IDS_GENERAL_INSTALLATION_MANUFACTURER,
                  GetProperty("GeneralInstallationManufacturer"));
        fill.Text(IDS_INSTALLATION, "GeneralSymbolScale", IDS_GENERAL_SYMBOL_SCALE,
                  Format("%.3f", static_cast<double>(GetSymbolScale())));
        fill.Text(IDS_INSTALLATION, "GeneralAdditionalCableLength", IDS_GENERAL_ADDITIONAL_CABLE_LENGTH,
                  Format("%.2fmm", GetGeneralAdditionalCableLength()));
        fill.Text(IDS_INSTALLATION, "GeneralAdditionalCableLengthPercent", IDS_GENERAL_ADDITIONAL_CABLE_LENGTH_PERCENT,
                  Format("%.2f%%", GetGeneralAdditionalCableLengthPercent()));
        fill.YesNo(IDS_INSTALLATION, "GeneralPrintScalingFactor", IDS_GENERAL_PRINT_SCALING_FACTOR,
                   IsGeneralPrintScalingFactor());
        // Offered in the Danish user interface only; in other languages the row is left out and
        // the stored value stays as it is.
        if (language == UILANG_DAN)
            fill.YesNo(IDS_INSTALLATION, "GeneralTarvoMode", IDS_GENERAL_TARVO_MODE, IsGeneralTarvoMode());
        fill.YesNo(IDS_INSTALLATION, "GeneralIncludePageRoomCategory", IDS_GENERAL_INCLUDE_PAGE_ROOM_CATEGORY,
                   IsGeneralIncludePageRoomCategory());
        fill.Text(IDS_PANELS, "GeneralPanelManufacturer", IDS_GENERAL_PANEL_MANUFACTURER,
                  GetProperty("GeneralPanelManufacturer"));
        if (language == UILANG_GER)
            fill.YesNo(IDS_PANELS, "GeneralExcludeEndTerminals", IDS_GENERAL_EXCLUDE_END_TERMINALS,
                       IsGeneralExcludeEndTerminals());
        fill.YesNo(IDS_PANELS, "GeneralIncludeSymbolLabels", IDS_GENERAL_INCLUDE_SYMBOL_LABELS,
                   IsGeneralIncludeSymbolLabels());
        // Shown empty, as the place of further settings.
        fill.Group(IDS_GROUP_MISCELLANEOUS);
    });
}

void CVoProject::ApplySettingsProperty(const std::string& strKey, const std::string& strValue)
{
    const bool on = !IsShownOff(strValue);
    const auto rebuild = [this] { RebuildPages(TREE_PROJECT); };
    if (strKey == "GeneralAutomaticAnnotation") {
        // Only a switch from off to on is asked about. With the incremental setting on, the
        // question speaks of the unannotated ones, otherwise of all. A cancel returns before
        // SetProperty, so the old value stays and no page is rebuilt.
        if (!IsGeneralAutomaticAnnotation() && strValue == LoadResString(IDS_ACTIVE)) {
            const int question = IsGeneralIncrementalAnnotation() ? IDS_ASK_ANNOTATE_UNANNOTATED : IDS_ASK_ANNOTATE_ALL;
            if (MessageBox(LoadResString(question), PromptButtons::OkCancel, PromptIcon::Question) != PromptAnswer::Ok)
                return;
        }
        SetProperty(strKey, OnOff(on));
        rebuild();
    } else if (strKey == "GeneralIncrementalAnnotation") {
        // With automatic annotation on, switching the incremental setting off brings the question
        // about annotating all. Switching it on, or changing it while automatic annotation is off,
        // is stored without asking.
        if (IsGeneralAutomaticAnnotation() && !on &&
            MessageBox(LoadResString(IDS_ASK_ANNOTATE_ALL), PromptButtons::OkCancel, PromptIcon::Question) !=
                PromptAnswer::Ok)
            return;
        SetProperty(strKey, OnOff(on));
        rebuild();
    } else if (strKey == "GeneralLogoFileName" || strKey == "GeneralTitleBlockScalingFactor") {
        SetProperty(strKey, strValue);
        // The templates are cleared once the new value is stored and before the block is rebuilt,
        // so that the block is not made from templates of the old setting.
        ClearTitleBlockTemplates();
        if (CVoPaper* page = GetCurrentInstallationPage())
            RebuildTitleBlock(*page, TITLEBLOCK_PLAIN, 8);
        rebuild();
    } else if (strKey == "GeneralPrintScalingFactor" || strKey == "GeneralTarvoMode" ||
               strKey == "GeneralIncludePageRoomCategory") {
        // Stored without a rebuild, so pages already built are left as they are.
        SetProperty(strKey, OnOff(on));
    } else if (strKey == "GeneralAdditionalCableLength" || strKey == "GeneralAdditionalCableLengthPercent") {
        SetProperty(strKey, strValue);
        rebuild();
    } else if (strKey == "GeneralFunctionLocationMode") {
        SetProperty(strKey, OnOff(on));
        // The dash prefix is switched separately from the stored property, so the two must be set
        // together to agree.
        SetDeviceNameDashPrefix(on);
    } else if (strKey == "GeneralExcludeEndTerminals") {
        // The old value has to be read before SetProperty; afterwards the comparison would find no
        // change. The panels are gone through only for a real change, and before the pages are
        // rebuilt.
        const bool changed = IsGeneralExcludeEndTerminals() != on;
        SetProperty(strKey, OnOff(on));
        if (changed) {
            for (const auto& panel : m_arrPanels)
                panel->ApplyExcludeEndTerminals(on);
            rebuild();
        }
    } else if (strKey == "GeneralIncludeSymbolLabels") {
        SetProperty(strKey, OnOff(on));
        ClearTitleBlockTemplates();
        rebuild();
    } else {
        // The symbol scale, the print switches and the manufacturers keep the shown text.
        SetProperty(strKey, strValue);
    }
}
