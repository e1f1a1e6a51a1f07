#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "catalog/CatalogDialogs.h"
#include "drawing/Paper.h"
#include "editing/ClipboardFormats.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "editing/ToolTable.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/DroppedIds.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/IdArrayPayload.h"
#include "resources/StringTable.h"
#include "support/ObjectRecord.h"
#include "support/PanelFixture.h"
#include "support/RecordingPrompt.h"
#include "ui/Clipboard.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/ProgramData.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/Texts.h"
#include "ui/ViewFactory.h"
#include "ui/pageview/InstallationDrawingView.h"
#include "ui/pageview/PanelViews.h"

namespace fs = std::filesystem;

namespace {

// A page view of the example's first panel in a frame of its own, whose keys are those of the
// command table, handed to the view as the main frame hands them to its central view.
class PanelPageViewsTest : public StartedProgramTest {
protected:
    void Open(TreeType nKind)
    {
        ASSERT_TRUE(document.OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
        PumpEvents();
        project.SetActivePanelIndex(0);
        project.RebuildPages(TREE_PROJECT);
        ASSERT_NE(project.GetActivePanel(), nullptr);
        // The frame's own answers (Delete) follow the kind of its central view.
        frame.OnSwitchView(nKind == TREE_INSTALLATION ? VIEW_INSTALLATION_DRAWINGS
                           : nKind == TREE_CIRCUIT    ? VIEW_CIRCUIT_DIAGRAMS
                                                      : VIEW_CABINET_DRAWINGS);
        PumpEvents();
        window = new wxFrame(nullptr, wxID_ANY, "page", wxDefaultPosition, wxSize(900, 640));
        view = CreatePageView(window, document, nKind, 0);
        ASSERT_NE(view, nullptr);
        std::vector<wxAcceleratorEntry> keys;
        for (const CommandEntry& command : AllCommands()) {
            if (command.owner != CommandOwner::View)
                continue;
            for (const char* shortcut : command.arrShortcuts) {
                wxAcceleratorEntry entry;
                if (shortcut != nullptr && entry.FromString(shortcut)) {
                    entry.Set(entry.GetFlags(), entry.GetKeyCode(), MenuItemId(command.nId));
                    keys.push_back(entry);
                }
            }
        }
        window->SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
        window->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            const CommandEntry* command = FindCommand(CommandOfMenuItem(event.GetId()));
            if (command != nullptr && (command->enabled == nullptr || command->enabled(frame)))
                view->GetEventHandler()->ProcessEventLocally(event);
        });
        window->Show();
        window->Raise();
        PumpEvents();
        view->SetFocus();
        PumpEvents();
    }
    ~PanelPageViewsTest() override
    {
        if (window != nullptr)
            window->Destroy();
        PumpEvents();
    }

    CVoPanel& Panel() { return *project.GetActivePanel(); }
    CVoNode& Root(TreeType nTree) { return *Panel().GetTreeRoot(nTree); }
    std::size_t UndoDepth() { return Panel().GetUndoStack().size(); }
    std::vector<std::uint8_t> PanelBytes() { return StoreRecord(Panel()); }
    void Key(int nKey, int nModifiers = wxMOD_NONE)
    {
        view->SetFocus();
        PumpEvents();
        wxUIActionSimulator().Char(nKey, nModifiers);
        PumpEvents();
    }
    // The first node of the tree, depth first, that passes.
    CVoNode* FindNode(CVoNode& node, const std::function<bool(const CVoNode&)>& pass)
    {
        if (pass(node))
            return &node;
        for (std::size_t i = 0; i < node.GetChildCount(); ++i)
            if (CVoNode* found = FindNode(*node.GetChild(i), pass))
                return found;
        return nullptr;
    }
    DeviceType TypeOf(const CVoNode& node)
    {
        const CVoComponent* object = Panel().GetComponent(node.GetID());
        return object != nullptr ? static_cast<DeviceType>(object->GetDeviceType()) : DEVTYPE_UNDEFINED;
    }
    wxFrame* window = nullptr;
    CVoBasePageView* view = nullptr;
};

