/*
 * Tests opening, creating and saving a single symbol in the place of a project. A symbol file
 * holds coordinates around its own origin; opening it puts the drawing on one page whose grid
 * origin depends on the symbol's kind, and saving has to give back the file's coordinates. The
 * tests first call the project directly and then go through the document's commands, where the
 * save question and file dialogs are answered from queues. Failed opens and saves are covered too,
 * with the state they leave behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataText.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "resources/StringTable.h"
#include "support/ProjectFixture.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingPrompt.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as given. The temporary stream is closed at the end of the
// statement, so the file is complete when the function returns.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class SymbolEditingTest : public ProjectFixture {
protected:
    // A symbol drawn around its origin, as the symbol files hold it: lines through negative and
    // positive coordinates and a text.
    fs::path WriteSymbol(const std::string& name)
    {
        CVoDataCollection symbol;
        auto line = std::make_unique<CVoDataLine>();
        line->SetStart(-5 * UnitsPerMm, -2500);
        line->SetEnd(7 * UnitsPerMm, 3 * UnitsPerMm);
        symbol.AddData(std::move(line));
        auto other = std::make_unique<CVoDataLine>();
        other->SetStart(0, 0);
        other->SetEnd(-12 * UnitsPerMm, 40 * UnitsPerMm);
        symbol.AddData(std::move(other));
        // The editor shows a text's formula as its value; a symbol's texts are their formulas.
        auto text = CVoDataText::CreateText("[DeviceName]", 1500, -1500, 2500, HALIGN_LEFT, VALIGN_BOTTOM);
        text->SetFormula("[DeviceName]");
        symbol.AddData(std::move(text));
        const fs::path path = m_base / name;
        // The file comes from the program's own writer, so a later save of the same symbol can be
        // compared with it byte by byte.
        symbol.SaveXml(path);
        return path;
    }

    // The project as a user leaves it before turning to a symbol: a page, an object, undo history.
    void MakeProjectWork()
    {
        project.AddInstallationPage();
        // Pushed before the object is added, so that an undo which still reached this history
        // would change the project visibly.
        project.PushUndo(TREE_INSTALLATION);
        AddObject(40, kSocketAssembly);
        document.SetPathName(m_base / "flat.vop", false);
        // The modified flag is what makes the commands ask whether to save, and together with the
        // path it gives the tests something to see reset.
        document.SetModifiedFlag();
    }
};

// A kind of symbol with the page that opening it must produce. The grid step is expected for both
// directions and for the snap size.
struct KindCase {
    int nKind;
    CPoint origin;
    CSize size;
    int nGridStep;
};

class SymbolKindTest : public SymbolEditingTest, public ::testing::WithParamInterface<KindCase> {};

// Saving right after opening writes the symbol where it was read, whatever the kind moved it by.
TEST_P(SymbolKindTest, OpenThenSaveWritesTheSameCoordinates)
{
    const KindCase& kind = GetParam();
    const fs::path original = WriteSymbol("symbol.xml");
    // The kind is passed in and not read from the path, so the same file can be opened as each of
    // the three.
    ASSERT_TRUE(project.OpenSymbol(original.string(), kind.nKind));
    ASSERT_EQ(project.m_arrInstallationPages.size(), 1u);
    const CVoPaper& page = *project.GetInstallationPage(0);
    EXPECT_EQ(page.GetGridOrigin(), kind.origin);
    EXPECT_EQ(page.GetPageSize(), kind.size);
    EXPECT_EQ(page.GetGridStep(), CSize(kind.nGridStep, kind.nGridStep));
    EXPECT_EQ(page.GetSnapSize(), kind.nGridStep);
    EXPECT_EQ(page.GetGridFactor(), 4);
    EXPECT_TRUE(page.IsGridOn());

    const fs::path saved = m_base / "saved.xml";
    ASSERT_TRUE(project.SaveSymbol(saved.string()));
    // Equal bytes mean the save took off exactly the shift that opening put on. A shift left in
    // would change the lines' and the text's coordinates.
    EXPECT_EQ(ReadWholeFile(saved), ReadWholeFile(original));
    EXPECT_EQ(project.GetInstallationPage(0)->GetExtents(), page.GetExtents()) << "the page itself stays";
}

// For the first two kinds the origin is the middle of the page: 150000 by 100000 gives 75000,
// 50000. The third has its origin at 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SymbolKindTest,
    ::testing::Values(KindCase{CVoProject::kCircuitSymbol, CPoint(75000, 50000), CSize(150000, 100000), 2500},
                      KindCase{CVoProject::kInstallationSymbol, CPoint(750000, 500000), CSize(1500000, 1000000), 25000},
                      KindCase{CVoProject::kOtherSymbol, CPoint(0, 0), CSize(1500000, 1000000), 25000}));

TEST_F(SymbolEditingTest, TheFolderOfTheFileTellsItsKind)
{
    EXPECT_EQ(CVoProject::SymbolKindOfPath("/opt/p/data/Symbols/CircuitDiagrams/Q.xml"), CVoProject::kCircuitSymbol);
    // Backslashes and capital letters must be understood as well, as in paths written on Windows.
    EXPECT_EQ(CVoProject::SymbolKindOfPath("C:\\P\\SYMBOLS\\InstallationDrawings\\S.XML"),
              CVoProject::kInstallationSymbol);
    EXPECT_EQ(CVoProject::SymbolKindOfPath("/opt/p/data/Symbols/CabinetDrawings/F.xml"), CVoProject::kOtherSymbol);
    // The name alone does not count: here CircuitDiagrams is the file and not a folder above it,
    // so the kind is the other one.
    EXPECT_EQ(CVoProject::SymbolKindOfPath("/home/u/CircuitDiagrams.xml"), CVoProject::kOtherSymbol);
}

// A file that does not load leaves an empty project with its one viewpoint, and says why.
TEST_F(SymbolEditingTest, AFailedOpenLeavesOneViewpointAndNoPage)
{
    // An empty file, XML that breaks off before its closing tags, and text that is no XML must all
    // fail in the same way.
    for (const char* content : {"", "<DataCollection><Line>", "not xml at all"}) {
        SCOPED_TRACE(content);
        // Repeated for each content, because the failed open before it emptied the project and
        // there would be nothing left to clear.
        MakeProjectWork();
        const fs::path broken = m_base / "broken.xml";
        WriteText(broken, content);
        // A new recorder for each round starts its count at zero, so the check below means one
        // message per failed open.
        RecordingPrompt prompts;
        EXPECT_FALSE(project.OpenSymbol(broken.string(), CVoProject::kCircuitSymbol));
        EXPECT_TRUE(project.m_arrInstallationPages.empty());
        EXPECT_TRUE(project.m_mapInstallationObjects.empty());
        ASSERT_EQ(project.m_arrViewpoints.size(), 1u);
        EXPECT_EQ(project.m_arrViewpoints[0]->m_strName, LoadResString(IDS_DEFAULT_VIEWPOINT_NAME));
        EXPECT_EQ(prompts.Count(), 1u);
    }
}

TEST_F(SymbolEditingTest, ANewSymbolIsOneEmptyPageAroundItsOrigin)
{
    MakeProjectWork();
    project.NewSymbol();
    ASSERT_EQ(project.m_arrInstallationPages.size(), 1u);
    const CVoPaper& page = *project.GetInstallationPage(0);
    // The origin is the middle of the 1500 by 1000 mm page, which leaves room for negative
    // coordinates on both axes.
    EXPECT_EQ(page.GetGridOrigin(), CPoint(750 * UnitsPerMm, 500 * UnitsPerMm));
    EXPECT_EQ(page.GetPageSize(), CSize(1500 * UnitsPerMm, 1000 * UnitsPerMm));
    EXPECT_EQ(page.GetObjectCount(), 0u);
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
    EXPECT_EQ(project.m_arrViewpoints.size(), 1u);
    EXPECT_EQ(project.m_nCurrentInstallationPage, 0);
}

// A symbol written where the file cannot go is reported; the page stays where it is.
TEST_F(SymbolEditingTest, AFailedSaveIsReportedAndMovesNothing)
{
    ASSERT_TRUE(project.OpenSymbol(WriteSymbol("symbol.xml").string(), CVoProject::kInstallationSymbol));
    const CRect before = project.GetInstallationPage(0)->GetExtents();
    RecordingPrompt prompts;
    // The folders do not exist, so the file cannot be created. The extents checked below show that
    // the failure leaves no shift behind on the page.
    EXPECT_FALSE(project.SaveSymbol((m_base / "missing" / "folder" / "s.xml").string()));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_NE(prompts.Texts()[0].find("s.xml"), std::string::npos);
    EXPECT_EQ(project.GetInstallationPage(0)->GetExtents(), before);

    // Without a page there is no symbol to write. The save must fail with a second message and
    // leave no file.
    project.m_arrInstallationPages.clear();
    EXPECT_FALSE(project.SaveSymbol((m_base / "s.xml").string()));
    EXPECT_EQ(prompts.Count(), 2u);
    EXPECT_FALSE(fs::exists(m_base / "s.xml"));
}

// The symbol replaces the project only after the save question, as an untitled document whose
// undo history is gone, so that neither Save nor Undo reaches the project that was open.
TEST_F(SymbolEditingTest, TheCommandsAskFirstAndLeaveAnUntitledDocumentWithoutHistory)
{
    const fs::path symbol = WriteSymbol("symbol.xml");
    struct Step {
        const char* name;
        // A pointer to the command lets both commands run through the same sequence of questions
        // and checks.
        void (CVoDoc::*command)();
    };
    for (const Step& step : {Step{"new", &CVoDoc::OnNewXmlSymbol}, Step{"open", &CVoDoc::OnOpenXmlSymbol}}) {
        SCOPED_TRACE(step.name);
        // Needed in each round, since the first command has replaced the project by the time the
        // second is tried.
        MakeProjectWork();
        RecordingDocumentWindow window;
        RecordingPrompt prompts;
        // Answers are queued before the command is called, because it asks its question while it
        // runs.
        prompts.QueueAnswer(PromptAnswer::Cancel);
        (document.*step.command)();
        ASSERT_EQ(prompts.Count(), 1u) << "the save question";
        EXPECT_EQ(prompts.Entries()[0].buttons, PromptButtons::YesNoCancel);
        EXPECT_EQ(project.m_mapInstallationObjects.count(40), 1u) << "Cancel keeps the project";
        EXPECT_TRUE(document.IsModified());
        // After Cancel the command must stop before it gets to a file dialog.
        EXPECT_TRUE(window.dialogs.empty());

        prompts.QueueAnswer(PromptAnswer::No);
        window.QueueDialogAnswer(symbol);
        (document.*step.command)();
        EXPECT_TRUE(project.m_mapInstallationObjects.empty());
        ASSERT_EQ(project.m_arrInstallationPages.size(), 1u);
        EXPECT_TRUE(document.GetPathName().empty());
        EXPECT_EQ(document.GetTitle(), LoadResString(IDS_UNTITLED));
        EXPECT_FALSE(document.IsModified());
        EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
        // Counted before the undo and compared after it, since an opened symbol has objects on its
        // page and zero would be the wrong expectation there.
        const std::size_t objects = project.GetInstallationPage(0)->GetObjectCount();
        project.Undo(TREE_INSTALLATION);
        EXPECT_TRUE(project.m_mapInstallationObjects.empty()) << "Undo brings nothing back";
        EXPECT_EQ(project.GetInstallationPage(0)->GetObjectCount(), objects);
    }
}

TEST_F(SymbolEditingTest, SaveAsksForTheFileInTheSymbolsFolder)
{
    project.NewSymbol();
    RecordingDocumentWindow window;
    // The answer lies in the test's own folder, so the file is written there and not in the folder
    // the dialog proposes.
    window.QueueDialogAnswer(m_base / "new.xml");
    document.OnSaveXmlSymbol();
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_FALSE(window.dialogs[0].bOpen);
    EXPECT_EQ(window.dialogs[0].strDefaultExtension, "xml");
    // Just the last part of the folder is compared, which keeps the test independent of where the
    // program's data are.
    EXPECT_EQ(window.dialogs[0].initialFolder.filename(), "Symbols");
    EXPECT_TRUE(fs::exists(m_base / "new.xml"));
}

}  // namespace
