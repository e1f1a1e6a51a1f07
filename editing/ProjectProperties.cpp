// CVoProject members and document operations: showing an object's properties and applying an
// edited row.
#include "editing/ProjectProperties.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/BaseProp.h"
#include "drawing/ColorProp.h"
#include "drawing/Data.h"
#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/Paper.h"
#include "drawing/PropertyList.h"
#include "drawing/PropertyListWindow.h"
#include "drawing/Settings.h"
#include "drawing/StringProp.h"
#include "drawing/TitleBlock.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Distance.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/PaperProperties.h"
#include "model/Project.h"
#include "model/ProjectFields.h"
#include "model/PropertyKeys.h"
#include "model/PropertyLists.h"
#include "model/PropertyRows.h"
#include "model/PropertyTable.h"
#include "model/Viewpoint.h"
#include "platform/DocumentWindow.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The group's name is appended to this prefix, so a group named "Size" is stored under
// "Group:Size". Groups that share a name share one entry, and the last one visited decides what is
// stored.
constexpr const char* kGroupStatePrefix = "Group:";
constexpr const char* kSelectedKey = "SelectedKey";
constexpr const char* kSelectedDataWord = "SelectedDataWord";

// Appends the IDs of the direct children only. Deeper nodes are not visited, null children are
// skipped, and IDs already in the vector stay.
void CollectTopCategoryIds(const CVoNode& root, std::vector<int>& ids)
{
    for (const auto& child : root.GetChildren())
        if (child)
            ids.push_back(child->GetID());
}

// Takes the names by value, so sorting never reorders the caller's array. {"B", "A"} gives "A;B"
// when sorted and "B;A" when not; an empty array gives an empty string.
std::string JoinNames(CStringArray names, bool bSorted)
{
    if (bSorted)
        SortStringArray(names);
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? "" : ";") + names[i];
    return joined;
}

// Visits a row before its sub-items, and only when it has some: a leaf row is never passed to the
// visitor, so a visitor that wants leaves must loop over the group's sub-items itself.
template <class Visit>
void ForEachGroup(CVoBaseProp& row, const Visit& visit)
{
    if (row.GetSubItemsCount() > 0)
        visit(row);
    for (std::size_t i = 0; i < row.GetSubItemsCount(); ++i)
        ForEachGroup(*row.GetSubItem(i), visit);
}

template <class Visit>
void ForEachGroup(CVoPropertyList& list, const Visit& visit)
{
    for (std::size_t i = 0; i < list.GetPropertyCount(); ++i)
        ForEachGroup(*list.GetProperty(i), visit);
}

// Compares addresses and never follows pData, so the question may be asked about a pointer whose
// element has already been deleted.
bool HoldsData(const CVoPaper& page, const CVoData* pData)
{
    const auto& data = page.GetData();
    return std::any_of(data.begin(), data.end(), [pData](const auto& held) { return held.get() == pData; });
}

}  // namespace

// Writes into the map without clearing it. Groups absent from the present list keep their earlier
// entries, so the state of one kind of object survives while another kind is shown.
void CVoProject::CPropListSettings::Save(const IPropertyListWindow& window, PropertyMap& map)
{
    // The list is reached through the non-const interface, but the visitor takes each group as
    // const, so saving leaves the rows as they are.
    auto& list = const_cast<IPropertyListWindow&>(window).GetList();
    ForEachGroup(list, [&map](const CVoBaseProp& group) {
        map[kGroupStatePrefix + group.GetName()] = group.IsExpanded() ? "On" : "Off";
    });
    const std::string key = window.GetSelectedKey();
    // With nothing selected, the selection remembered from an earlier list is left in place.
    if (key.empty())
        return;
    map[kSelectedKey] = key;
    map[kSelectedDataWord] = FormatLong(window.GetSelectedDataWord());
}

// Must run after the list has been refilled, since it works on the rows present now. A strict
// restore selects by the stored key and data word together; otherwise the stored word is replaced
// by that of the first row with the key.
void CVoProject::CPropListSettings::Restore(IPropertyListWindow& window, const PropertyMap& map, bool bStrict)
{
    ForEachGroup(window.GetList(), [&map](CVoBaseProp& group) {
        const auto it = map.find(kGroupStatePrefix + group.GetName());
        // A group without an entry keeps the state it was filled with. Any stored value other than
        // "Off", in whatever case, expands the group.
        if (it != map.end())
            group.Expand(!EqualsNoCase(it->second, "Off"));
    });
    const auto key = map.find(kSelectedKey);
    if (key == map.end())
        return;
    const auto word = map.find(kSelectedDataWord);
    int nDataWord = word != map.end() ? AtoI(word->second) : 0;
    if (!bStrict) {
        // The key alone chooses: the first row of that key, whatever its owner.
        const CVoBaseProp* first = nullptr;
        // The walk cannot be stopped early, so the null test turns the remaining visits into
        // no-ops once a row is found. If the stored pair is ("Name", 5) and the first "Name" row
        // now carries 7, the selection becomes ("Name", 7).
        ForEachGroup(window.GetList(), [&](const CVoBaseProp& group) {
            for (std::size_t i = 0; first == nullptr && i < group.GetSubItemsCount(); ++i)
                if (group.GetSubItem(i)->GetKey() == key->second)
                    first = group.GetSubItem(i);
        });
        if (first == nullptr)
            return;
        nDataWord = first->GetDataWord();
    }
    window.SelectRow(key->second, nDataWord);
}

