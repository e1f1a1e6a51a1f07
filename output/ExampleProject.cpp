#include "output/ExampleProject.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/CableRoutes.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/OptionLists.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "output/BundledPanels.h"
#include "platform/CairoDC.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr int kDayArea = 0;
constexpr int kNightArea = 1;

constexpr int kRoomLabelHeight = 180;  // mm

struct Room {
    int nPage;
    const char* pszName;
    int left, bottom, right, top;  // mm
    int labelX, labelY;            // mm, clear of the devices and cables
};

// The flat: the day area on the first page, the night area on the second, both above the title
// block.
constexpr Room kRooms[] = {
    {kDayArea, "Soggiorno", 1000, 3000, 7000, 9500, 4000, 8600},
    {kDayArea, "Ingresso", 7000, 3000, 11000, 5500, 8000, 5100},
    {kDayArea, "Cucina", 7000, 5500, 11000, 9500, 8500, 8600},
    {kNightArea, "Disimpegno", 1000, 3000, 11000, 4500, 6500, 3350},
    {kNightArea, "Camera", 1000, 4500, 5500, 9500, 3250, 8000},
    {kNightArea, "Cameretta", 5500, 4500, 8500, 9500, 7000, 7900},
    {kNightArea, "Bagno", 8500, 4500, 11000, 9500, 9750, 7900},
};

// The circuits of the panel, in the order of its outputs: the day area on the first residual-
// current breaker, the night area on the second.
constexpr const char* kCircuits[] = {"Luce zona giorno", "Prese soggiorno", "Prese cucina",    "Forno",
                                     "Lavastoviglie",    "Piano cottura",   "Luce zona notte", "Prese camere",
                                     "Prese bagno",      "Lavatrice",       "Scaldabagno",     "Climatizzatore"};

// A device of the plan, with a name of this table: below the panel on the output of the circuit
// (1 to 12), or fed from the device named as its source. A cable is drawn to its source when both stand on the same
// page: from the device along the bend points, then to the source.
struct Device {
    const char* pszName;
    const char* pszPartnumber;
    int nPage;
    int x, y;  // mm
    const char* pszSource;
    int nCircuit;
    std::vector<CPoint> bends;  // mm
};