bool ClipboardOffers(const char* szFormat)
{
    wxClipboardLocker lock;
    return !!lock && wxTheClipboard->IsSupported(wxDataFormat(szFormat));
}

// Ctrl+C, Ctrl+V below the root, Del with its question and Ctrl+X, all by real keys; a paste that
// the tree refuses leaves the panel byte for byte as it was and no undo step.
TEST_F(PanelPageViewsTest, TheCircuitPageCutsCopiesPastesAndDeletesByKeys)
{
    Open(TREE_CIRCUIT);
    ASSERT_NE(dynamic_cast<CVoPanelCircuitView*>(view), nullptr);
    CVoNode* branch = FindNode(Root(TREE_CIRCUIT), [&](const CVoNode& node) {
        return IsPanelDeviceType(TypeOf(node)) && node.GetChildCount() > 0 && node.GetParent() != nullptr;
    });
    ASSERT_NE(branch, nullptr) << "the example has a protective device feeding others";
    // The trees are copied around an edit: nodes are named by their IDs from here on.
    const int branchId = branch->GetID();
    const int inBranchId = branch->GetChild(0)->GetID();
    const int assemblyId = Panel().GetComponent(branchId)->GetAssemblyID();

    project.SetSelectedId(branchId, TREE_CIRCUIT);
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    Key('C', wxMOD_CONTROL);
    ASSERT_TRUE(ClipboardOffers(ClipboardFormatAssemblyIds)) << "Ctrl+C puts the part's assembly on the clipboard";

    // Pasted with nothing selected, the part goes below the root.
    project.SetSelectedId(ID_NONE, TREE_CIRCUIT);
    const std::size_t below = Root(TREE_CIRCUIT).GetChildCount();
    const std::size_t undo = UndoDepth();
    Key('V', wxMOD_CONTROL);
    ASSERT_EQ(Root(TREE_CIRCUIT).GetChildCount(), below + 1) << Shape(Root(TREE_CIRCUIT));
    const CVoNode& pasted = *Root(TREE_CIRCUIT).GetChild(below);
    EXPECT_EQ(Panel().GetComponent(pasted.GetID())->GetAssemblyID(), assemblyId);
    EXPECT_EQ(UndoDepth(), undo + 1);
    EXPECT_TRUE(document.IsModified());

    // The branch's own ID pasted into a node of that branch: refused, with the tree's message.
    PutIdsOnClipboard(ClipboardFormatComponentIds, {branchId});
    project.SetSelectedId(inBranchId, TREE_CIRCUIT);
    // Showing the selected device in the properties bar offers its sources, which writes its
    // source options: let the view, updated for the new selection, show it before the bytes are
    // taken.
    view->Invalidate();
    view->Update();
    PumpEvents();
    const std::vector<std::uint8_t> before = PanelBytes();
    const std::size_t refusedUndo = UndoDepth();
    prompts.Clear();
    Key('V', wxMOD_CONTROL);
    EXPECT_EQ(prompts.Count(), 1u) << "the refusal is told once";
    EXPECT_EQ(UndoDepth(), refusedUndo);
    EXPECT_TRUE(PanelBytes() == before) << "a refused paste leaves the panel as it was";

    // Del on a node with children asks first: Cancel keeps it, OK deletes the branch.
    project.SetSelectedId(branchId, TREE_CIRCUIT);
    prompts.Clear();
    prompts.QueueAnswer(PromptAnswer::Cancel);
    Key(WXK_DELETE);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Entries()[0].text, LoadResString(IDS_ASK_DELETE_BRANCH));
    EXPECT_NE(Root(TREE_CIRCUIT).FindNode(branchId), nullptr);
    prompts.QueueAnswer(PromptAnswer::Ok);
    Key(WXK_DELETE);
    EXPECT_EQ(Root(TREE_CIRCUIT).FindNode(branchId), nullptr);

    // Ctrl+X: the pasted part's assembly goes to the clipboard and the part goes.
    const int pastedId = Root(TREE_CIRCUIT).GetChild(Root(TREE_CIRCUIT).GetChildCount() - 1)->GetID();
    project.SetSelectedId(pastedId, TREE_CIRCUIT);
    prompts.QueueAnswer(PromptAnswer::Ok);
    Key('X', wxMOD_CONTROL);
    EXPECT_EQ(Root(TREE_CIRCUIT).FindNode(pastedId), nullptr);
    EXPECT_TRUE(ClipboardOffers(ClipboardFormatAssemblyIds));
}

