#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <wx/propgrid/manager.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "drawing/DataCollection.h"
#include "drawing/GridRowList.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PublishedMaps.h"
#include "platform/Archive.h"
#include "support/PropertyListDump.h"
#include "support/RecordingPrompt.h"
#include "support/TestFolder.h"
#include "ui/CatalogDialogs.h"
#include "ui/Commands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PagePointer.h"
#include "ui/PropertiesBar.h"
#include "ui/PropertyListWindow.h"
#include "ui/PumpEvents.h"
#include "ui/RealDrag.h"
#include "ui/StandInUser.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTreeView.h"
#include "ui/views/TreeViews.h"

namespace fs = std::filesystem;

namespace {

std::vector<char> Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CPoint Mm(int xMm, int yMm) { return CPoint(xMm * UnitsPerMm, yMm * UnitsPerMm); }

// A folder nobody may write into while this lives: without write permission, and for the
// superuser, whom permissions do not stop, also marked immutable.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(fs::path folder) : m_folder(std::move(folder))
    {
        fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        if (::geteuid() == 0)
            m_bImmutable = SetImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        if (m_bImmutable)
            SetImmutable(false);
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::replace);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    // Whether a new file in the folder is refused.
    bool Holds() const
    {
        const fs::path probe = m_folder / "probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return true;
        ::close(fd);
        fs::remove(probe);
        return false;
    }

private:
    bool SetImmutable(bool bOn)
    {
        const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = bOn ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    fs::path m_folder;
    bool m_bImmutable = false;
};

class JourneyFiles : public StartedProgramTest {
protected:
    void SetUp() override { ShowForJourney(frame, 860); }

    void Step(const std::string& name) { ExpectStep(frame, "files-" + name); }

    // The file chosen in the File menu's dialog: opened, or saved under its name.
    void OpenFile(const fs::path& file)
    {
        StandInUser user({AnswerFileDialog(file)});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_OPEN));
        EXPECT_EQ(user.Opened(), 1u);
    }
    void SaveAs(const fs::path& file)
    {
        StandInUser user({AnswerFileDialog(file)});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_SAVE_AS));
        EXPECT_EQ(user.Opened(), 1u);
    }

    // What the user sees of the project: the pages of each drawing kind with their element
    // counts and the installation pages' labels, and the bill of materials, row by row.
    std::vector<std::string> Shown()
    {
        CVoProject& project = document.m_project;
        std::vector<std::string> shown;
        for (TreeType kind : {TREE_INSTALLATION, TREE_CIRCUIT, TREE_CABINET})
            for (int page = 0; project.GetPaper(page, kind) != nullptr; ++page)
                shown.push_back(std::to_string(kind) + ":" + std::to_string(project.GetPaper(page, kind)->GetCount()) +
                                (kind == TREE_INSTALLATION ? project.GetInstallationPageLabel(page) : ""));
        CVoGridRowList rows;
        project.FillBomGrid(rows, TREE_PROJECT);
        for (std::size_t r = 0; r < rows.GetRowCount(); ++r) {
            std::string line;
            for (std::size_t c = 0; c < 7; ++c)
                line += rows.GetRow(r)->GetText(c) + "|";
            shown.push_back(line);
        }
        return shown;
    }

    using Body = std::vector<std::uint8_t>;
    // The body of the project's file as a save writes it, built in memory and without the save's
    // own steps, which would empty the undo history: what the save leaves out (an assembly made
    // for an object whose placement was undone) is taken out for the store and put back. So are
    // the lists of choices that the properties bar writes into the object it shows, outside any
    // edit: they tell only what was looked at last.
    Body StoredBody()
    {
        CVoProject& project = document.m_project;
        const CVoProject::CatalogCopies unused = project.GetUnusedOnStore();
        std::vector<std::pair<std::uint16_t, std::unique_ptr<CVoAssembly>>> assemblies;
        for (const std::uint16_t id : unused.assemblies)
            assemblies.emplace_back(id, std::move(project.m_mapAssemblies.at(id)));
        std::vector<std::pair<std::string, std::unique_ptr<CVoEquipment>>> records;
        for (const std::string& partnumber : unused.records)
            records.emplace_back(partnumber, std::move(project.m_mapPartRecords.at(partnumber)));
        std::erase_if(project.m_mapAssemblies, [](const auto& entry) { return entry.second == nullptr; });
        std::erase_if(project.m_mapPartRecords, [](const auto& entry) { return entry.second == nullptr; });
        std::vector<std::tuple<CVoComponent*, std::string, std::string>> taken;
        const auto takeFrom = [&taken](const ComponentMap& components) {
            for (const auto& [id, object] : components)
                for (const char* key : {"SourceOptions", "OutputLinkOptions", "ReferenceLinkOptions"})
                    if (object->HasOwnProperty(key)) {
                        taken.emplace_back(object.get(), key, object->GetPropertyMap().at(key));
                        object->RemoveProperty(key);
                    }
        };
        takeFrom(project.m_mapInstallationObjects);
        for (const auto& panel : project.m_arrPanels)
            takeFrom(panel->GetComponents());
        Body bytes;
        {
            const PublishedMapsOf published(project);
            Archive ar(bytes, Archive::Mode::Store);
            project.SerializeCollections(ar);
            ar.Close();
        }
        for (const auto& [object, key, value] : taken)
            object->SetProperty(key, value);
        for (auto& [id, assembly] : assemblies)
            project.m_mapAssemblies[id] = std::move(assembly);
        for (auto& [partnumber, record] : records)
            project.m_mapPartRecords[partnumber] = std::move(record);
        return bytes;
    }
    // The bill of materials of the project, row by row.
    std::vector<std::string> Bom()
    {
        CVoGridRowList rows;
        document.m_project.FillBomGrid(rows, TREE_PROJECT);
        std::vector<std::string> lines;
        for (std::size_t r = 0; r < rows.GetRowCount(); ++r) {
            std::string line;
            for (std::size_t c = 0; c < 7; ++c)
                line += rows.GetRow(r)->GetText(c) + "|";
            lines.push_back(line);
        }
        return lines;
    }

    bool AnyUndo() const
    {
        for (TreeType kind : {TREE_INSTALLATION, TREE_CIRCUIT, TREE_CABINET, TREE_PROJECT})
            if (project.CanUndo(kind) || project.CanRedo(kind))
                return true;
        return false;
    }

    const fs::path m_folder = FreshTestFolder("journey-files");
};