const std::vector<Device>& Devices()
{
    static const std::vector<Device> devices = {
        // Day area: lights of the hall, the living room and the kitchen with their switches.
        {"E1", "CV-LP36", kDayArea, 9000, 4250, "", 1, {{9000, 3600}}},
        {"S1", "CV-IC1", kDayArea, 7400, 3400, "E1", 0, {{7400, 4250}}},
        {"E2", "CV-LP36", kDayArea, 4000, 6250, "E1", 0, {{4000, 4600}, {8600, 4600}, {8600, 4250}}},
        {"S2", "CV-IC1", kDayArea, 6700, 5000, "E2", 0, {{6700, 6250}}},
        {"E3", "CV-LP36", kDayArea, 9000, 7500, "E1", 0, {}},
        {"S3", "CV-IC1", kDayArea, 7400, 5900, "E3", 0, {{7400, 7500}}},
        {"X1", "CV-PS16", kDayArea, 6600, 3250, "", 2, {{6600, 3150}, {10000, 3150}}},
        {"X2", "CV-PS16", kDayArea, 3500, 3250, "X1", 0, {}},
        {"X3", "CV-PS16", kDayArea, 1250, 6000, "X2", 0, {{1250, 3250}}},
        {"X4", "CV-PS16", kDayArea, 3500, 9250, "X3", 0, {{1250, 9250}}},
        {"X5", "CV-PSD", kDayArea, 7600, 9250, "", 3, {{7250, 9250}, {7250, 5700}, {10250, 5700}, {10250, 3400}}},
        {"X6", "CV-PSD", kDayArea, 9400, 9250, "X5", 0, {}},
        {"X7", "CV-PSU", kDayArea, 10750, 8500, "", 4, {{10750, 3400}}},
        {"X8", "CV-PSU", kDayArea, 10750, 7500, "", 5, {{10600, 7500}, {10600, 3400}}},
        {"X9", "CV-PSU", kDayArea, 10750, 6500, "", 6, {{10450, 6500}, {10450, 3400}}},
        // Night area: the home runs come up from the panel through the corridor.
        {"E11", "CV-LP36", kNightArea, 3000, 3750, "", 7, {}},
        {"S11", "CV-IC1", kNightArea, 1250, 3750, "E11", 0, {}},
        {"E12", "CV-LP36", kNightArea, 3250, 7000, "E11", 0, {{3250, 3750}}},
        {"S12", "CV-IC1", kNightArea, 5250, 4750, "E12", 0, {{5250, 7000}}},
        {"E13", "CV-LP36", kNightArea, 7000, 7000, "E11", 0, {{7000, 3900}, {3000, 3900}}},
        {"S13", "CV-IC1", kNightArea, 6250, 4750, "E13", 0, {{6250, 7000}}},
        {"E14", "CV-LP24", kNightArea, 9750, 7000, "E11", 0, {{9750, 4050}, {3000, 4050}}},
        {"S14", "CV-IC1", kNightArea, 8750, 4750, "E14", 0, {{8750, 7000}}},
        {"X11", "CV-PS16", kNightArea, 1250, 6000, "", 8, {}},
        {"X12", "CV-PS16", kNightArea, 1250, 8500, "X11", 0, {}},
        {"X13", "CV-PS16", kNightArea, 5250, 8500, "X12", 0, {}},
        {"X14", "CV-PS16", kNightArea, 6250, 8500, "X13", 0, {}},
        {"X15", "CV-PS16", kNightArea, 8250, 6000, "X14", 0, {{8250, 8500}}},
        // The bathroom sockets, and the washing machine, the water heater and the air conditioner
        // each behind the two-pole switch that isolates it.
        {"X16", "CV-PSI", kNightArea, 10750, 6000, "", 9, {}},
        {"X20", "CV-PSI", kNightArea, 10750, 7250, "X16", 0, {}},
        {"S15", "CV-IB2", kNightArea, 10000, 8500, "", 10, {}},
        {"X17", "CV-PSU", kNightArea, 10750, 8500, "S15", 0, {}},
        {"S16", "CV-IB2", kNightArea, 9000, 8250, "", 11, {}},
        {"X18", "CV-PSU", kNightArea, 9000, 9250, "S16", 0, {}},
        {"S17", "CV-IB2", kNightArea, 4500, 9250, "", 12, {}},
        {"X19", "CV-PSU", kNightArea, 3250, 9250, "S17", 0, {}},
    };
    return devices;
}

// The appliances the dedicated sockets are planned for, in W; the other sockets keep the load their
// catalog part is planned for.
constexpr std::pair<const char*, const char*> kAppliances[] = {
    {"X7", "2500"},   // oven
    {"X8", "1900"},   // dishwasher
    {"X9", "3000"},   // two-zone hob
    {"X17", "2200"},  // washing machine
    {"X18", "1200"},  // water heater
    {"X19", "1100"},  // air conditioner
};

// Every circuit is cabled with three-core copper cable (line, neutral, earth) in conduit, of the
// section its breaker allows: 1.5 mm² up to 10 A, 2.5 mm² up to 16 A, 4 mm² up to 25 A, 6 mm² up
// to 32 A.
constexpr const char* kCableCode = "FG16OR16";
constexpr const char* kCableCores = "3";
struct CableSection {
    int nRatedCurrent;       // A
    const char* pszSection;  // mm²
};
constexpr CableSection kCableSections[] = {{10, "1.5"}, {16, "2.5"}, {25, "4"}, {32, "6"}};

// The smallest section for the rated current, empty above the table.
std::string SectionFor(int nRatedCurrent)
{
    for (const CableSection& size : kCableSections) {
        if (nRatedCurrent <= size.nRatedCurrent)
            return size.pszSection;
    }
    return {};
}

constexpr int kPanelX = 10000;
constexpr int kPanelY = 3400;