// The cabinet's panel commands, each one undo step of the edit transaction but the accessories,
// which mark the project and leave the history as it was; one that changes nothing (a node that
// cannot move, a declined switch to automatic placement) leaves none.
TEST_F(PanelPageViewsTest, TheCabinetCommandsAreOneUndoStepEachAndARefusalNone)
{
    Open(TREE_CABINET);
    project.SetPlacementManual();
    const auto run = [&](int nCommand) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(nCommand));
        view->GetEventHandler()->ProcessEventLocally(event);
        PumpEvents();
    };
    const auto enabled = [&](int nCommand) {
        wxUpdateUIEvent asked(MenuItemId(nCommand));
        view->GetEventHandler()->ProcessEventLocally(asked);
        return asked.GetEnabled();
    };

    // Accessories: the user's choice goes into the cabinet tree and the standard material.
    std::string accessory;
    for (const auto& [partnumber, record] : PartsCatalogMap)
        if (record->GetDeviceType() == DEVTYPE_RAIL) {
            accessory = partnumber;
            break;
        }
    ASSERT_FALSE(accessory.empty());
    CatalogDialogs dialogs;
    dialogs.additives = [&](int, const std::string&, CStringArray& parts) {
        parts = {accessory};
        return true;
    };
    const CatalogDialogs previous = SetCatalogDialogs(dialogs);
    ASSERT_TRUE(enabled(ID_INSERT_ACCESSORIES));
    std::size_t undo = UndoDepth();
    document.SetModifiedFlag(false);
    const std::size_t redo = Panel().GetRedoStack().size();
    run(ID_INSERT_ACCESSORIES);
    SetCatalogDialogs(previous);
    EXPECT_EQ(UndoDepth(), undo) << "the accessories are no undo step of their own";
    EXPECT_EQ(Panel().GetRedoStack().size(), redo) << "nor do they end the redo history";
    EXPECT_TRUE(document.IsModified()) << "the change is saved with the project";
    EXPECT_NE(FindNode(Root(TREE_CABINET),
                       [&](const CVoNode& node) {
                           const CVoComponent* object = Panel().GetComponent(node.GetID());
                           return object != nullptr && object->GetMainPartnumber() == accessory;
                       }),
              nullptr);

    // The first part of its parent cannot go further forward: no step.
    const CVoNode* first = FindNode(Root(TREE_CABINET), [&](const CVoNode& node) {
        return node.GetParent() != nullptr && node.GetParent()->GetChildIndex(&node) == 0 &&
               node.GetParent()->GetChildCount() > 1 && TypeOf(node) != DEVTYPE_OUTPUT &&
               TypeOf(node) != DEVTYPE_UNDEFINED;
    });
    ASSERT_NE(first, nullptr);
    project.SetSelectedId(first->GetID(), TREE_CABINET);
    ASSERT_TRUE(enabled(ID_MOVE_FORWARD));
    undo = UndoDepth();
    run(ID_MOVE_FORWARD);
    EXPECT_EQ(UndoDepth(), undo);
    run(ID_MOVE_BACKWARD);
    EXPECT_EQ(UndoDepth(), undo + 1);

    // Automatic placement is asked for; Cancel keeps the placement and leaves no step.
    undo = UndoDepth();
    prompts.Clear();
    prompts.QueueAnswer(PromptAnswer::Cancel);
    run(ID_AUTOMATIC_CALCULATION);
    EXPECT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(project.IsPlacementManual());
    EXPECT_EQ(UndoDepth(), undo);
    // Recalculated, the panel stays manual, as one step.
    run(ID_RECALCULATE_PANEL);
    EXPECT_TRUE(project.IsPlacementManual());
    EXPECT_EQ(UndoDepth(), undo + 1);
    // The off-line drawing is the program's switch: no step, a check mark.
    const bool offline = GetOfflineMode();
    run(ID_OFFLINE_MODE);
    EXPECT_NE(GetOfflineMode(), offline);
    EXPECT_EQ(UndoDepth(), undo + 1);
    run(ID_OFFLINE_MODE);
    EXPECT_EQ(GetOfflineMode(), offline);
}