// The remembered element is a borrowed pointer that can outlive its page. It is returned only
// while the current installation page is the one it was shown on and still holds it, so callers
// should use this method instead of the raw member.
CVoData* CVoProject::GetShownDrawingElement() const
{
    if (m_pShownDrawingElement == nullptr)
        return nullptr;
    const CVoPaper* page = GetPaper(m_nCurrentInstallationPage, TREE_INSTALLATION);
    if (page == nullptr || page != m_pShownElementPage || !HoldsData(*page, m_pShownDrawingElement))
        return nullptr;
    return m_pShownDrawingElement;
}

bool CVoProject::DeleteShownDrawingElement()
{
    // The lookup depends on the remembered element and page, so it comes before they are
    // forgotten. They are forgotten before the removal, whatever its outcome, so that no reference
    // to a removed element is kept.
    CVoData* element = GetShownDrawingElement();
    ForgetShownDrawingElement();
    CVoPaper* page = GetPaper(m_nCurrentInstallationPage, TREE_INSTALLATION);
    return element != nullptr && page != nullptr && page->RemoveData(element);
}

void CVoProject::FillProjectPropertyList(CVoPropertyList& list)
{
    list.RemoveAll();
    // Generic, so that each field table can have its own type; an entry only has to unpack into a
    // caption ID and a property key. The key both reads the value and is stored in the row with
    // OBJECT_PROJECT, for use when the row is edited.
    const auto addGroup = [&](int nCaption, const auto& fields) {
        CVoBaseProp* group = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(nCaption)));
        for (const auto& [caption, key] : fields)
            group->AddSubItem(
                std::make_unique<CVoStringProp>(LoadResString(caption), GetProperty(key), OBJECT_PROJECT, key));
    };
    addGroup(IDS_GROUP_PROJECT_PARAMETERS, kProjectFields);
    addGroup(IDS_GROUP_DESIGNER, kDesignerFields);
    addGroup(IDS_GROUP_CUSTOMER, kCustomerFields);
}

void CVoProject::FillPanelPropertyList(CVoPropertyList& list)
{
    // Clearing comes first, so without an active panel the list ends up empty and does not keep
    // the rows of the previous one.
    list.RemoveAll();
    if (CVoPanel* panel = GetActivePanel())
        panel->FillSettingsProperties(list, m_nActivePanel);
}

// Mode 1 shows the technical list and every other mode the settings list. Outside the panel trees,
// or without an active panel, the window is shown again with an empty list.
void CVoProject::FillPanelDocumentPropertyList(IPropertyListWindow& window, TreeType nTreeType, int nMode)
{
    window.Hide();
    CVoPropertyList& list = window.GetList();
    list.RemoveAll();
    if (IsPanelTree(nTreeType) && GetActivePanel() != nullptr) {
        if (nMode == 1) {
            // The stamp and the clear bracket the fill and take the same tree type. Keep them
            // paired: a return added between them would skip the clear.
            StampListProperties(nTreeType);
            FillPanelTechnicalList(list, m_nActivePanel);
            ClearListProperties(nTreeType);
        } else {
            FillPanelSettingsList(list, m_nActivePanel);
        }
    }
    window.Show();
}