CPoint Mm(int x, int y) { return CPoint(x * UnitsPerMm, y * UnitsPerMm); }

CVoComponent* Object(CVoProject& project, int nID) { return project.GetObject(nID, TREE_INSTALLATION); }

// Places an object of the assembly on the page with its reference point at the point; its ID,
// -1 when it cannot be made.
int Place(CVoProject& project, int nAssemblyID, int nPage, CPoint point)
{
    project.m_nCurrentInstallationPage = nPage;
    const CVoNode* node = project.AddInstallationObject(nAssemblyID, -1);
    if (node == nullptr)
        return -1;
    const int id = node->GetID();
    CVoComponent* object = Object(project, id);
    project.ApplyComponentProperty(object, Key::Position, FormatPointMm(point.x, point.y), TREE_INSTALLATION);
    return id;
}

CPoint ReferenceOf(const CVoProject& project, int nPage, int nID)
{
    const CVoDataCollection* symbol = project.GetInstallationPage(nPage)->FindSymbolInstance(nID);
    return symbol != nullptr ? symbol->GetReferencePoint() : CPoint();
}

bool AddRooms(CVoProject& project)
{
    for (const Room& room : kRooms) {
        auto outline = std::make_unique<CVoDataCollection>();
        outline->AddData(CVoDataPolygon::CreateRectangle(room.left * UnitsPerMm, room.top * UnitsPerMm,
                                                         room.right * UnitsPerMm, room.bottom * UnitsPerMm, false,
                                                         RGB(0, 0, 0), RGB(255, 255, 255), 0));
        CVoPaper& page = *project.GetInstallationPage(room.nPage);
        if (!project.AddRoom(outline.get(), page))
            return false;
        outline.release();
        // The room's name as the plan shows it.
        auto label = std::make_unique<CVoDataCollection>();
        label->AddData(CVoDataText::CreateText(room.pszName, room.labelX * UnitsPerMm, room.labelY * UnitsPerMm,
                                               kRoomLabelHeight * UnitsPerMm, HALIGN_CENTER, VALIGN_MIDDLE));
        if (!project.AddGraphic(label.get(), page))
            return false;
        label.release();
    }
    return true;
}

// Each output carries the name of its circuit, which the circuit diagrams show below it and the
// cabinet drawings on the circuit's label; the device names are the program's own numbering.
void DescribeCircuits(CVoProject& project, const std::vector<CVoComponent*>& arrOutputs)
{
    for (std::size_t i = 0; i < arrOutputs.size() && i < std::size(kCircuits); ++i) {
        project.ApplyComponentProperty(arrOutputs[i], Key::Description, kCircuits[i], TREE_CIRCUIT);
        project.ApplyComponentProperty(arrOutputs[i], Key::OutputName, kCircuits[i], TREE_CIRCUIT);
    }
}

// What a tag box may run into on a plan, worst first: a cable, another symbol or its tags, a wall.
struct PlanObstacles {
    std::vector<std::pair<CPoint, CPoint>> cables;
    std::vector<std::pair<CPoint, CPoint>> walls;
    std::vector<std::pair<int, CRect>> symbols;  // ComponentID, body
    std::vector<std::pair<int, CRect>> tags;     // ComponentID, text box
};

std::vector<CRect> TagBoxes(const CVoDataCollection& symbol, CDeviceContext& dc)
{
    std::vector<CRect> boxes;
    for (const auto& data : symbol.GetData())
        if (data->GetDataID() == DATAID_TAG_TEXT && data->GetObjectType() == OBJECT_TEXT)
            boxes.push_back(static_cast<const CVoDataText&>(*data).GetTextBox(dc));
    return boxes;
}

void AddSegments(const CVoDataCollection& object, std::vector<std::pair<CPoint, CPoint>>& segments)
{
    std::vector<CPoint> points;
    for (const auto& data : object.GetData()) {
        if (data->GetObjectType() == OBJECT_LINE) {
            const auto& line = static_cast<const CVoDataLine&>(*data);
            segments.emplace_back(line.m_ptStart, line.m_ptEnd);
        }
    }
    if (object.GetKind() == KIND_ROOM) {
        object.GetPolygonPoints(points);
        for (std::size_t i = 0; i < points.size(); ++i)
            segments.emplace_back(points[i], points[(i + 1) % points.size()]);
    }
}