// Paste follows the focus: offered while the page view has it, not while another window has it.
TEST_F(PanelPageViewsTest, PasteFollowsTheFocusOfTheView)
{
    Open(TREE_CIRCUIT);
    const int device = Root(TREE_CIRCUIT).GetChild(0)->GetID();
    PutIdsOnClipboard(ClipboardFormatAssemblyIds, {Panel().GetComponent(device)->GetAssemblyID()});
    const auto pasteEnabled = [&] {
        wxUpdateUIEvent asked(MenuItemId(ID_EDIT_PASTE));
        view->GetEventHandler()->ProcessEventLocally(asked);
        return asked.GetEnabled();
    };
    view->SetSize(0, 40, 600, 400);
    auto* other = new wxButton(window, wxID_ANY, "other", wxPoint(650, 0));
    PumpEvents();
    view->SetFocus();
    PumpEvents();
    EXPECT_TRUE(pasteEnabled());
    // A real click on another window takes the focus, and Paste goes grey.
    wxUIActionSimulator sim;
    sim.MouseMove(other->GetScreenRect().GetPosition() + wxPoint(5, 5));
    PumpEvents();
    sim.MouseClick();
    PumpEvents();
    EXPECT_EQ(wxWindow::FindFocus(), other);
    EXPECT_FALSE(pasteEnabled());
    // A real click on the page gives it back.
    sim.MouseMove(view->ClientToScreen(wxPoint(300, 200)));
    PumpEvents();
    sim.MouseClick();
    PumpEvents();
    EXPECT_EQ(wxWindow::FindFocus(), view);
    EXPECT_TRUE(pasteEnabled());
}

// A page break on a panel device starts a new circuit page there: the pages are cut anew and
// the circuit diagrams' view is made again.
TEST_F(PanelPageViewsTest, APageBreakRebuildsTheCircuitPages)
{
    Open(TREE_CIRCUIT);
    CVoNode* device = FindNode(Root(TREE_CIRCUIT), [&](const CVoNode& node) {
        return IsPanelDeviceType(TypeOf(node)) && node.GetParent() != nullptr &&
               node.GetParent()->GetChildIndex(&node) > 0;
    });
    ASSERT_NE(device, nullptr);
    const int deviceId = device->GetID();
    const int pages = project.GetCircuitPageCount();
    project.SetSelectedId(deviceId, TREE_CIRCUIT);
    wxUpdateUIEvent asked(MenuItemId(ID_PAGE_BREAK));
    view->GetEventHandler()->ProcessEventLocally(asked);
    EXPECT_TRUE(asked.GetEnabled());
    EXPECT_FALSE(asked.GetChecked());
    const std::size_t undo = UndoDepth();
    wxCommandEvent run(wxEVT_MENU, MenuItemId(ID_PAGE_BREAK));
    view->GetEventHandler()->ProcessEventLocally(run);
    const CVoComponent* broken = project.GetObject(deviceId, TREE_CIRCUIT);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->IsPageBreak());
    EXPECT_EQ(UndoDepth(), undo + 1);
    EXPECT_GT(project.GetCircuitPageCount(), pages);
    EXPECT_EQ(document.GetViewId(), -1);
    PumpEvents();
    const std::vector<int>& told = frame.GetHandledNotifications();
    EXPECT_NE(std::find(told.begin(), told.end(), VIEW_CIRCUIT_DIAGRAMS), told.end());
}

