#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/RecordingDC.h"
#include "support/CabinetPanels.h"
#include "support/ProjectFixture.h"
#include "support/ScopedOverride.h"

namespace {

constexpr std::uint16_t kCabinet = 20;
constexpr std::uint16_t kBreaker = 21;

// A project whose active panel holds one cabinet with a breaker loose beside it.
class ProjectCabinetPagesTest : public ProjectFixture {
protected:
    ProjectCabinetPagesTest()
    {
        Kind(kCabinet, DEVTYPE_CABINET, {{"Width", "600"}, {"Height", "1000"}, {"InnerWidth", "420"}});
        Kind(kBreaker, DEVTYPE_CIRCUIT_BREAKER,
             {{"NumberOfPoles", "1P"}, {"Width", "17.5"}, {"Height", "85"}, {"InnerHeight", "45"}});
        panel = project.CreatePanelData();
        panel->AddComponent(kCabinet, TREE_CABINET);
        panel->AddComponent(kBreaker, TREE_CABINET);
        ForgetFrontViews();
    }
    ~ProjectCabinetPagesTest() override { ForgetFrontViews(); }

    ScopedOverride<bool> m_offline{OfflineMode, false};
    CVoPanel* panel = nullptr;
};

TEST_F(ProjectCabinetPagesTest, RegeneratingAPanelsCabinetPagesNumbersThem)
{
    project.RegeneratePanelCabinetPages(0);
    ASSERT_EQ(panel->GetCabinetPages().size(), 6u);
    EXPECT_EQ(panel->GetPage(3, TREE_CABINET)->GetProperty("PageID"), "4");
    EXPECT_EQ(panel->GetPage(3, TREE_CABINET)->GetProperty("NumberOfPagesID"), "5");
}

// What the title blocks of the printed cabinet pages say: each is "x of N", N the number of pages
// printed, x its place among them; the wiring model, which is never printed, is not counted.
TEST_F(ProjectCabinetPagesTest, ThePrintedCabinetPagesCountThemselves)
{
    project.RegeneratePanelCabinetPages(0);
    CRecordingDC dc(CSize(2970, 2100), 254, true);
    panel->PrintDocuments(dc, CRect(0, 0, 2970, 2100), {{"PrintPanelCircuitDiagrams", "Disattivo"}});
    std::vector<std::vector<std::string>> pages;
    for (const CDcCall& call : dc.Calls()) {
        if (call.name == "StartPage")
            pages.emplace_back();
        if (call.name == "TextOut" && call.text.starts_with("Pagina") && !pages.empty())
            pages.back().push_back(call.text);
    }
    ASSERT_EQ(pages.size(), 5u);
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], std::vector<std::string>{"Pagina: " + std::to_string(i + 1) + " di 5 Pagine"}) << i;
}

TEST_F(ProjectCabinetPagesTest, AnIndexOutsideThePanelsChangesNothing)
{
    project.RegeneratePanelCabinetPages(1);
    project.RegeneratePanelCabinetPages(-1);
    EXPECT_TRUE(panel->GetCabinetPages().empty());
}

TEST_F(ProjectCabinetPagesTest, SwitchingOffLineRedrawsTheActivePanelsPagesAndIsKept)
{
    project.SetOfflineMode(true);
    EXPECT_TRUE(GetOfflineMode());
    ASSERT_EQ(panel->GetCabinetPages().size(), 6u);
    // Off-line nothing is cached; back on line the views are cached again.
    EXPECT_FALSE(SymbolMap.contains("Zoduv-P21"));
    project.SetOfflineMode(false);
    EXPECT_FALSE(GetOfflineMode());
    EXPECT_TRUE(SymbolMap.contains("Zoduv-P21"));
}

// The wiring model is always drawn off line, and the user's setting comes back after it.
TEST_F(ProjectCabinetPagesTest, TheWiringModelLeavesTheUsersSettingAsItWas)
{
    project.RegeneratePanelCabinetPages(0);
    EXPECT_FALSE(GetOfflineMode());
    OfflineMode = true;
    project.RegeneratePanelCabinetPages(0);
    EXPECT_TRUE(GetOfflineMode());
}

TEST_F(ProjectCabinetPagesTest, HitTestingACabinetGivesItsDrawingAndIdOnTheStructurePage)
{
    int id = -1;
    EXPECT_EQ(project.HitTestCabinet(CPoint(0, 0), id), nullptr);
    project.RegeneratePanelCabinetPages(0);
    const CVoDataCollection* drawing = panel->FindSymbolInstance(0, TREE_CABINET, 0);
    ASSERT_NE(drawing, nullptr);
    const CRect box = drawing->GetBoundingRect();
    EXPECT_EQ(project.HitTestCabinet(box.CenterPoint(), id), drawing);
    EXPECT_EQ(id, 0);
}

// The Select tool on the front-plates page: a click in the window, turned into page units by the
// page's own mapping, finds the cabinet drawn under it.
TEST_F(ProjectCabinetPagesTest, AClickOnTheFrontPlatesPageFindsTheCabinetUnderIt)
{
    const int second = panel->GetFreeComponentId();
    panel->AddComponent(kCabinet, TREE_CABINET);
    project.RegeneratePanelCabinetPages(0);
    const CRect client(0, 0, 1200, 800);
    CVoPaper& page = *panel->GetPage(3, TREE_CABINET);
    CRecordingDC dc;
    page.ZoomToPage(dc, client);
    project.PreparePageDC(dc, client, 3, TREE_CABINET);

    const auto hit = [&](CPoint device) {
        int id = -1;
        project.HitTestCabinet(dc.DPtoLP(device), id);
        return id;
    };
    for (const int cabinet : {0, second}) {
        const CVoDataCollection* drawing = panel->FindSymbolInstance(3, TREE_CABINET, cabinet);
        ASSERT_NE(drawing, nullptr) << cabinet;
        CRect box = drawing->GetBoundingRect();
        box.NormalizeRect();
        const CPoint centre = dc.LPtoDP(box.CenterPoint());
        ASSERT_TRUE(client.PtInRect(centre)) << cabinet;
        EXPECT_EQ(hit(centre), cabinet);
        // A few pixels inside its lower-left corner still hit it, a few outside do not.
        const CPoint corner = dc.LPtoDP(CPoint(box.left, box.top));
        EXPECT_EQ(hit(corner + CPoint(3, -3)), cabinet);
        EXPECT_NE(hit(corner + CPoint(-3, 3)), cabinet);
    }
    EXPECT_EQ(hit(CPoint(2, 2)), -1);
}

TEST_F(ProjectCabinetPagesTest, DeletingAllPagesEmptiesTheThreePageArrays)
{
    project.RegeneratePanelCabinetPages(0);
    panel->AddCircuitPage();
    panel->GetDocumentPages().push_back(std::make_unique<CVoPaper>());
    panel->DeleteAllPages();
    EXPECT_TRUE(panel->GetCabinetPages().empty());
    EXPECT_TRUE(panel->GetCircuitPages().empty());
    EXPECT_TRUE(panel->GetDocumentPages().empty());
    int id = -1;
    EXPECT_EQ(project.HitTestCabinet(CPoint(0, 0), id), nullptr);
}

}  // namespace