PlanObstacles ObstaclesOf(const CVoProject& project, const CVoPaper& page, CDeviceContext& dc)
{
    PlanObstacles obstacles;
    for (const auto& object : page.GetObjects()) {
        const CVoComponent* component = project.GetObject(object->GetComponentID(), TREE_INSTALLATION);
        if (object->GetKind() == KIND_ROOM) {
            AddSegments(*object, obstacles.walls);
        } else if (component != nullptr && component->GetDeviceType() == DEVTYPE_CABLE) {
            AddSegments(*object, obstacles.cables);
        } else if (component != nullptr && object->GetDataID() == DATAID_SYMBOL_INSTANCE) {
            obstacles.symbols.emplace_back(object->GetComponentID(), object->GetBodyRect());
            for (const CRect& box : TagBoxes(*object, dc))
                obstacles.tags.emplace_back(object->GetComponentID(), box);
        }
    }
    return obstacles;
}

int Crossings(const std::vector<std::pair<CPoint, CPoint>>& segments, const CRect& box)
{
    int count = 0;
    for (const auto& [from, to] : segments)
        count += SegmentMeetsRect(from, to, box) ? 1 : 0;
    return count;
}

int Overlaps(const std::vector<std::pair<int, CRect>>& rects, int nID, const CRect& box)
{
    int count = 0;
    for (const auto& [id, rect] : rects)
        count += id != nID && RectsMeet(rect, box) ? 1 : 0;
    return count;
}

struct TagPlace {
    std::size_t side;
    CPoint offset;  // mm
};

// The sides of the symbol first, then the same sides moved out by a step in a ring around it,
// nearer rings first.
std::vector<TagPlace> TagPlaces(std::size_t sides)
{
    constexpr int kStep = 250;  // mm
    constexpr int kRings = 2;
    std::vector<TagPlace> places;
    for (int ring = 0; ring <= kRings; ++ring)
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx)
                if (std::max(std::abs(dx), std::abs(dy)) == ring)
                    for (std::size_t side = 0; side < sides; ++side)
                        places.push_back({side, CPoint(dx * kStep, dy * kStep)});
    return places;
}

void ApplyTagPlace(CVoProject& project, CVoComponent* object, const CStringArray& sides, const TagPlace& place)
{
    project.ApplyComponentProperty(object, Key::PositionOfTags, sides[place.side], TREE_INSTALLATION);
    if (place.offset != CPoint())
        project.ApplyComponentProperty(object, Key::OffsetOfTags,
                                       FormatPointMm(place.offset.x * UnitsPerMm, place.offset.y * UnitsPerMm),
                                       TREE_INSTALLATION);
    project.RebuildPages(TREE_INSTALLATION);
}

// Each device's tags go where they cross the fewest cables, then touch the fewest other symbols
// and tags, then cross the fewest walls: of equal places the first of left, right, top and bottom
// beside the symbol, else the nearest one moved away from it.
void PlaceTags(CVoProject& project, const std::vector<std::pair<int, int>>& arrDevices)
{
    auto dc = CCairoDC::CreateImage(1, 1, 96, RGB(255, 255, 255));
    CStringArray sides;
    if (!dc || !SplitString(sides, LoadResString(IDS_TAG_POSITIONS), ';'))
        return;
    const std::vector<TagPlace> places = TagPlaces(sides.size());
    for (const auto& [id, nPage] : arrDevices) {
        CVoComponent* object = Object(project, id);
        const CVoPaper& page = *project.GetInstallationPage(nPage);
        TagPlace best = places.front();
        int bestScore = -1;
        for (const TagPlace& place : places) {
            ApplyTagPlace(project, object, sides, place);
            const PlanObstacles obstacles = ObstaclesOf(project, page, *dc);
            int score = 0;
            for (const CRect& box : TagBoxes(*page.FindSymbolInstance(id), *dc))
                score += 100 * Crossings(obstacles.cables, box) +
                         10 * (Overlaps(obstacles.symbols, id, box) + Overlaps(obstacles.tags, id, box)) +
                         Crossings(obstacles.walls, box);
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                best = place;
            }
            if (bestScore == 0)
                break;
        }
        ApplyTagPlace(project, object, sides, best);
    }
}

}  // namespace