// A front plate dropped on a front plate takes its place among the cabinet's parts.
TEST_F(PanelPageViewsTest, AFrontPlateDroppedOnAFrontPlateTakesItsIndex)
{
    Open(TREE_CABINET);
    auto* cabinet = dynamic_cast<CVoPanelCabinetView*>(view);
    ASSERT_NE(cabinet, nullptr);
    project.SetPlacementManual();
    CVoNode* plate = FindNode(Root(TREE_CABINET), [&](const CVoNode& node) {
        return TypeOf(node) == DEVTYPE_FRONT_PLATE && node.GetParent() != nullptr &&
               node.GetParent()->GetChildIndex(&node) > 0;
    });
    ASSERT_NE(plate, nullptr);
    CVoNode* parent = plate->GetParent();
    const std::size_t index = parent->GetChildIndex(plate);
    const int parentId = parent->GetID();
    const std::size_t count = parent->GetChildCount();
    CVoComponent* target = Panel().GetComponent(plate->GetID());
    std::set<int> before;
    for (const auto& child : parent->GetChildren())
        before.insert(child->GetID());
    project.SetSelectedId(plate->GetID(), TREE_CABINET);
    const DroppedIds ids{DroppedIds::Format::AssemblyIds, {target->GetAssemblyID()}};
    ASSERT_TRUE(cabinet->DropOnto(ids, nullptr, target, true, {0, 0}));
    const CVoNode* after = Root(TREE_CABINET).FindNode(parentId);
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->GetChildCount(), count + 1);
    const int placed = after->GetChild(index)->GetID();
    EXPECT_EQ(before.count(placed), 0u) << "the new plate stands where the old one stood";
    EXPECT_EQ(TypeOf(*after->GetChild(index)), DEVTYPE_FRONT_PLATE);
    EXPECT_EQ(after->GetChild(index + 1)->GetID(), plate->GetID());
}

// A door device at the root of the cabinet tree, or any device without the ancestors a drop
// looks for, takes nothing: no crash, no change, no undo step.
TEST_F(PanelPageViewsTest, ADropOntoAShallowDoorDeviceChangesNothing)
{
    Open(TREE_CABINET);
    auto* cabinet = dynamic_cast<CVoPanelCabinetView*>(view);
    ASSERT_NE(cabinet, nullptr);
    project.SetPlacementManual();
    // A door push button of the project's own, hung straight below the root.
    const std::string doorType = DeviceTypeToName(DEVTYPE_PUSH_BUTTON_IN_DOOR);
    PutPartRecord(project.m_mapPartRecords, "DOOR-PB", {{"DeviceType", doorType.c_str()}});
    std::uint16_t doorAssembly = 60000;
    PutAssembly(project.m_mapAssemblies, doorAssembly, "DOOR-PB", {});
    ASSERT_EQ(project.m_mapAssemblies.at(doorAssembly)->GetDeviceType(), DEVTYPE_PUSH_BUTTON_IN_DOOR);
    project.SetSelectedId(ID_NONE, TREE_CABINET);
    project.PushUndo(TREE_CABINET);
    CVoNode* door = project.AddComponentNode(doorAssembly, TREE_CABINET);
    ASSERT_NE(door, nullptr);
    if (door->GetParent() != &Root(TREE_CABINET)) {
        auto owned = door->GetParent()->RemoveChild(door);
        door = Root(TREE_CABINET).AddChild(std::move(owned));
    }
    CVoComponent* target = Panel().GetComponent(door->GetID());
    const CVoNode* device = FindNode(Root(TREE_CABINET), [&](const CVoNode& node) {
        return IsPanelDeviceType(TypeOf(node)) && !IsDoorDeviceType(TypeOf(node));
    });
    ASSERT_NE(device, nullptr);
    const int deviceAssembly = Panel().GetComponent(device->GetID())->GetAssemblyID();
    const std::vector<std::uint8_t> bytes = PanelBytes();
    const std::size_t undo = UndoDepth();
    for (const int dragged : {static_cast<int>(doorAssembly), deviceAssembly}) {
        project.SetSelectedId(door->GetID(), TREE_CABINET);
        const DroppedIds ids{DroppedIds::Format::AssemblyIds, {dragged}};
        EXPECT_FALSE(cabinet->DropOnto(ids, nullptr, target, true, {10, 10})) << dragged;
        EXPECT_EQ(UndoDepth(), undo) << dragged;
    }
    project.SetSelectedId(door->GetID(), TREE_CABINET);
    EXPECT_TRUE(PanelBytes() == bytes) << "the panel is as it was";
}