// The kind, not the object, selects the cast below. Nothing here checks that the two agree, so the
// caller must pass the kind that matches the real type of pObject.
void CVoProject::ShowObjectProperties(CVoObject* pObject, PropertyObjectKind nKind, IPropertyListWindow* pList,
                                      TreeType nTreeType)
{
    // Both resets stand before the early returns, so a call that shows nothing still ends the
    // claim that an earlier object or drawing element is on display.
    m_nShownPropertyObjectType = 0;
    ForgetShownDrawingElement();
    if (pList == nullptr)
        return;
    CVoPropertyList& list = pList->GetList();
    // No object means the tree's background: in a panel tree the active panel's settings are shown
    // and recorded as the shown type, elsewhere the list is empty.
    if (pObject == nullptr) {
        pList->Hide();
        list.RemoveAll();
        if (IsPanelTree(nTreeType) && GetActivePanel() != nullptr) {
            FillPanelSettingsList(list, m_nActivePanel);
            m_nShownPropertyObjectType = OBJECT_PANEL;
        }
        pList->Show();
        return;
    }
    if (nKind == PROPKIND_NONE)
        return;
    // A request for a multiple selection is dropped when the tree no longer reports one as its
    // selected ID.
    if (nKind == PROPKIND_MULTIPLE_SELECTION && GetSelectedId(nTreeType) != ID_MULTIPLE_SELECTION)
        return;

    // The measured distance changes with every pointer move: its list is filled in place.
    const bool keepPlace = nKind != PROPKIND_MEASURED_DISTANCE;
    if (keepPlace) {
        // The state has to be read from the outgoing rows, so this precedes every branch that
        // empties or refills the list. The matching Restore runs under the same condition after
        // the switch.
        CPropListSettings::Save(*pList, m_mapPropListState);
        pList->Hide();
    }
    m_nShownPropertyObjectType = pObject->GetObjectType();

    switch (nKind) {
    case PROPKIND_ASSEMBLY:
        list.RemoveAll();
        static_cast<CVoAssembly*>(pObject)->FillPropertyList(list);
        break;
    case PROPKIND_MAIN_PART_RECORD:
    case PROPKIND_ADDITIVE_PART_RECORD:
    case PROPKIND_BOM_PART_RECORD:
        list.RemoveAll();
        // The three record kinds share one fill; the flag is false only for a record shown from
        // the bill of materials.
        static_cast<CVoEquipment*>(pObject)->FillPropertyList(list, nKind != PROPKIND_BOM_PART_RECORD);
        break;
    case PROPKIND_MULTIPLE_SELECTION:
        FillSelectionPropertyList(list, nTreeType);
        break;
    case PROPKIND_MODEL_OBJECT: {
        list.RemoveAll();
        auto* object = static_cast<CVoComponent*>(pObject);
        const int id = GetObjectId(object, nTreeType);
        if (nTreeType == TREE_INSTALLATION || nTreeType == TREE_CATEGORY) {
            // This writes the option strings into the object's own properties, so it has to run
            // before the list is filled from that object.
            PrepareInstallationOptions(*object);
            FillComponentPropertyList(list, id, nTreeType);
        } else if (CVoPanel* panel = GetActivePanel()) {
            if (IsPanelTree(nTreeType)) {
                std::vector<CVoComponent*> candidates;
                panel->CollectSourceCandidates(*object, candidates);
                CStringArray names;
                for (const CVoComponent* candidate : candidates)
                    names.push_back(candidate->GetDeviceName());
                // The candidates stay in the order the panel collected them, hence no sorting. The
                // string is rewritten on each display, so it follows changes in the panel.
                object->SetProperty(Key::SourceOptions, JoinNames(std::move(names), false));
                if (IsPowerLossAvailable())
                    object->SetProperty(Key::PowerLossAutomaticMode, panel->GetProperty(Key::PowerLossAutomaticMode));
            }
            object->FillPropertyList(list, nTreeType, 0, 0, id);
        }
        break;
    }
    case PROPKIND_DRAWING_ELEMENT:
        // Element and page are recorded together because GetShownDrawingElement checks both before
        // an edit or a deletion may use the element.
        m_pShownDrawingElement = static_cast<CVoData*>(pObject);
        m_pShownElementPage = GetPaper(m_nCurrentInstallationPage, TREE_INSTALLATION);
        m_pShownDrawingElement->FillPropertyList(list);
        break;
    case PROPKIND_INSTALLATION_PAGE: {
        CStringArray names;
        // Only viewpoints marked as drawings are offered by name; empty slots in the array are
        // skipped.
        for (const auto& viewpoint : m_arrViewpoints)
            if (viewpoint && viewpoint->m_bDrawing)
                names.push_back(viewpoint->GetName());
        CVoViewpoint* active = GetActiveViewpoint();
        // The fill below takes the active viewpoint by reference, so it cannot run without one;
        // the list is emptied instead.
        if (active == nullptr) {
            list.RemoveAll();
            break;
        }
        std::vector<int> categories;
        CollectTopCategoryIds(m_nodeCategoryTree, categories);
        ::FillPropertyList(*static_cast<CVoPaper*>(pObject), list, *active, names, m_mapInstallationObjects,
                           categories);
        break;
    }
    case PROPKIND_MEASURED_DISTANCE:
        static_cast<CVoPropObjectDistance*>(pObject)->FillProperties(list, nTreeType);
        break;
    case PROPKIND_VIEWPOINT: {
        // The viewpoint is found by address and then named by its position in the array, because
        // the fill works with an index.
        const auto it = std::find_if(m_arrViewpoints.begin(), m_arrViewpoints.end(),
                                     [pObject](const auto& viewpoint) { return viewpoint.get() == pObject; });
        if (it != m_arrViewpoints.end())
            FillViewpointPropertyList(list, static_cast<int>(it - m_arrViewpoints.begin()));
        break;
    }
    default:
        break;
    }

    if (keepPlace)
        CPropListSettings::Restore(*pList, m_mapPropListState);
    pList->Show();
}