bool BuildExampleProject(CVoProject& project)
{
    const int outputAssembly = CVoAssembly::FindGenericAssembly(DEVTYPE_OUTPUT, false);
    if (outputAssembly < 0 || project.m_arrInstallationPages.empty())
        return false;
    project.SetProperty("ProjectName", "Appartamento");
    // The firm that designs the flat's installation and the family it is for, as the front page,
    // the property page and the title blocks show them.
    const std::pair<const char*, const char*> parties[] = {
        {"ProjectNumber", "2027-031"},
        {"Revision", "A"},
        {"DesignerContact", "Ing. Paolo Ferraresi"},
        {"DesignerName", "Studio Tecnico Ferraresi"},
        {"DesignerStreet", "Via dei Mille 42"},
        {"DesignerCity", "Bologna"},
        {"DesignerPostalCode", "40121"},
        {"DesignerCountry", "Italia"},
        {"DesignerPhone", "+39 051 555 0142"},
        {"DesignerFax", "+39 051 555 0143"},
        {"DesignerEmail", "studio@ferraresi.example"},
        {"CustomerContact", "Giulia Marchetti"},
        {"CustomerName", "Famiglia Marchetti"},
        {"CustomerStreet", "Via Saragozza 118"},
        {"CustomerCity", "Bologna"},
        {"CustomerPostalCode", "40135"},
        {"CustomerCountry", "Italia"},
        {"CustomerPhone", "+39 051 555 0187"},
        {"CustomerFax", "+39 051 555 0188"},
        {"CustomerEmail", "giulia.marchetti@example.it"},
    };
    for (const auto& [key, value] : parties)
        project.SetProperty(key, value);
    project.SetProperty("GeneralSymbolScale", kBundledPlansSymbolScale);
    project.GetInstallationPage(kDayArea)->SetProperty("PageLabelID", "Zona giorno");
    project.AddInstallationPage()->SetProperty("PageLabelID", "Zona notte");
    if (!AddRooms(project))
        return false;

    project.m_nCurrentInstallationPage = kDayArea;
    const std::size_t objects = project.m_mapInstallationObjects.size();
    project.NewPanel();
    CVoPanel* panel = project.GetActivePanel();
    if (panel == nullptr || project.m_mapInstallationObjects.size() == objects)
        return false;
    int panelID = -1;
    for (const auto& [id, object] : project.m_mapInstallationObjects) {
        if (object->GetDeviceType() == DEVTYPE_PANEL)
            panelID = id;
    }
    CVoComponent* panelObject = Object(project, panelID);
    const CPoint panelAt = Mm(kPanelX, kPanelY);
    project.ApplyComponentProperty(panelObject, Key::Position, FormatPointMm(panelAt.x, panelAt.y), TREE_INSTALLATION);

    // Set once the panel has its own material, which is the example's choice of the maker's.
    project.SetProperty("GeneralPanelManufacturer", kBundledPanelManufacturer);
    CVoBundledPanelBuilder builder(*panel, outputAssembly);
    if (!builder.PrepareResidentialCabinets())
        return false;
    builder.BuildResidentialPanel();
    std::vector<CVoComponent*> outputs;
    panel->CollectOutputs(outputs);
    if (outputs.size() != std::size(kCircuits))
        return false;
    DescribeCircuits(project, outputs);
    // The refresh every change ends with numbers the new outputs, which the devices are linked by.
    project.RebuildPages(TREE_PROJECT);

    // The section of each circuit, from the rating of the breaker that protects it.
    std::vector<std::string> sections;
    for (const CVoComponent* output : outputs) {
        const CVoNode* node = panel->FindCircuitNode(panel->GetComponentId(output));
        const CVoComponent* breaker = node != nullptr ? panel->FindProtectiveDevice(*node) : nullptr;
        const std::string section = breaker != nullptr ? SectionFor(breaker->GetRatedCurrent()) : std::string();
        if (section.empty())
            return false;
        sections.push_back(section);
    }

    std::map<std::string, int> placed;
    std::vector<std::pair<int, int>> tagged{{panelID, kDayArea}};  // ID, page
    std::map<std::string, int> pages;
    std::map<std::string, int> circuits;
    for (const Device& device : Devices()) {
        const int assembly = CVoBundledPanelBuilder::RegisterCatalogAssembly(device.pszPartnumber);
        const int id = assembly >= 0 ? Place(project, assembly, device.nPage, Mm(device.x, device.y)) : -1;
        if (id < 0)
            return false;
        placed[device.pszName] = id;
        tagged.emplace_back(id, device.nPage);
        pages[device.pszName] = device.nPage;
        const bool fromPanel = device.nCircuit > 0;
        const int circuit = fromPanel ? device.nCircuit : circuits.at(device.pszSource);
        circuits[device.pszName] = circuit;
        for (const auto& [name, power] : kAppliances) {
            if (std::string(name) == device.pszName)
                project.ApplyComponentProperty(Object(project, id), Key::Power, power, TREE_INSTALLATION);
        }
        const int source = fromPanel ? panelID : placed.at(device.pszSource);
        const int sourcePage = fromPanel ? kDayArea : pages.at(device.pszSource);
        project.MoveInstallationNodes(project.m_nodeInstallationTree.FindNode(source), {id}, TREE_INSTALLATION);
        if (fromPanel)
            project.ApplyComponentProperty(Object(project, id), Key::OutputName,
                                           outputs[static_cast<std::size_t>(device.nCircuit - 1)]->GetDeviceName(),
                                           TREE_INSTALLATION);
        if (sourcePage != device.nPage)
            continue;
        std::vector<CPoint> route{ReferenceOf(project, device.nPage, id)};
        for (const CPoint& bend : device.bends)
            route.push_back(Mm(bend.x, bend.y));
        route.push_back(ReferenceOf(project, device.nPage, source));
        auto drawing = MakeCableRoute(route);
        const int cableID = project.GetFreeObjectId();
        if (!project.AddCable(drawing.get(), *project.GetInstallationPage(device.nPage), source, id))
            return false;
        drawing.release();
        CVoComponent* cable = Object(project, cableID);
        if (cable == nullptr || cable->GetDeviceType() != DEVTYPE_CABLE)
            return false;
        // An installation cable, of the code of the catalog's cables.
        const CStringArray& types = ComponentOptionList[OPTIONS_CABLE_TYPE];
        if (types.empty())
            return false;
        project.ApplyComponentProperty(cable, Key::CableType, types.front(), TREE_INSTALLATION);
        project.ApplyComponentProperty(cable, Key::CableCode, kCableCode, TREE_INSTALLATION);
        project.ApplyComponentProperty(cable, Key::NumberOfCores, kCableCores, TREE_INSTALLATION);
        project.ApplyComponentProperty(cable, Key::SizeOfCores, sections[static_cast<std::size_t>(circuit - 1)],
                                       TREE_INSTALLATION);
        // A section the cable had already leaves its group as it was made, before its type; opening
        // the file groups every object anew, so group it here as opening will.
        cable->UpdateGroupedAssembly();
    }
    PlaceTags(project, tagged);
    project.m_nCurrentInstallationPage = kDayArea;
    project.m_nSelectedInstallationId = ID_NONE;
    // The title blocks as opening the file makes them, so that a first save writes the same bytes.
    for (auto& page : project.m_arrInstallationPages)
        RebuildTitleBlock(*page, TITLEBLOCK_PLAIN, CircuitRowCount);
    project.RebuildPages(TREE_PROJECT);
    return true;
}