// A busbar needs a part to hang in: dropped on nothing it changes nothing and leaves no step.
TEST_F(PanelPageViewsTest, ABusbarDroppedOnNothingLeavesNoUndoStep)
{
    Open(TREE_CABINET);
    auto* cabinet = dynamic_cast<CVoPanelCabinetView*>(view);
    ASSERT_NE(cabinet, nullptr);
    const std::string busbarType = DeviceTypeToName(DEVTYPE_BUSBAR);
    PutPartRecord(project.m_mapPartRecords, "BAR-1", {{"DeviceType", busbarType.c_str()}});
    PutAssembly(project.m_mapAssemblies, 60001, "BAR-1", {});
    ASSERT_EQ(project.m_mapAssemblies.at(60001)->GetDeviceType(), DEVTYPE_BUSBAR);
    const std::vector<std::uint8_t> bytes = PanelBytes();
    const std::size_t undo = UndoDepth();
    EXPECT_FALSE(cabinet->DropOnto({DroppedIds::Format::AssemblyIds, {60001}}, nullptr, nullptr, true, {5, 5}));
    EXPECT_EQ(UndoDepth(), undo);
    EXPECT_TRUE(PanelBytes() == bytes);
}

// The bytes of a drag, as the toolkit hands them to the drop target.
class DraggedIds final : public IDataObject {
public:
    DraggedIds(const char* szFormat, std::vector<std::uint32_t> ids)
        : m_format(szFormat), m_bytes(IdArrayPayload::Encode(ids, IdArrayPayload::CurrentSender()))
    {
    }
    bool IsDataAvailable(std::string_view strFormat) const override { return strFormat == m_format; }
    std::vector<std::uint8_t> GetData(std::string_view strFormat) const override
    {
        return IsDataAvailable(strFormat) ? m_bytes : std::vector<std::uint8_t>();
    }

private:
    std::string m_format;
    std::vector<std::uint8_t> m_bytes;
};