// Refreshes the choices stored on an installation object: the outputs of the panel it hangs under
// and, for a reference, the other references it may link to. Both are kept as names joined with
// semicolons.
void CVoProject::PrepareInstallationOptions(CVoComponent& object)
{
    const CVoComponent* parent = GetParentObject(&object);
    // The outputs are offered only under a parent of panel type that is tied to a panel; a panel
    // ID of -1 means it is tied to none.
    if (parent != nullptr && parent->GetDeviceType() == DEVTYPE_PANEL && parent->GetPanelID() != -1) {
        if (const CVoPanel* panel = GetPanel(parent->GetPanelID())) {
            std::vector<CVoComponent*> outputs;
            panel->CollectOutputs(outputs);
            CStringArray names;
            for (const CVoComponent* output : outputs)
                names.push_back(output->GetDeviceName());
            object.SetProperty(Key::OutputLinkOptions, JoinNames(std::move(names), true));
        }
    } else {
        // Clears the choices left from a time when the object stood under a panel.
        object.SetProperty(Key::OutputLinkOptions, "");
    }
    if (object.GetDeviceType() != DEVTYPE_REFERENCE)
        return;
    const int id = GetObjectId(&object, TREE_INSTALLATION);
    const CVoNode* own = id >= 0 ? m_nodeInstallationTree.FindNode(id) : nullptr;
    CStringArray names;
    // An object that has no node in the installation tree gets an empty list of references.
    if (own != nullptr) {
        for (const auto& [otherId, other] : m_mapInstallationObjects) {
            if (!other || other.get() == &object || other->GetDeviceType() != DEVTYPE_REFERENCE)
                continue;
            // References found below this object's own node are left out, so it is not offered a
            // link into its own branch. If A contains B and C stands elsewhere, A is offered C but
            // not B.
            if (own->FindNode(otherId) == nullptr)
                names.push_back(other->GetDeviceName());
        }
    }
    object.SetProperty(Key::ReferenceLinkOptions, JoinNames(std::move(names), true));
}

namespace {

// The edit of one row, each part of its rule looked up in the project at the time of the edit.
class CPropertyApply {
public:
    // Key and value are copied, but the row itself is held by reference, so it must stay alive
    // until Run or RunColor has returned.
    CPropertyApply(CVoDoc& document, const CVoBaseProp& row)
        : m_document(document),
          m_project(document.m_project),
          m_row(row),
          m_key(row.GetKey()),
          m_value(row.GetValueText())
    {
    }

    PropertyApplyResult Run();
    PropertyApplyResult RunColor();

private:
    // Runs the change inside one transaction, which ends when this function returns. With no
    // rebuild tree, TREE_PROJECT is only a filler value and bRebuild stays false.
    void Edit(std::optional<TreeType> undoTree, std::optional<TreeType> rebuild, const std::function<void()>& change)
    {
        EditScope scope;
        scope.undoTree = undoTree;
        scope.bRebuild = rebuild.has_value();
        scope.nRebuild = rebuild.value_or(TREE_PROJECT);
        CVoEditTransaction edit(m_document, std::move(scope));
        change();
    }

    PropertyApplyResult ApplySelection(TreeType nFound, TreeType nApplied, TreeType nUndo, TreeType nRebuild);
    PropertyApplyResult ApplyComponent();
    PropertyApplyResult ApplyPage();
    PropertyApplyResult ApplyPanel();

    // The object the row points at, only when the project still owns it; the pointer itself is
    // compared, never followed.
    template <class T, class Owned>
    T* FindOwned(const std::vector<std::unique_ptr<Owned>>& owned) const
    {
        // The null test matters because the containers may hold empty slots: without it, a row
        // that carries no pointer would match the first empty one.
        const auto* owner = m_row.GetDataPtr<T>();
        for (const auto& held : owned)
            if (owner != nullptr && held.get() == owner)
                return held.get();
        return nullptr;
    }
    // The same search for objects kept in a map. The map's key plays no part; only the address
    // held by the entry is compared.
    template <class T, class Key, class Owned>
    T* FindOwned(const std::map<Key, std::unique_ptr<Owned>>& owned) const
    {
        const auto* owner = m_row.GetDataPtr<T>();
        for (const auto& [key, held] : owned)
            if (owner != nullptr && held.get() == owner)
                return held.get();
        return nullptr;
    }