// Save, close and open again: the same pages and bill of materials, no undo history, unmodified.
// A cut-short copy and a save into a folder nobody may write each get a clear message and leave
// the open project and the old file as they were.
TEST_F(JourneyFiles, ASavedProjectOpensAgainAsItWasAndBadFilesLoseNothing)
{
    OpenFile(fs::path(ApplicationFolder) / "Projects" / "Appartamento.vop");
    const fs::path saved = m_folder / "Casa.vop";
    SaveAs(saved);
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(frame.GetTitle(), "Casa.vop - Plantora");
    const std::vector<std::string> before = Shown();
    ASSERT_GT(before.size(), 10u);
    Step("01-saved");

    {
        StandInUser none;
        ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_NEW));
        EXPECT_EQ(frame.GetTitle(), "Senza titolo - Plantora");
        EXPECT_EQ(none.Opened(), 0u) << "an unmodified project closes without a question";
    }
    EXPECT_TRUE(prompts.Texts().empty());
    OpenFile(saved);
    EXPECT_EQ(frame.GetTitle(), "Casa.vop - Plantora");
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(AnyUndo()) << "an opened project has no undo history";
    EXPECT_FALSE(document.IsModified());
    Step("02-reopened");

    // The first half of the file.
    const std::vector<char> bytes = Bytes(saved);
    const fs::path cut = m_folder / "Troncato.vop";
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    OpenFile(cut);
    ASSERT_EQ(prompts.Texts().size(), 1u) << "one message";
    EXPECT_NE(prompts.Texts()[0].find("Troncato.vop"), std::string::npos) << prompts.Texts()[0];
    EXPECT_EQ(document.GetPathName(), saved);
    EXPECT_EQ(frame.GetTitle(), "Casa.vop - Plantora");
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(document.IsModified());
    Step("03-cut-short-refused");
    prompts.Clear();

    // A project saved in a folder that then becomes read-only, changed and saved again.
    const fs::path locked = m_folder / "Protetta";
    fs::create_directories(locked);
    const fs::path inLocked = locked / "Casa.vop";
    SaveAs(inLocked);
    const std::vector<char> old = Bytes(inLocked);
    ASSERT_FALSE(old.empty());
    {
        const ReadOnlyFolder readOnly(locked);
        ASSERT_TRUE(readOnly.Holds());
        ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_INSTALLATION_DRAWINGS));
        ASSERT_TRUE(ChooseFromMenu(frame, ID_NEW_PAGE));
        EXPECT_TRUE(document.IsModified());
        PressInView(frame, 'S', wxMOD_CONTROL);
        ASSERT_EQ(prompts.Texts().size(), 1u) << "one message";
        EXPECT_NE(prompts.Texts()[0].find("Casa.vop"), std::string::npos) << prompts.Texts()[0];
        EXPECT_EQ(Bytes(inLocked), old) << "the old file is intact";
        EXPECT_TRUE(document.IsModified()) << "the change is kept for another try";
        Step("04-read-only-refused");
    }
    for (const auto& entry : fs::directory_iterator(locked))
        EXPECT_EQ(entry.path().filename(), "Casa.vop") << "no temporary file is left";
    prompts.Clear();
}