// A drag of an object ID moves only the object the select tool dragged, the selected one; a drop
// the project refuses leaves no undo step.
TEST_F(PanelPageViewsTest, AnInstallationDropMovesOnlyTheSelectedObjectAndARefusalLeavesNoStep)
{
    Open(TREE_INSTALLATION);
    ASSERT_NE(dynamic_cast<CVoInstallationDrawingView*>(view), nullptr);
    const CVoPaper& page = *project.GetPaper(0, TREE_INSTALLATION);
    std::vector<int> placed;
    for (const auto& [id, object] : project.m_mapInstallationObjects)
        if (object->GetDeviceType() == DEVTYPE_CONSUMER && page.FindSymbolInstance(id) != nullptr)
            placed.push_back(id);
    ASSERT_GE(placed.size(), 2u);
    const CPoint where = page.FindSymbolInstance(placed[1])->GetReferencePoint();
    const std::size_t undo = project.m_arrUndo.size();
    const CPoint centre(view->GetClientSize().x / 2, view->GetClientSize().y / 2);

    // Another object is selected than the one the payload names: nothing moves.
    project.SetSelectedId(placed[0], TREE_INSTALLATION);
    EXPECT_FALSE(view->OnDrop(DraggedIds(ClipboardFormatComponentIds, {static_cast<std::uint32_t>(placed[1])}),
                              DROPEFFECT_MOVE, centre));
    EXPECT_EQ(page.FindSymbolInstance(placed[1])->GetReferencePoint(), where);
    EXPECT_EQ(project.m_arrUndo.size(), undo);
    EXPECT_FALSE(document.IsModified());

    // An assembly the project cannot make an object of: refused after the snapshot, put back.
    const std::size_t objects = project.m_mapInstallationObjects.size();
    EXPECT_FALSE(view->OnDrop(DraggedIds(ClipboardFormatAssemblyIds, {65000}), DROPEFFECT_COPY, centre));
    EXPECT_EQ(project.m_mapInstallationObjects.size(), objects);
    EXPECT_EQ(project.m_arrUndo.size(), undo);
    EXPECT_FALSE(document.IsModified());

    // The selected object's own drag moves it, as one undo step.
    project.SetSelectedId(placed[1], TREE_INSTALLATION);
    EXPECT_TRUE(view->OnDrop(DraggedIds(ClipboardFormatComponentIds, {static_cast<std::uint32_t>(placed[1])}),
                             DROPEFFECT_MOVE, centre));
    EXPECT_NE(project.GetPaper(0, TREE_INSTALLATION)->FindSymbolInstance(placed[1])->GetReferencePoint(), where);
    EXPECT_EQ(project.m_arrUndo.size(), undo + 1);
    EXPECT_TRUE(document.IsModified());
}

// Counts the tools made of one row: a tool made anew may take the very memory of the one it
// replaces, so its address tells nothing.
struct CountedToolMaker {
    static inline ToolMaker original = nullptr;
    static inline int made = 0;
    static std::unique_ptr<CVoFuncTool> Make(CVoDoc& document, TurnDirection direction)
    {
        ++made;
        return original(document, direction);
    }
    explicit CountedToolMaker(int nToolId) : m_nToolId(nToolId)
    {
        made = 0;
        original = ReplaceToolMaker(nToolId, Make);
    }
    ~CountedToolMaker() { ReplaceToolMaker(m_nToolId, original); }
    CountedToolMaker(const CountedToolMaker&) = delete;
    CountedToolMaker& operator=(const CountedToolMaker&) = delete;

private:
    int m_nToolId;
};

// Drawn, each view notes its page; a measuring or cabling tool starts again on another page,
// after the paint, and the select tool does not.
TEST_F(PanelPageViewsTest, AnotherInstallationPageRestartsTheToolsThatKeepWorkOfTheirPage)
{
    Open(TREE_INSTALLATION);
    ASSERT_GE(project.GetInstallationPageCount(), 2);
    // The frame's own installation views would paint their page between this view's paints and
    // restart the tool as often as they do: the frame shows the installation tree instead.
    frame.OnSwitchView(VIEW_INSTALLATION_TREE);
    PumpEvents();
    view->RenderFrameImage();
    EXPECT_EQ(ShownInstallationPage, 0);
    struct Case {
        int tool;
        bool restarts;
    };
    for (const Case c : {Case{TOOL_MEASURE, true}, Case{TOOL_CABLE_ORTHOGONAL, true}, Case{TOOL_DISTANCE, true},
                         Case{TOOL_SELECT, false}, Case{TOOL_DRAW_LINE, false}}) {
        const CountedToolMaker counted(c.tool);
        ASSERT_TRUE(view->SetTool(c.tool)) << c.tool;
        ASSERT_EQ(CountedToolMaker::made, 1) << c.tool;
        view->SetPageIndex(view->GetPageIndex() == 0 ? 1 : 0);
        view->RenderFrameImage();
        EXPECT_EQ(ShownInstallationPage, view->GetPageIndex());
        EXPECT_EQ(project.m_nCurrentInstallationPage, view->GetPageIndex());
        EXPECT_EQ(CountedToolMaker::made, 1) << "not from inside the paint";
        PumpEvents();
        EXPECT_EQ(document.GetToolId(), c.tool);
        EXPECT_EQ(CountedToolMaker::made, c.restarts ? 2 : 1) << c.tool;
    }
    CVoBasePageView* circuit = CreatePageView(window, document, TREE_CIRCUIT, 0);
    CVoBasePageView* cabinet = CreatePageView(window, document, TREE_CABINET, 1);
    circuit->SetSize(0, 0, 300, 200);
    cabinet->SetSize(0, 0, 300, 200);
    circuit->RenderFrameImage();
    cabinet->RenderFrameImage();
    EXPECT_EQ(ShownCircuitPage, 0);
    EXPECT_EQ(ShownCabinetPage, 1);
    circuit->Destroy();
    cabinet->Destroy();
}