    CVoDoc& m_document;
    CVoProject& m_project;
    const CVoBaseProp& m_row;
    std::string m_key;
    std::string m_value;
};

// The row's data word names the kind of owner and picks the rule. An edit that is ignored because
// its owner is gone also returns PROPAPPLY_DONE, so that result does not prove that a value was
// written.
PropertyApplyResult CPropertyApply::Run()
{
    if (m_row.IsGroup() || m_key.empty())
        return PROPAPPLY_DONE;
    const int kind = m_row.GetDataWord();
    switch (kind) {
    case OBJECT_ASSEMBLY:
        if (CVoAssembly* assembly = FindOwned<CVoAssembly>(m_project.m_mapAssemblies))
            Edit(std::nullopt, std::nullopt, [&] { assembly->SetProperty(m_key, m_value); });
        return PROPAPPLY_DONE;
    case OBJECT_EQUIPMENT: {
        // This pointer is only compared until an owner is found, either in the part record map or
        // as the main record of an assembly.
        auto* record = m_row.GetDataPtr<CVoEquipment>();
        CVoEquipment* owned = FindOwned<CVoEquipment>(m_project.m_mapPartRecords);
        // A record of an assembly (its main part) may not stand in the project's map.
        for (const auto& [id, assembly] : m_project.m_mapAssemblies)
            if (owned == nullptr && assembly && assembly->GetMainRecord() == record)
                owned = record;
        if (owned != nullptr)
            Edit(std::nullopt, std::nullopt, [&] { owned->SetProperty(m_key, m_value); });
        return PROPAPPLY_DONE;
    }
    case DATAWORD_PANEL_SELECTION:
        // The selection is looked up in the cabinet tree, but the values are applied and the undo
        // step is taken as for the circuit tree, followed by a rebuild of the project tree type.
        return ApplySelection(TREE_CABINET, TREE_CIRCUIT, TREE_CIRCUIT, TREE_PROJECT);
    case DATAWORD_SELECTION:
        return ApplySelection(TREE_INSTALLATION, TREE_INSTALLATION, TREE_INSTALLATION, TREE_INSTALLATION);
    case OBJECT_COMPONENT:
        return ApplyComponent();
    case OBJECT_PAPER:
        return ApplyPage();
    case OBJECT_PANEL:
        return ApplyPanel();
    case OBJECT_VIEWPOINT: {
        // Having the viewpoint data word is not enough: the row must also resolve to a viewpoint
        // before a transaction is opened.
        const PropertyRowTarget target = GetRowTarget(m_row);
        if (target.owner != PropertyRowOwner::Viewpoint)
            return PROPAPPLY_DONE;
        Edit(std::nullopt, TREE_INSTALLATION, [&] { m_project.ApplyPropertyRowEdit(m_row); });
        return PROPAPPLY_DONE;
    }
    default:
        break;
    }
    // Relies on the drawing element types being numbered without foreign kinds between OBJECT_LINE
    // and OBJECT_METAFILE. A new type outside that range would not be edited here.
    if (kind >= OBJECT_LINE && kind <= OBJECT_METAFILE) {
        // Only the element shown on the current page is edited: the row's own pointer may have
        // outlived its page.
        CVoData* element = m_project.GetShownDrawingElement();
        if (element != nullptr && m_row.GetDataPtr<CVoData>() == element)
            Edit(std::nullopt, std::nullopt, [&] { element->SetProperty(m_row); });
        return PROPAPPLY_DONE;
    }
    if (IsProjectDataWord(kind)) {
        Edit(std::nullopt, std::nullopt, [&] { m_project.SetProperty(m_key, m_value); });
        return PROPAPPLY_DONE;
    }
    MessageBox(LoadResString(IDS_ERR_UNHANDLED_PROPERTY_OWNER), PromptButtons::Ok, PromptIcon::Warning);
    return PROPAPPLY_DONE;
}

PropertyApplyResult CPropertyApply::ApplySelection(TreeType nFound, TreeType nApplied, TreeType nUndo,
                                                   TreeType nRebuild)
{
    // This text stands for values that differ among the selected objects. Writing it back would
    // overwrite all of them with the placeholder, so a value that contains it anywhere is ignored.
    if (m_value.find(LoadResString(IDS_DIFFERENT_VALUES)) != std::string::npos)
        return PROPAPPLY_DONE;
    // One transaction spans the whole selection, so the objects are not split over separate undo
    // steps. IDs that no longer resolve are skipped.
    Edit(nUndo, nRebuild, [&] {
        // The IDs are copied: an edit may rebuild what the selection names.
        const std::vector<std::int32_t> ids = m_project.m_arrSelection;
        for (const int id : ids) {
            if (CVoComponent* object = m_project.GetObject(id, nFound)) {
                m_project.ApplyComponentProperty(object, m_key, m_value, nApplied);
                object->UpdateGroupedAssembly();
            }
        }
    });
    return PROPAPPLY_DONE;
}

PropertyApplyResult CPropertyApply::ApplyComponent()
{
    const PropertyRowTarget target = GetRowTarget(m_row);
    if (target.owner != PropertyRowOwner::Component)
        return PROPAPPLY_DONE;
    CVoComponent* object = m_project.GetObject(target.index, target.tree);
    if (object == nullptr)
        return PROPAPPLY_DONE;
    const int id = target.index;
    const TreeType tree = target.tree;
    // Looks the object up by ID and tree each time it is needed. Opening a transaction or applying
    // a property may replace objects, so the pointer fetched above is used only to read the device
    // type.
    const auto again = [this, id, tree] { return m_project.GetObject(id, tree); };

    if (object->GetDeviceType() == DEVTYPE_OUTPUT) {
        // An output joins the panel to the installation: both undo stacks take the step.
        EditScope scope;
        scope.undoTree = TREE_CIRCUIT;
        scope.alsoUndoTree = TREE_INSTALLATION;
        CVoEditTransaction edit(m_document, std::move(scope));
        CVoComponent* output = again();
        if (output == nullptr)
            return PROPAPPLY_DONE;
        // The row table decides how the text is stored, and the first matching rule wins. A
        // millimetre row turns "12.5" into "12.50mm"; a yes/no row turns "-1" into "On" and
        // anything else into "Off".
        const PropertyKeyRow& declared = FindPropertyRow(PropertyOwner::Output, m_key);
        if (declared.storage == RowStorage::Millimetres)
            output->SetProperty(m_key, Format("%.2fmm", AtoF(m_value)));
        else if (declared.value == RowValue::YesNo)
            output->SetProperty(m_key, m_value == "-1" ? "On" : "Off");
        else if (declared.key == Key::Current)
            output->SetCurrent(AtoF(m_value));
        else
            output->SetProperty(m_key, m_value);
        return PROPAPPLY_DONE;
    }
    if (object->GetDeviceType() == DEVTYPE_CATEGORY) {
        // A category takes the value directly, without the component rules or the grouped assembly
        // update used for other objects below.
        Edit(TREE_INSTALLATION, TREE_INSTALLATION, [&] {
            if (CVoComponent* category = again())
                category->SetProperty(m_key, m_value);
        });
        return PROPAPPLY_DONE;
    }
    // The object is fetched again after the property is applied, because applying it may have
    // replaced or removed the object. Cabinet edits leave the grouped assembly alone.
    const auto apply = [&](TreeType nApplied) {
        if (CVoComponent* edited = again()) {
            m_project.ApplyComponentProperty(edited, m_key, m_value, nApplied);
            if (nApplied != TREE_CABINET)
                if (CVoComponent* grouped = again())
                    grouped->UpdateGroupedAssembly();
        }
    };
    switch (tree) {
    case TREE_INSTALLATION:
    case TREE_CATEGORY:
        Edit(TREE_INSTALLATION, TREE_INSTALLATION, [&] { apply(TREE_INSTALLATION); });
        break;
    case TREE_CIRCUIT: {
        CVoPanel* panel = m_project.GetActivePanel();
        // One slot for each of the two page kinds. These are declared before the transaction, so
        // they outlive it; the callback below refers to them by reference.
        std::vector<double> zooms[2];
        std::vector<CPoint> origins[2];
        if (panel != nullptr)
            for (int kind = 0; kind < 2; ++kind)
                panel->SavePageViews(zooms[kind], origins[kind], kind);
        EditScope scope;
        scope.undoTree = TREE_CIRCUIT;
        scope.afterRebuild = [&] {
            // The saved views fit only the panel they came from. The old pointer is merely
            // compared, so nothing is restored if another panel has become active.
            if (CVoPanel* rebuilt = m_project.GetActivePanel(); rebuilt != nullptr && rebuilt == panel)
                for (int kind = 0; kind < 2; ++kind)
                    rebuilt->RestorePageViews(zooms[kind], origins[kind], kind);
        };
        CVoEditTransaction edit(m_document, std::move(scope));
        apply(TREE_CIRCUIT);
        break;
    }
    case TREE_CABINET:
        // A cabinet edit takes its undo step on the circuit tree; there is no separate cabinet
        // undo here.
        Edit(TREE_CIRCUIT, TREE_PROJECT, [&] { apply(TREE_CABINET); });
        break;
    default:
        // Edits from any other tree are applied as cabinet edits but take no undo step.
        Edit(std::nullopt, TREE_PROJECT, [&] { apply(TREE_CABINET); });
        break;
    }
    return PROPAPPLY_DONE;
}

PropertyApplyResult CPropertyApply::ApplyPage()
{
    // A page row may point at the page or at a viewpoint, so both owners are searched. The edit
    // goes on if either is found, and each branch below tests the one it needs.
    CVoPaper* page = FindOwned<CVoPaper>(m_project.m_arrInstallationPages);
    CVoViewpoint* viewpoint = FindOwned<CVoViewpoint>(m_project.m_arrViewpoints);
    if (page == nullptr && viewpoint == nullptr)
        return PROPAPPLY_DONE;
    // The page shows its viewpoint's visibility and category switches.
    const bool viewpointKey =
        m_key == Key::ViewpointCategory ||
        std::ranges::any_of(kViewpointSwitches, [this](const ViewpointSwitch& sw) { return m_key == sw.pszKey; });
    Edit(TREE_INSTALLATION, TREE_INSTALLATION, [&] {
        // The snapshot copied the pages and viewpoints; the live ones stay where they were.
        if (m_key == "ViewpointName") {
            // The row holds a name, while the project keeps an index. An unknown name leaves the
            // active viewpoint unchanged; if two viewpoints share the name, the later one is
            // chosen.
            for (std::size_t i = 0; i < m_project.m_arrViewpoints.size(); ++i)
                if (m_project.m_arrViewpoints[i] && m_project.m_arrViewpoints[i]->GetName() == m_value)
                    m_project.m_nActiveViewpoint = static_cast<int>(i);
        } else if (viewpointKey) {
            if (viewpoint != nullptr)
                viewpoint->SetProperty(m_row, m_project.m_mapInstallationObjects);
        } else if (page != nullptr) {
            page->OnPropertyChanged(m_row);
        }
        // Comes after the page has taken its new size, so that the title block is rebuilt for that
        // size and not the old one.
        if (m_key == "Size" && page != nullptr)
            RebuildTitleBlock(*page, TITLEBLOCK_PLAIN, 8);
    });
    // A changed name is reported to the caller, which then has the drawings view opened anew;
    // other keys need only the rebuild made by the transaction.
    return m_key == "Name" ? PROPAPPLY_REBUILD_DRAWINGS : PROPAPPLY_DONE;
}

PropertyApplyResult CPropertyApply::ApplyPanel()
{
    const PropertyRowTarget target = GetRowTarget(m_row);
    CVoPanel* panel = target.owner == PropertyRowOwner::Panel ? m_project.GetPanel(target.index) : nullptr;
    if (panel == nullptr)
        return PROPAPPLY_DONE;
    const int index = target.index;
    // The panel is found by index on every use, for the same reason as in ApplyComponent: a
    // pointer taken before the transaction need not be valid inside it.
    const auto owner = [this, index] { return m_project.GetPanel(index); };
    const auto set = [&](const std::string& key, const std::string& value) {
        if (CVoPanel* current = owner())
            current->SetProperty(key, value);
    };
    // The undo step and the rebuild come from the key's entry in the row table, so a change to how
    // a panel property behaves usually starts there.
    const PropertyKeyRow& declared = FindPropertyRow(PropertyOwner::Panel, m_key);
    const std::optional<TreeType> undo =
        declared.undo == RowUndo::ActivePanel ? std::optional<TreeType>(TREE_CIRCUIT) : std::nullopt;
    const std::optional<TreeType> rebuild =
        declared.rebuild == RowRebuild::Pages ? std::optional<TreeType>(TREE_PROJECT) : std::nullopt;
    if (declared.key == Key::PanelModularSpace || declared.key == Key::PanelFreeSpace) {
        Edit(undo, rebuild, [&] {
            set(m_key, m_value);
            // A manual layout is laid out once with the new space, then kept by hand again.
            if (m_project.IsPlacementManual())
                m_project.RecalculateActivePanel();
        });
    } else if (declared.key == Key::PanelPlacementFullAutomatic) {
        // The transaction is opened by hand because this branch may have to refuse it, which Edit
        // gives a change no means to do.
        EditScope scope;
        scope.undoTree = undo;
        CVoEditTransaction edit(m_document, std::move(scope));
        if (m_project.IsPlacementAutomatic())
            m_project.SetPlacementManual();
        else if (EqualsNoCase(m_value, LoadResString(IDS_PLACEMENT_AUTOMATIC))) {
            if (!m_project.SetPlacementAutomatic())
                edit.Refuse();
        } else
            m_project.SetPlacementManual();
    } else if (declared.key == Key::AmbientTemperature || declared.key == Key::OperatingTemperature) {
        // The application temperature is derived from the other two, so it is renewed in the same
        // transaction. The sum is read back after the new value is stored: with 35 and 10 it
        // becomes 45.
        Edit(undo, rebuild, [&] {
            set(m_key, m_value);
            if (CVoPanel* current = owner()) {
                const float sum = static_cast<float>(AtoF(current->GetProperty(Key::AmbientTemperature))) +
                                  static_cast<float>(AtoF(current->GetProperty(Key::OperatingTemperature)));
                current->SetProperty(Key::ApplicationTemperature, FormatFloat2(sum));
            }
        });
    } else {
        const bool yesNo = declared.value == RowValue::YesNo;
        // Yes/no rows deliver "-1" for yes, which is stored as "On"; any other text is stored as
        // "Off". Other rows are stored as typed.
        Edit(undo, rebuild, [&] { set(m_key, yesNo ? (m_value == "-1" ? "On" : "Off") : m_value); });
    }
    return declared.rebuild == RowRebuild::ProjectTree ? PROPAPPLY_REBUILD_PROJECT_TREE : PROPAPPLY_DONE;
}

// Colours are applied for drawing elements and viewpoint tags only; a colour row of any other kind
// is ignored without a message. The cast holds because ApplyColorProperty, the one caller, accepts
// nothing but a CVoColorProp.
PropertyApplyResult CPropertyApply::RunColor()
{
    const auto& row = static_cast<const CVoColorProp&>(m_row);
    const int kind = m_row.GetDataWord();
    if (kind >= OBJECT_LINE && kind <= OBJECT_METAFILE) {
        CVoData* element = m_project.GetShownDrawingElement();
        if (element != nullptr && m_row.GetDataPtr<CVoData>() == element)
            Edit(std::nullopt, std::nullopt, [&] { element->SetColorProperty(row); });
        return PROPAPPLY_DONE;
    }
    if (kind != OBJECT_VIEWPOINT)
        return PROPAPPLY_DONE;
    const PropertyRowTarget target = GetRowTarget(m_row);
    auto& viewpoints = m_project.m_arrViewpoints;
    // The index comes from the row and may be older than the viewpoint array, so its range and the
    // slot are checked before use. The sign test must precede the conversion to an unsigned type.
    if (target.owner != PropertyRowOwner::Viewpoint || target.index < 0 ||
        static_cast<std::size_t>(target.index) >= viewpoints.size() || !viewpoints[target.index])
        return PROPAPPLY_DONE;
    Edit(std::nullopt, TREE_INSTALLATION, [&] { viewpoints[target.index]->SetTagColor(m_key, row.GetColor()); });
    return PROPAPPLY_DONE;
}

}  // namespace