// Ten edits, by turns on the installation page and in the panel's trees, each through the
// pointer and the keys; undone one by one with Ctrl+Z, the project's file holds the bytes of
// before each edit, and redone one by one with Ctrl+Y those of after it; undone again from the
// Edit menu. A save empties the undo history, so each state is compared as the body the save
// writes, built in memory; at the end the project is saved and opened again.
TEST_F(JourneyFiles, UndoAndRedoAcrossTenMixedEditsBringBackTheExactBytes)
{
    OpenFile(fs::path(ApplicationFolder) / "Projects" / "Appartamento.vop");
    const fs::path file = m_folder / "Modifiche.vop";
    SaveAs(file);
    const std::vector<char> opened = Bytes(file);
    ASSERT_FALSE(opened.empty());
    CVoProject& project = document.m_project;
    wxUIActionSimulator sim;

    const auto plan = [&]() -> CVoBasePageView& {
        EXPECT_TRUE(ClickProjectTreeItem(frame, VIEW_INSTALLATION_DRAWINGS));
        SettleInput();
        CVoBasePageView* view = FindPageView(frame.GetCentralView());
        EXPECT_NE(view, nullptr);
        return *view;
    };
    const auto page = [&](CVoBasePageView& view) -> CVoPaper& {
        return *project.GetPaper(view.GetPageIndex(), TREE_INSTALLATION);
    };
    const auto tree = [&](int nViewId) -> CVoBaseTreeView& {
        EXPECT_TRUE(ClickProjectTreeItem(frame, nViewId));
        SettleInput();
        auto* shown = dynamic_cast<CVoBaseTreeView*>(frame.GetCentralView());
        EXPECT_NE(shown, nullptr);
        shown->ExpandAll();
        PumpEvents();
        return *shown;
    };
    const auto clickOnPlan = [&](CVoBasePageView& view, CPoint point) {
        MovePointerTo(sim, ScreenPointOf(view, project, point));
        sim.MouseClick();
        SettleInput();
    };
    const auto clickNode = [&](CVoBaseTreeView& view, int nID) {
        wxPoint at;
        ASSERT_TRUE(ScreenOfTreeItem(view, view.FindItemOfNode(nID), at));
        ClickAt(at);
        SettleInput();
    };
    const auto named = [&](const std::string& name) {
        for (const auto& [id, object] : project.m_mapInstallationObjects)
            if (object->GetDeviceName() == name)
                return static_cast<int>(id);
        return static_cast<int>(ID_NONE);
    };
    const auto reference = [&](CVoBasePageView& view, int nID) {
        const CVoDataCollection* symbol = page(view).FindSymbolInstance(nID);
        return symbol != nullptr ? symbol->GetReferencePoint() : CPoint();
    };
    // The IDs of the breakers fed by a residual-current device, in tree order.
    const auto breakers = [&] {
        std::vector<int> found;
        const auto isBreaker = [&](int nID) {
            const CVoComponent* object = project.GetObject(nID, TREE_CIRCUIT);
            return object != nullptr && object->GetDeviceType() == DEVTYPE_CIRCUIT_BREAKER;
        };
        std::function<void(const CVoNode&)> walk = [&](const CVoNode& node) {
            for (const auto& child : node.GetChildren()) {
                if (isBreaker(child->GetID()) && isBreaker(node.GetID()))
                    found.push_back(child->GetID());
                walk(*child);
            }
        };
        walk(*project.GetTreeRoot(TREE_CIRCUIT));
        return found;
    };
    const auto circuitNode = [&](int nID) { return project.GetTreeRoot(TREE_CIRCUIT)->FindNode(nID); };
    const auto parentOf = [&](int nID) { return circuitNode(nID)->GetParent()->GetID(); };
    const auto indexOf = [&](int nID) {
        const CVoNode* node = circuitNode(nID);
        return node->GetParent()->GetChildIndex(node);
    };

    // Each edit's kind, with the file's body and the bill of materials of before and after it.
    struct Edit {
        bool bPanel;
        std::string name;
        Body before;
        std::vector<std::string> bomBefore;
        Body after{};
        std::vector<std::string> bomAfter{};
    };
    std::vector<Edit> edits;
    const auto begin = [&](bool bPanel, const std::string& name) {
        edits.push_back({bPanel, name, StoredBody(), Bom()});
    };
    const auto done = [&] {
        Edit& edit = edits.back();
        Step("edit-" + std::to_string(edits.size()) + "-" + edit.name);
        edit.after = StoredBody();
        edit.bomAfter = Bom();
        EXPECT_NE(edit.after, edit.before) << edit.name << " changes the file";
    };
    if (!frame.IsBarVisible(ID_BAR_SYMBOLS)) {
        ASSERT_TRUE(ChooseFromMenu(frame, ID_BAR_SYMBOLS));
    }

    // 1. A socket from the symbols bar, placed in the living room.
    {
        CVoBasePageView& view = plan();
        const CVoAssembly* picked = PickSymbol(frame, document, 2);
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->GetDeviceType(), DEVTYPE_CONSUMER) << picked->GetDescription();
        const std::size_t objects = project.m_mapInstallationObjects.size();
        begin(false, "socket-placed");
        clickOnPlan(view, Mm(2500, 5000));
        ASSERT_EQ(project.m_mapInstallationObjects.size(), objects + 1);
        ASSERT_TRUE(ChooseFromMenu(frame, ID_SELECT_TOOL));
    }
    const int socket = project.GetSelectedId(TREE_INSTALLATION);
    ASSERT_NE(project.GetObject(socket, TREE_INSTALLATION), nullptr);
    done();

    // 2. In the circuit tree, a page break before the first breaker, from its context menu.
    {
        CVoBaseTreeView& view = tree(VIEW_CIRCUIT_TREE);
        ASSERT_GE(breakers().size(), 2u);
        const int breaker = breakers().front();
        clickNode(view, breaker);
        begin(true, "page-break");
        ASSERT_TRUE(ChooseFromTreeMenu(view, view.FindItemOfNode(breaker), ID_PAGE_BREAK));
        SettleInput();
        EXPECT_TRUE(project.GetObject(breaker, TREE_CIRCUIT)->IsPageBreak());
    }
    done();

    // 3. The new socket dragged with the select tool to the other side of the room.
    {
        CVoBasePageView& view = plan();
        const CPoint from = reference(view, socket);
        begin(false, "socket-moved");
        ASSERT_TRUE(RunRealDrag(ScreenPointOf(view, project, from), ScreenPointOf(view, project, Mm(2500, 7500))));
        SettleInput();
        EXPECT_NE(reference(view, socket), from);
    }
    done();

    // 4. In the cabinet tree, another standard front plate from the plate's context menu.
    {
        CVoBaseTreeView& view = tree(VIEW_CABINET_TREE);
        int plate = ID_NONE;
        for (const auto& [id, component] : project.GetActivePanel()->GetComponents())
            if (plate == ID_NONE && component->GetDeviceType() == DEVTYPE_FRONT_PLATE)
                plate = static_cast<int>(id);
        ASSERT_NE(plate, ID_NONE);
        clickNode(view, plate);
        const int current = project.GetObject(plate, TREE_CABINET)->GetAssemblyID();
        StandInUser user({[&](wxDialog& shown) {
            auto& dialog = dynamic_cast<CVoReplaceDeviceDlg&>(shown);
            const auto& rows = dialog.GetList()->GetRows();
            for (std::size_t row = rows.size(); row-- > 0;)
                if (rows[row].nAssemblyID != current) {
                    dialog.GetList()->SetItemState(static_cast<long>(row), wxLIST_STATE_SELECTED,
                                                   wxLIST_STATE_SELECTED);
                    break;
                }
            Press(dialog, wxID_OK);
        }});
        begin(true, "standard-front-plate");
        ASSERT_TRUE(ChooseFromTreeMenu(view, view.FindItemOfNode(plate), ID_SET_STANDARD));
        SettleInput();
        EXPECT_EQ(user.Opened(), 1u);
    }
    done();

    // 5. The socket selected and turned right from the Draw menu.
    {
        CVoBasePageView& view = plan();
        clickOnPlan(view, reference(view, socket));
        ASSERT_EQ(project.GetSelectedId(TREE_INSTALLATION), socket);
        const int angle = project.GetObject(socket, TREE_INSTALLATION)->GetAngle();
        begin(false, "socket-turned");
        ASSERT_TRUE(ChooseFromMenu(frame, ID_ROTATE_RIGHT));
        SettleInput();
        EXPECT_NE(project.GetObject(socket, TREE_INSTALLATION)->GetAngle(), angle);
        ASSERT_TRUE(ChooseFromMenu(frame, ID_SELECT_TOOL));
    }
    done();

    // 6. In the circuit tree, the second breaker of its device moved forward from its context menu.
    {
        CVoBaseTreeView& view = tree(VIEW_CIRCUIT_TREE);
        int second = ID_NONE;
        for (const int id : breakers())
            if (second == ID_NONE && indexOf(id) > 0)
                second = id;
        ASSERT_NE(second, ID_NONE);
        const int index = indexOf(second);
        clickNode(view, second);
        begin(true, "breaker-forward");
        ASSERT_TRUE(ChooseFromTreeMenu(view, view.FindItemOfNode(second), ID_MOVE_FORWARD));
        SettleInput();
        EXPECT_EQ(indexOf(second), index - 1);
    }
    done();

    // 7. The socket X1's power typed over in the properties bar. Its name would not do: with the
    // automatic numbering the program starts with, every count numbers the names anew.
    {
        CVoBasePageView& view = plan();
        const int x1 = named("X1");
        ASSERT_NE(x1, ID_NONE);
        clickOnPlan(view, reference(view, x1));
        ASSERT_EQ(project.GetSelectedId(TREE_INSTALLATION), x1);
        const std::string power = project.GetObject(x1, TREE_INSTALLATION)->GetProperty("Power");
        CVoPropertyListWindow& bar = frame.GetPropertiesBar().GetListWindow();
        CVoBaseProp* row = FindRow(bar.GetList(), "Power");
        ASSERT_NE(row, nullptr) << DumpPropertyList(bar.GetList());
        wxPGProperty* cell = bar.GetAdapter().FindGridProperty(row);
        ASSERT_NE(cell, nullptr);
        wxPropertyGrid& grid = *frame.GetPropertiesBar().GetControl().GetGrid();
        grid.SetFocus();
        ASSERT_TRUE(grid.SelectProperty(cell, true));
        PumpEvents();
        auto* editor = dynamic_cast<wxTextCtrl*>(grid.GetEditorControl());
        ASSERT_NE(editor, nullptr);
        editor->SetFocus();
        editor->SelectAll();
        PumpEvents();
        begin(false, "socket-power");
        sim.Text("1500");
        sim.Char(WXK_RETURN);
        SettleInput();
        EXPECT_NE(project.GetObject(x1, TREE_INSTALLATION)->GetProperty("Power"), power);
    }
    done();

    // 8. In the circuit tree, a breaker dragged onto the residual-current device of another one.
    {
        CVoBaseTreeView& view = tree(VIEW_CIRCUIT_TREE);
        const int dragged = breakers().front();
        int target = ID_NONE;
        for (const int id : breakers())
            if (target == ID_NONE && parentOf(id) != parentOf(dragged))
                target = parentOf(id);
        ASSERT_NE(target, ID_NONE);
        wxPoint grab;
        wxPoint drop;
        ASSERT_TRUE(ScreenOfTreeItem(view, view.FindItemOfNode(target), drop));
        ASSERT_TRUE(ScreenOfTreeItem(view, view.FindItemOfNode(dragged), grab));
        begin(true, "breaker-dragged");
        EXPECT_TRUE(RunRealDrag(grab, drop));
        SettleInput();
        EXPECT_EQ(parentOf(dragged), target);
    }
    done();

    // 9. The socket X4 selected and deleted with the Delete key.
    {
        CVoBasePageView& view = plan();
        const int x4 = named("X4");
        ASSERT_NE(x4, ID_NONE);
        clickOnPlan(view, reference(view, x4));
        ASSERT_EQ(project.GetSelectedId(TREE_INSTALLATION), x4);
        begin(false, "socket-deleted");
        PressInView(frame, WXK_DELETE);
        SettleInput();
        EXPECT_EQ(project.GetObject(x4, TREE_INSTALLATION), nullptr);
    }
    done();

    // 10. In the circuit tree, a breaker copied and pasted onto its device with the keys.
    {
        CVoBaseTreeView& view = tree(VIEW_CIRCUIT_TREE);
        const int breaker = breakers().back();
        const int parent = parentOf(breaker);
        const std::size_t components = project.GetActivePanel()->GetComponents().size();
        clickNode(view, breaker);
        sim.Char('c', wxMOD_CONTROL);
        SettleInput();
        clickNode(view, parent);
        begin(true, "breaker-pasted");
        sim.Char('v', wxMOD_CONTROL);
        SettleInput();
        EXPECT_GT(project.GetActivePanel()->GetComponents().size(), components);
    }
    done();
    ASSERT_EQ(edits.size(), 10u);
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();

    // Each edit undone and redone in the view of its kind, where the user does it.
    const auto show = [&](bool bPanel) {
        if (bPanel)
            tree(VIEW_CIRCUIT_TREE);
        else
            plan();
    };
    const auto expectBody = [&](const Body& expected, const std::vector<std::string>& bom) {
        const Body now = StoredBody();
        EXPECT_EQ(now.size(), expected.size());
        const auto differs = std::mismatch(now.begin(), now.end(), expected.begin(), expected.end());
        EXPECT_TRUE(differs.first == now.end() && differs.second == expected.end())
            << "the bytes differ from offset " << (differs.first - now.begin());
        EXPECT_EQ(Bom(), bom);
    };
    const auto undoAll = [&](const std::string& pass, const std::function<void()>& undo) {
        for (std::size_t edit = edits.size(); edit-- > 0;) {
            SCOPED_TRACE(pass + " undo of edit " + std::to_string(edit + 1) + ", " + edits[edit].name);
            show(edits[edit].bPanel);
            undo();
            SettleInput();
            Step(pass + "-undo-" + std::to_string(edit + 1));
            expectBody(edits[edit].before, edits[edit].bomBefore);
        }
    };
    undoAll("1", [&] { PressInView(frame, 'Z', wxMOD_CONTROL); });
    for (std::size_t edit = 0; edit < edits.size(); ++edit) {
        SCOPED_TRACE("redo of edit " + std::to_string(edit + 1) + ", " + edits[edit].name);
        show(edits[edit].bPanel);
        PressInView(frame, 'Y', wxMOD_CONTROL);
        SettleInput();
        Step("redo-" + std::to_string(edit + 1));
        expectBody(edits[edit].after, edits[edit].bomAfter);
    }
    undoAll("2", [&] { ASSERT_TRUE(ChooseFromMenu(frame, ID_EDIT_UNDO)); });
    // Saved and opened again, the project lists what it listed at first. Its file is not the one
    // first saved: the lists of choices of the objects shown on the way and the pages' views
    // are stored with it.
    PressInView(frame, 'S', wxMOD_CONTROL);
    EXPECT_FALSE(document.IsModified());
    EXPECT_NE(Bytes(file), opened);
    OpenFile(file);
    EXPECT_EQ(Bom(), edits.front().bomBefore);
    Step("reopened");
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

}  // namespace
