/*
 * Draws an installation plan on an A3 sheet and compares the rendered picture with a stored golden
 * image. The helpers turn positions in millimetres into drawing objects, and the test puts these
 * on a sheet while it adds components with the same IDs to a project. The order of steps matters:
 * the title block, the rooms and the devices come first, then the tags are made from the
 * viewpoint's formulas, and the texts are resolved just before rendering. Two global folders are
 * redirected for the length of a test, so title blocks and logo come from known places.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/ModelClasses.h"
#include "model/SymbolInstances.h"
#include "model/Viewpoint.h"
#include "support/FirmLogo.h"
#include "support/GoldenImage.h"
#include "support/ProjectComponents.h"
#include "support/RenderSheet.h"
#include "support/ScopedOverride.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// Positions, radii and tag sizes are written in millimetres and multiplied by this. Pen widths
// such as 350 and 700 are passed on unscaled.
constexpr int kMm = UnitsPerMm;

// The multiplication happens in double and the cast comes last, so fractions such as 1.5 or 2.6 mm
// survive. Casting first would cut them to whole millimetres.
std::unique_ptr<CVoDataLine> Line(double x1, double y1, double x2, double y2, int nWidth)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(static_cast<int>(x1 * kMm), static_cast<int>(y1 * kMm));
    line->SetEnd(static_cast<int>(x2 * kMm), static_cast<int>(y2 * kMm));
    line->SetPenWidth(nWidth);
    return line;
}

// The default angles give a full circle; the socket passes 0 and 180 for half of one.
std::unique_ptr<CVoDataEllipse> Circle(double x, double y, double r, double dStart = 0.0, double dEnd = 360.0)
{
    auto circle = std::make_unique<CVoDataEllipse>();
    circle->m_ptReference = CPoint(static_cast<int>(x * kMm), static_cast<int>(y * kMm));
    circle->m_nRadiusX = static_cast<int>(r * kMm);
    circle->m_nRadiusY = circle->m_nRadiusX;
    circle->m_dStartAngle = dStart;
    circle->m_dEndAngle = dEnd;
    circle->SetPenWidth(350);
    return circle;
}

enum class Symbol { Socket, Light, Switch, Panel };

// The plan symbols of an installation drawing, about 6 mm across, around (x, y) in mm.
std::unique_ptr<CVoDataCollection> MakeInstance(std::uint16_t nComponentID, Symbol symbol, double x, double y)
{
    auto object = std::make_unique<CVoDataCollection>();
    object->SetDataID(DATAID_SYMBOL_INSTANCE);
    object->SetComponentID(nComponentID);
    // The reference point is the symbol's centre, but the parts added below carry sheet
    // coordinates of their own, computed from the same x and y. They are not relative to this
    // point.
    object->SetReferencePoint(CPoint(static_cast<int>(x * kMm), static_cast<int>(y * kMm)));
    CVoDataCollection& o = *object;
    switch (symbol) {
    case Symbol::Socket:
        o.AddData(Circle(x, y, 3, 0, 180));
        o.AddData(Line(x - 3, y, x + 3, y, 350));
        o.AddData(Line(x, y, x, y - 3, 350));
        // At 1.5 mm from the centre a circle of radius 3 is sqrt(9 - 2.25) = 2.6 mm high, so the
        // two prongs start on the arc.
        o.AddData(Line(x - 1.5, y + 2.6, x - 1.5, y + 4.5, 350));
        o.AddData(Line(x + 1.5, y + 2.6, x + 1.5, y + 4.5, 350));
        break;
    case Symbol::Light:
        o.AddData(Circle(x, y, 3));
        // The cross ends on the circle: 3 / sqrt(2) is about 2.1.
        o.AddData(Line(x - 2.1, y - 2.1, x + 2.1, y + 2.1, 350));
        o.AddData(Line(x - 2.1, y + 2.1, x + 2.1, y - 2.1, 350));
        break;
    // The braces give dot a scope of its own; without them the jump to the next case label would
    // cross its initialisation and not compile.
    case Symbol::Switch: {
        auto dot = Circle(x, y, 1.2);
        dot->SetFilled(true);
        dot->SetBrushColor(RGB(0, 0, 0));
        o.AddData(std::move(dot));
        o.AddData(Line(x, y, x + 3.5, y + 3.5, 350));
        o.AddData(Line(x + 3.5, y + 3.5, x + 4.7, y + 2.3, 350));
        break;
    }
    case Symbol::Panel:
        // Corners go in as left, top, right, bottom, with the larger y as the top. The panel at
        // (370, 70) spans 364, 73, 376, 67 in mm.
        o.AddData(CVoDataPolygon::CreateRectangle(static_cast<int>((x - 6) * kMm), static_cast<int>((y + 3) * kMm),
                                                  static_cast<int>((x + 6) * kMm), static_cast<int>((y - 3) * kMm),
                                                  true, RGB(0, 0, 0), RGB(96, 96, 96), 350));
        break;
    }
    return object;
}

// The parameters run left, bottom, right, top, while the rectangle takes the top before the
// bottom, so t and b change places in the call.
std::unique_ptr<CVoDataCollection> MakeRoom(std::uint16_t nComponentID, double l, double b, double r, double t)
{
    auto object = std::make_unique<CVoDataCollection>();
    object->SetDataID(DATAID_SYMBOL_INSTANCE);
    object->SetKind(KIND_ROOM);
    object->SetComponentID(nComponentID);
    object->AddData(CVoDataPolygon::CreateRectangle(static_cast<int>(l * kMm), static_cast<int>(t * kMm),
                                                    static_cast<int>(r * kMm), static_cast<int>(b * kMm), false,
                                                    RGB(0, 0, 0), RGB(0, 0, 0), 700));
    return object;
}

struct CatalogPart {
    const char* pszDescription;
    // Null for a part without a power; the test then sets no Power property at all.
    const char* pszPower;
};

CatalogPart PartOf(Symbol symbol)
{
    switch (symbol) {
    case Symbol::Socket:
        return {"Presa 10/16 A", "2000"};
    case Symbol::Light:
        return {"Punto luce", "100"};
    case Symbol::Switch:
        return {"Interruttore", nullptr};
    case Symbol::Panel:
        break;
    }
    return {"Quadro di appartamento", nullptr};
}

class InstallationPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        // Each test's own folder: the tests run side by side, and each writes the logo anew.
        m_folder = FreshTestFolder("installation-page");
        // The overrides sit in optionals because the test's folder is known only here. The fixture
        // object lives for one test, so they are destroyed with it.
        m_applicationFolder.emplace(ApplicationFolder, (fs::path(PLANTORA_FIXTURES) / "titleblocks" / "app").string());
        m_metaFileFolder.emplace(CVoDataMetaFile::MetaFileFolder, m_folder.string());
        // If the logo can't be written, this ends SetUp and the test body is not run.
        ASSERT_TRUE(WriteFirmLogo((m_folder / "Logo.emf").string()));
        // Cleared once the folders are switched, and again in TearDown, so that no templates carry
        // over between tests.
        ClearTitleBlockTemplates();
    }

    void TearDown() override { ClearTitleBlockTemplates(); }

    fs::path m_folder;
    std::optional<ScopedOverride<std::string>> m_applicationFolder;
    std::optional<ScopedOverride<std::string>> m_metaFileFolder;
};

// The ground floor of a flat on A3: five rooms, the flat's panel, sockets, lights and switches,
// all tagged from their components, assemblies and catalog parts, and the firm's title block.
TEST_F(InstallationPageTest, A3InstallationPageWithTitleBlockAndTagsMatchesItsGoldenImage)
{
    ProjectComponents project;
    project.properties = {
        {"GeneralTitleBlockFile", "Installation"},
        {"ProjectName", "Appartamento Rossi - via Roma 12"},
        {"CustomerName", "Mario Rossi"},
        {"DesignerContact", "p.i. Luca Bianchi"},
        {"Date", "12/03/2024"},
        {"Revision", "B"},
    };

    CVoPaper sheet;
    sheet.SetPageSize(420 * kMm, 297 * kMm);
    sheet.SetProperty("PageLabelID", "Piano terra");
    sheet.SetProperty("PageDescriptionID", "Prese e illuminazione");
    sheet.SetProperty("PageID", "2");
    sheet.SetProperty("NumberOfPagesID", "5");
    // The frame keeps its proportions: the page becomes 420 x 298.9 mm.
    RebuildTitleBlock(sheet, TITLEBLOCK_PLAIN, CircuitRowCount);

    struct Room {
        std::uint16_t nID;
        const char* pszName;
        double l, b, r, t;
    };
    // Neighbouring rooms share their walls: the first ends at x = 185, where the next two begin.
    // IDs 1 to 5 stay clear of the devices, which start at 10 in the same project.
    const Room rooms[] = {
        {1, "Soggiorno", 25, 60, 185, 275}, {2, "Cucina", 185, 165, 305, 275},  {3, "Camera", 185, 60, 305, 165},
        {4, "Bagno", 305, 175, 395, 275},   {5, "Ingresso", 305, 60, 395, 175},
    };
    for (const Room& room : rooms) {
        // A room's tags hang from the lower left corner of a 20 mm square around its centre; the
        // offset brings the name back to the centre.
        project.Add(room.nID, DEVTYPE_ROOM, {}, {{"RoomName", room.pszName}, {"PositionOfTags", "3"}})
            .SetProperty("OffsetOfTags", "10.00mm,12.50mm");
        sheet.AddObject(MakeRoom(room.nID, room.l, room.b, room.r, room.t));
    }

    struct Device {
        std::uint16_t nID;
        Symbol symbol;
        DeviceType nDeviceType;
        double x, y;
        const char* pszName;
        const char* pszPosition;
    };
    const Device devices[] = {
        {10, Symbol::Panel, DEVTYPE_PANEL, 370, 70, "QE", "0"},
        {11, Symbol::Socket, DEVTYPE_CONSUMER, 40, 75, "X1", "1"},
        {12, Symbol::Socket, DEVTYPE_CONSUMER, 170, 75, "X2", "0"},
        {13, Symbol::Light, DEVTYPE_CONSUMER, 105, 215, "E1", "1"},
        {14, Symbol::Switch, DEVTYPE_CONSUMER, 175, 255, "S1", "0"},
        {15, Symbol::Socket, DEVTYPE_CONSUMER, 200, 255, "X3", "1"},
        {16, Symbol::Socket, DEVTYPE_CONSUMER, 290, 180, "X4", "0"},
        {17, Symbol::Light, DEVTYPE_CONSUMER, 245, 245, "E2", "1"},
        {18, Symbol::Socket, DEVTYPE_CONSUMER, 200, 75, "X5", "1"},
        {19, Symbol::Light, DEVTYPE_CONSUMER, 245, 140, "E3", "1"},
        {20, Symbol::Light, DEVTYPE_CONSUMER, 350, 250, "E4", "1"},
        {21, Symbol::Switch, DEVTYPE_CONSUMER, 315, 100, "S2", "1"},
    };
    for (const Device& device : devices) {
        const CatalogPart part = PartOf(device.symbol);
        project.Add(device.nID, device.nDeviceType, {{"Description", part.pszDescription}},
                    {{"DeviceName", device.pszName}, {"PositionOfTags", device.pszPosition}});
        // The assembly's power overrides the catalog part's; without a power the tag line ends
        // before it.
        if (part.pszPower != nullptr) {
            // Parts are keyed by "P" and the ID, so device 11 has part P11, while assemblies are
            // keyed by the number. The part's 1 must not reach the picture: a socket has to show
            // 2000 W.
            project.parts.at("P" + std::to_string(device.nID))->SetProperty("Power", "1");
            project.assemblies.at(device.nID)->SetProperty("Power", part.pszPower);
        }
        sheet.AddObject(MakeInstance(device.nID, device.symbol, device.x, device.y));
    }

    CVoViewpoint viewpoint;
    // Names in brackets stand for properties, so socket X1 is tagged "X1" and "Presa 10/16 A 2000
    // W".
    viewpoint.m_arrConsumerFormulas = {"[DeviceName]", "[Description] [Power] W"};
    viewpoint.m_nConsumerTagSize = 3 * kMm;
    viewpoint.m_arrRoomFormulas = {"[RoomName]"};
    viewpoint.m_nRoomTagSize = 5 * kMm;
    // Needs the symbols on the sheet and their components in the map, so it follows both loops.
    UpdateSymbolInstances(sheet, project.components, &viewpoint);

    // The stack holds a pointer to the project's properties, not a copy, so the project must
    // outlive it.
    PropertyMapArray stack{&project.properties};
    ResolveTexts(sheet, stack, project.components, false);

    // 1400 x 1000 is close to the page's own proportions, 420 / 298.9 = 1.405.
    ExpectMatchesGolden(render_sheet::RenderImage(sheet, 1400, 1000), "page-a3-installation", "model");
}

}  // namespace