// Each view's context menu, opened by a real right click and taken off the screen while it is
// shown, with the items its kind's commands enable.
class PageViewContextMenus : public PanelPageViewsTest, public ::testing::WithParamInterface<TreeType> {};

TEST_P(PageViewContextMenus, ShowOnARealRightClick)
{
    Open(GetParam());
    view->SetSize(window->GetClientSize());
    const CVoPanel& panel = Panel();
    if (GetParam() == TREE_INSTALLATION) {
        for (const auto& [id, object] : project.m_mapInstallationObjects)
            if (object->GetDeviceType() == DEVTYPE_CONSUMER) {
                project.SetSelectedId(id, TREE_INSTALLATION);
                break;
            }
    } else {
        const CVoNode* device = FindNode(Root(GetParam()), [&](const CVoNode& node) {
            return IsPanelDeviceType(TypeOf(node)) && node.GetParent() != nullptr &&
                   node.GetParent()->GetChildIndex(&node) > 0;
        });
        ASSERT_NE(device, nullptr);
        project.SetSelectedId(device->GetID(), GetParam());
    }
    (void)panel;
    bool shown = false;
    std::vector<std::string> enabled;
    const std::string name = std::string("page-view-context-menu-") + (GetParam() == TREE_INSTALLATION ? "installation"
                                                                       : GetParam() == TREE_CIRCUIT    ? "circuit"
                                                                                                       : "cabinet");
    view->SetMenuShower([&](CVoBasePageView& shower, wxMenu& menu, const wxPoint& screen) {
        shown = true;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (const wxMenuItem* item : menu.GetMenuItems())
                if (!item->IsSeparator() && item->IsEnabled())
                    enabled.push_back(item->GetItemLabelText().utf8_string());
            // The menu is a window of its own over the frame: the frame is not raised over it.
            const wxImage image = ScreenshotOver(*window);
            const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "ui";
            fs::create_directories(folder);
            EXPECT_TRUE(SavePng(image, (folder / (name + ".png")).string()));
            EXPECT_GT(DistinctColours(image), 8u);
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        timer.StartOnce(500);
        shower.PopupMenu(&menu, shower.ScreenToClient(screen));
    });
    wxUIActionSimulator sim;
    sim.MouseMove(view->ClientToScreen(wxPoint(40, 20)));
    PumpEvents();
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpEvents();
    ASSERT_TRUE(shown);
    EXPECT_NE(std::find(enabled.begin(), enabled.end(), "Copia"), enabled.end());
    EXPECT_NE(std::find(enabled.begin(), enabled.end(), "Proprietà..."), enabled.end());
    if (GetParam() == TREE_CIRCUIT) {
        EXPECT_NE(std::find(enabled.begin(), enabled.end(), "Interruzione pagina"), enabled.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PageViewContextMenus, ::testing::Values(TREE_INSTALLATION, TREE_CIRCUIT, TREE_CABINET));

}  // namespace