PropertyApplyResult ApplyProperty(CVoDoc& document, const CVoBaseProp& row)
{
    return CPropertyApply(document, row).Run();
}

PropertyApplyResult ApplyColorProperty(CVoDoc& document, const CVoColorProp& row)
{
    return CPropertyApply(document, row).RunColor();
}

// Applies the edit and then posts the follow-up command its result asks for. Callers of
// ApplyProperty or ApplyColorProperty must act on the result themselves.
PropertyApplyResult ApplyPropertyAndNotify(CVoDoc& document, const CVoBaseProp& row)
{
    // Both tests are needed: the row must hold a colour value and also be a CVoColorProp, since
    // the static cast below depends on it. Every other row goes through the text path.
    const bool colour = std::holds_alternative<COLORREF>(row.GetValue()) && dynamic_cast<const CVoColorProp*>(&row);
    const PropertyApplyResult result =
        colour ? ApplyColorProperty(document, static_cast<const CVoColorProp&>(row)) : ApplyProperty(document, row);
    IDocumentWindow* window = GetDocumentWindow();
    if (result == PROPAPPLY_REBUILD_DRAWINGS) {
        // The view ID is reset even when there is no document window; only the command depends on
        // one.
        document.SetViewId(-1);
        if (window != nullptr)
            window->PostCommand(VIEW_INSTALLATION_DRAWINGS);
    } else if (result == PROPAPPLY_REBUILD_PROJECT_TREE && window != nullptr) {
        window->PostCommand(ID_REFRESH_PROJECT_TREE);
    }
    return result;
}
