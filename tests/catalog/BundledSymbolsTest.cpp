#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalog/CatalogTestSupport.h"
#include "catalog/PartsCatalog.h"
#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/DeviceTables.h"
#include "model/ModelClasses.h"
#include "model/ProgramData.h"
#include "model/SldPropertySwitch.h"
#include "model/SldSymbolDevice.h"
#include "model/SldSymbolElement.h"
#include "model/SldSymbolRules.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "support/DataOfKind.h"
#include "support/EmptySymbols.h"
#include "support/GoldenImage.h"
#include "support/PublishedProjectMaps.h"
#include "support/RecordingPrompt.h"
#include "support/RenderSheet.h"
#include "support/ScopedOverride.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMm = UnitsPerMm;
constexpr int kCell = 50 * kMm;  // a circuit-diagram cell
constexpr int kPixelsPerMm = 4;

fs::path SymbolFolder(const std::string& name) { return fs::path(PLANTORA_DATA) / "Symbols" / name; }

std::string Stem(const fs::path& file) { return file.stem().string(); }

// The symbols of a bundled folder by file name, each read as the library rebuild reads it; a
// message while reading fails the test.
std::map<std::string, std::unique_ptr<CVoDataCollection>> LoadFolder(const std::string& name)
{
    std::map<std::string, std::unique_ptr<CVoDataCollection>> symbols;
    for (const fs::path& file : ListXmlFiles(SymbolFolder(name))) {
        RecordingPrompt prompts;
        auto symbol = std::make_unique<CVoDataCollection>();
        EXPECT_TRUE(symbol->LoadXml(file)) << file;
        EXPECT_TRUE(prompts.Empty()) << file << ": " << prompts.Texts().front();
        EXPECT_FALSE(symbol->GetData().empty()) << file;
        symbols[Stem(file)] = std::move(symbol);
    }
    return symbols;
}

std::unique_ptr<CVoDataLine> Line(int x1, int y1, int x2, int y2, COLORREF colour, int style = PS_SOLID)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    line->SetPenColor(colour);
    line->SetPenStyle(style);
    return line;
}

void AddFrame(CVoDataCollection& sheet, int left, int bottom, int width, int height, COLORREF colour, int style)
{
    sheet.AddData(Line(left, bottom, left + width, bottom, colour, style));
    sheet.AddData(Line(left + width, bottom, left + width, bottom + height, colour, style));
    sheet.AddData(Line(left + width, bottom + height, left, bottom + height, colour, style));
    sheet.AddData(Line(left, bottom + height, left, bottom, colour, style));
}

// A contact sheet: the symbols in a grid of labelled cells, each symbol's insertion point at the
// centre of its cell. Symbols larger than the cell are drawn to a scale that the label tells.
class ContactSheet {
public:
    ContactSheet(int columns, int count, int cellWidth, int cellHeight)
        : m_columns(columns), m_cellWidth(cellWidth), m_cellHeight(cellHeight)
    {
        const int rows = (count + columns - 1) / columns;
        m_width = columns * cellWidth + 2 * kMargin;
        m_height = rows * (cellHeight + kLabel) + 2 * kMargin;
        m_sheet.SetPageSize(m_width, m_height);
    }

    void Add(const std::string& name, const CVoDataCollection& symbol, bool bFit)
    {
        const int column = m_index % m_columns;
        const int row = m_index / m_columns;
        ++m_index;
        const int left = kMargin + column * m_cellWidth;
        const int bottom = m_height - kMargin - (row + 1) * (m_cellHeight + kLabel) + kLabel;
        const CPoint centre(left + m_cellWidth / 2, bottom + m_cellHeight / 2);

        std::unique_ptr<CVoDataCollection> copy = symbol.Clone();
        std::string label = name;
        CPoint origin = centre;
        if (bFit) {
            // Drawn to a scale when larger than the cell, and centred in it whatever its
            // insertion point.
            CRect r = copy->GetBoundingRect();
            const int extent = std::max(r.Width(), std::abs(r.Height()));
            const int room = std::min(m_cellWidth, m_cellHeight) - 6 * kMm;
            if (extent > room) {
                const int denominator = static_cast<int>(std::ceil(static_cast<double>(extent) / room));
                copy->Scale(1.0f / static_cast<float>(denominator));
                label += Format(" 1:%ld", denominator);
                r = copy->GetBoundingRect();
            }
            origin = CPoint(centre.x - (r.left + r.right) / 2, centre.y - (r.top + r.bottom) / 2);
        }
        copy->Offset(origin.x, origin.y);
        copy->SetReferencePoint(origin);
        m_sheet.AddObject(std::move(copy));

        // The cell, and a red cross on the symbol's insertion point.
        AddFrame(m_sheet, left, bottom, m_cellWidth, m_cellHeight, RGB(170, 170, 170), PS_DOT);
        m_sheet.AddData(Line(origin.x - kMm, origin.y, origin.x + kMm, origin.y, RGB(220, 0, 0)));
        m_sheet.AddData(Line(origin.x, origin.y - kMm, origin.x, origin.y + kMm, RGB(220, 0, 0)));
        m_sheet.AddData(
            CVoDataText::CreateText(label, centre.x, bottom - kLabel / 2, 2500, HALIGN_CENTER, VALIGN_MIDDLE));
    }

    CRgbaImage Render()
    {
        return render_sheet::RenderImage(m_sheet, m_width / kMm * kPixelsPerMm, m_height / kMm * kPixelsPerMm);
    }

private:
    static constexpr int kMargin = 5 * kMm;
    static constexpr int kLabel = 6 * kMm;

    CVoPaper m_sheet;
    int m_columns;
    int m_cellWidth;
    int m_cellHeight;
    int m_width = 0;
    int m_height = 0;
    int m_index = 0;
};

bool IsPoleSymbol(const std::string& name) { return name.rfind("S00002-", 0) == 0; }
bool IsCrossReference(const std::string& name) { return name.rfind("Ref", 0) == 0; }

// Whether a line of the symbol ends at the point.
bool HasLineEndAt(const CVoDataCollection& symbol, CPoint point)
{
    for (const auto& data : symbol.GetData()) {
        if (const auto* line = dynamic_cast<const CVoDataLine*>(data.get())) {
            if (line->m_ptStart == point || line->m_ptEnd == point)
                return true;
        }
    }
    return false;
}

std::vector<std::string> Formulas(const CVoDataCollection& symbol)
{
    std::vector<std::string> formulas;
    for (const CVoDataText* text : DataOfKind<CVoDataText>(symbol))
        formulas.push_back(text->GetFormula());
    return formulas;
}

class BundledSymbolsTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        RegisterModelClasses();
    }

    ScopedEmptySymbols m_symbols;

    // The library as a rebuild makes it: every symbol under its lower-case name, and the rules.
    void LoadLibrary()
    {
        for (const char* folder : {"CircuitDiagrams", "InstallationDrawings", "CabinetDrawings"}) {
            for (auto& [name, symbol] : LoadFolder(folder))
                SymbolMap[MakeLower(name)] = std::move(symbol);
        }
        RecordingPrompt prompts;
        ASSERT_TRUE(SymbolRules.LoadXml(fs::path(PLANTORA_DATA) / "Settings" / "SymbolRules.xml"));
        ASSERT_TRUE(prompts.Empty()) << prompts.Texts().front();
    }
};

TEST_F(BundledSymbolsTest, CircuitSymbolsSpanTheCellFromLineToLine)
{
    const auto symbols = LoadFolder("CircuitDiagrams");
    ASSERT_FALSE(symbols.empty());
    // Drawn beside the conductor, not on it: the decoration and the auxiliary contact.
    const std::set<std::string> beside = {"cd-differenziale", "S00108-4", "A01", "cd-contatto-aux"};
    // The outgoing circuit's line is the generator's own, drawn from its feeding device down: the
    // symbol only meets it at the bottom of the cell.
    const std::string outgoing = "cd-uscita";
    for (const auto& [name, symbol] : symbols) {
        // The bounding rectangle is one unit larger than the drawing.
        CRect r = symbol->GetBoundingRect();
        r.InflateRect(-1, -1);
        if (!IsCrossReference(name)) {
            // Inside the cell, so that neighbouring columns never overlap.
            EXPECT_GE(r.left, -kCell / 2) << name;
            EXPECT_LE(r.right, kCell / 2) << name;
            EXPECT_GE(std::min(r.top, r.bottom), -kCell / 2) << name;
            EXPECT_LE(std::max(r.top, r.bottom), kCell / 2) << name;
        }
        if (IsPoleSymbol(name) || IsCrossReference(name) || beside.count(name) == 1)
            continue;
        if (name != outgoing) {
            EXPECT_TRUE(HasLineEndAt(*symbol, CPoint(0, kCell / 2))) << name << " does not reach the level's line";
        }
        EXPECT_TRUE(HasLineEndAt(*symbol, CPoint(0, -kCell / 2))) << name << " does not reach the line below";
    }
}

TEST_F(BundledSymbolsTest, CrossReferencesNameTheirSheetWhereTheGeneratorsLinesMeetThem)
{
    const auto symbols = LoadFolder("CircuitDiagrams");
    struct Case {
        const char* name;
        CPoint meets;  // where the generator's line leaves or reaches the cell, from its centre
        bool bNamesSheet;
    };
    const Case cases[] = {
        {"Ref0", {kCell / 2, kCell / 2}, true},      {"Ref180", {-kCell / 2, kCell / 2}, true},
        {"Ref270", {0, -kCell / 2}, true},           {"Ref90", {kCell / 2, kCell / 2}, true},
        {"RefRoot", {-kCell / 2, kCell / 2}, false},
    };
    for (const Case& c : cases) {
        const auto found = symbols.find(c.name);
        ASSERT_NE(found, symbols.end()) << c.name;
        const std::vector<std::string> formulas = Formulas(*found->second);
        EXPECT_EQ(std::count(formulas.begin(), formulas.end(), "[RefPageID]"), c.bNamesSheet ? 1 : 0) << c.name;
        const CRect r = found->second->GetBoundingRect();
        CRect box(r.left, std::min(r.top, r.bottom), r.right, std::max(r.top, r.bottom));
        box.InflateRect(1, 1);
        EXPECT_TRUE(box.PtInRect(c.meets)) << c.name;
    }
}

// Every symbol the rules can name, in the base rules and in their language variants, and every
// pole symbol the composition appends, is bundled.
TEST_F(BundledSymbolsTest, EveryTagOfTheRulesIsABundledSymbol)
{
    LoadLibrary();
    const auto missingTags = [] {
        std::set<std::string> missing;
        const auto check = [&missing](const std::string& tag) {
            if (!tag.empty() && SymbolMap.count(MakeLower(tag)) == 0)
                missing.insert(tag);
        };
        for (const auto& [type, device] : SymbolRules.GetDevices()) {
            check(device->GetBaseTag());
            for (const std::string& tag : device->GetAdditiveTags())
                check(tag);
            for (const SldSwitchList* switches : {&device->GetBaseSwitches(), &device->GetDecorationSwitches()}) {
                for (const auto& [key, propertySwitch] : *switches) {
                    check(propertySwitch->GetDefault().GetTag());
                    for (const auto& [value, element] : propertySwitch->GetCases())
                        check(element->GetTag());
                }
            }
        }
        for (const char* tag : {"S00002-1P", "S00002-2P", "S00002-3P", "S00002-4P", "S00002-1NP", "S00002-1NP+PE",
                                "S00002-3NP", "S00002-3NP+PE"})
            check(tag);
        return missing;
    };
    EXPECT_EQ(missingTags(), std::set<std::string>{});
    SymbolRules.ApplyItaVariant();
    EXPECT_EQ(missingTags(), std::set<std::string>{}) << "ITA";
    SymbolRules.ApplyFreVariant();
    EXPECT_EQ(missingTags(), std::set<std::string>{}) << "FRE";
}

// Each panel device of the catalog composes to its rule symbols and the marks of its poles: the
// pole text must be one the composition knows, or the diagram shows a single conductor.
TEST_F(BundledSymbolsTest, EveryPanelDeviceOfTheCatalogComposesWithItsPoleMarks)
{
    LoadLibrary();
    LoadPartsCatalog(fs::path(PLANTORA_DATA) / "Databases");
    const std::map<std::string, std::string> poleSymbols = {{"1P", "s00002-1p"},    {"1P+N", "s00002-1np"},
                                                            {"2P", "s00002-2p"},    {"3P", "s00002-3p"},
                                                            {"3P+N", "s00002-3np"}, {"4P", "s00002-4p"}};

    PublishedProjectMaps project;
    std::uint16_t id = 0;
    std::set<std::string> kinds;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        if (!record->IsPanelDevice())
            continue;
        const std::string poles = record->GetProperty("NumberOfPoles");
        const std::string type = record->GetProperty("DeviceType");
        kinds.insert(type);
        project.parts[partnumber] = record->Clone();

        CVoSldSymbolRules::ElementArray elements;
        ASSERT_TRUE(SymbolRules.ResolveSymbols(type, record->GetPropertyMap(), elements)) << partnumber;
        std::size_t expected = 0;
        for (const auto& element : elements)
            expected += SymbolMap.at(MakeLower(element->GetTag()))->GetData().size();
        if (record->GetDeviceType() != DEVTYPE_TERMINAL && record->GetDeviceType() != DEVTYPE_FUSE_CARTRIDGE &&
            record->GetDeviceType() != DEVTYPE_END_TERMINAL) {
            const auto pole = poleSymbols.find(poles);
            ASSERT_NE(pole, poleSymbols.end()) << partnumber << " has the pole text " << poles;
            expected += SymbolMap.at(pole->second)->GetData().size();
        }

        CVoAssembly& assembly = project.AddAssembly(id++, partnumber);
        assembly.BuildSymbols();
        const auto composed = SymbolMap.find(assembly.GetSymbolKey());
        ASSERT_NE(composed, SymbolMap.end()) << partnumber;
        EXPECT_EQ(composed->second->GetData().size(), expected) << partnumber;
    }
    EXPECT_GE(kinds.size(), 6u);
}

// The generic output, which the panel adds below every leaf device, is drawn as its outgoing
// terminal named with the circuit's designation.
TEST_F(BundledSymbolsTest, TheGenericOutputComposesToItsOutgoingTerminal)
{
    LoadLibrary();
    LoadPartsCatalog(fs::path(PLANTORA_DATA) / "Assemblies");
    PublishedProjectMaps project;
    const auto output = std::find_if(PartsCatalogMap.begin(), PartsCatalogMap.end(), [](const auto& entry) {
        return entry.second->GetDeviceType() == DEVTYPE_OUTPUT && entry.second->GetProperty("GenericPart") == "On";
    });
    ASSERT_NE(output, PartsCatalogMap.end());
    project.parts[output->first] = output->second->Clone();
    CVoAssembly& assembly = project.AddAssembly(0, output->first);
    assembly.BuildSymbols();
    const auto composed = SymbolMap.find(assembly.GetSymbolKey());
    ASSERT_NE(composed, SymbolMap.end());
    EXPECT_EQ(composed->second->GetData().size(), SymbolMap.at("cd-uscita")->GetData().size());
    const std::vector<std::string> formulas = Formulas(*composed->second);
    EXPECT_NE(std::find(formulas.begin(), formulas.end(), "[DeviceName]"), formulas.end());
}

// The symbols bar offers the generic parts page by page: every circuit page and every plan page
// of devices must hold at least one, and an installation generic must have its plan symbol: the
// channel tool draws the generic channel with it, at the generic's width, and a room placed from
// the building page is drawn as the room tool draws one.
TEST_F(BundledSymbolsTest, EveryPageOfTheSymbolsBarHoldsAGenericWithItsSymbol)
{
    LoadPartsCatalog(fs::path(PLANTORA_DATA) / "Assemblies");
    const auto plan = LoadFolder("InstallationDrawings");
    std::map<std::string, std::vector<std::string>> circuitPages;
    std::map<DeviceGroup, std::vector<std::string>> planPages;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        if (record->GetProperty("GenericPart") != "On")
            continue;
        const std::string group = record->GetProperty("DeviceGroup");
        if (record->IsPanelDevice()) {
            circuitPages[group].push_back(partnumber);
            continue;
        }
        if (!record->IsInstallationDevice() || record->GetDeviceType() == DEVTYPE_CABLE)
            continue;
        const std::string image = MakeLower(record->GetProperty("Image"));
        if (image.empty())
            continue;
        planPages[record->GetDeviceGroup()].push_back(partnumber);
        EXPECT_TRUE(
            std::any_of(plan.begin(), plan.end(), [&](const auto& entry) { return MakeLower(entry.first) == image; }))
            << partnumber << " draws " << image << ", which is no bundled plan symbol";
    }
    for (const char* group : {"Protectives", "Fuses", "Switches", "Contactors", "Measuring", "Others"})
        EXPECT_FALSE(circuitPages[group].empty()) << "no generic on the circuit page " << group;
    EXPECT_TRUE(circuitPages[""].empty()) << "a generic panel device on no page: " << circuitPages[""].front();
    for (const DeviceGroup group : {DEVGROUP_BUILDING, DEVGROUP_TRUNKING, DEVGROUP_SOCKET_OUTLET, DEVGROUP_SWITCH,
                                    DEVGROUP_LUMINAIRE, DEVGROUP_LIGHTING_OUTLET, DEVGROUP_SIGNALLING,
                                    DEVGROUP_AUDIO_VISUAL, DEVGROUP_COMMUNICATION, DEVGROUP_SECURITY, DEVGROUP_OTHER})
        EXPECT_FALSE(planPages[group].empty()) << "no generic with a plan symbol in group " << group;
    const auto panel = std::find_if(PartsCatalogMap.begin(), PartsCatalogMap.end(), [](const auto& entry) {
        return entry.second->GetDeviceType() == DEVTYPE_PANEL && entry.second->GetProperty("GenericPart") == "On";
    });
    ASSERT_NE(panel, PartsCatalogMap.end());
    EXPECT_EQ(panel->second->GetDeviceGroup(), DEVGROUP_OTHER) << "the generic panel is offered with the others";
}

// A plan symbol that the symbol scale leaves alone is placed as it is drawn, so it is drawn at
// the true size of what it stands for: drawn at its size on paper, it would be a speck on a plan
// at 1:25. The consumers' symbols are drawn at paper size and scaled.
TEST_F(BundledSymbolsTest, PlanSymbolsOutsideTheSymbolScaleAreDrawnAtTrueSize)
{
    LoadPartsCatalog(fs::path(PLANTORA_DATA) / "Assemblies");
    const auto plan = LoadFolder("InstallationDrawings");
    std::map<std::string, CRect> bounds;
    for (const auto& [name, symbol] : plan)
        bounds[MakeLower(name)] = symbol->GetBoundingRect();
    // The smallest thing a plan shows is a box in a wall, some 100 mm across.
    constexpr int kSmallest = 100 * kMm;
    int checked = 0;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        if (record->GetProperty("GenericPart") != "On" || !record->IsInstallationDevice() ||
            TakesSymbolScale(record->GetDeviceType()))
            continue;
        const auto found = bounds.find(MakeLower(record->GetProperty("Image")));
        if (found == bounds.end())
            continue;
        ++checked;
        const int span = std::max(std::abs(found->second.Width()), std::abs(found->second.Height()));
        EXPECT_GE(span, kSmallest) << partnumber << " draws " << found->first << " " << span / kMm << " mm across";
    }
    EXPECT_GE(checked, 2) << "the generic panel and output at least";
}

// Front views are built from the lower-left corner of the part (the cabinet drawings move them
// there): every front symbol lies in the quadrant above and right of its insertion point, and
// is as large as one of the catalog parts that name it.
TEST_F(BundledSymbolsTest, CabinetFrontsStandOnTheirLowerLeftCornerAtTheSizeOfTheirParts)
{
    const auto fronts = LoadFolder("CabinetDrawings");
    LoadPartsCatalog(fs::path(PLANTORA_DATA) / "Databases");
    std::map<std::string, std::set<std::pair<int, int>>> sizes;
    // Parts whose Image names the drawing file are drawn from it at their own size.
    std::map<std::string, std::string> drawnFrom;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        std::string image = MakeLower(record->GetImage());
        if (image.ends_with(".dwg")) {
            image.resize(image.size() - 4);
            drawnFrom[partnumber] = image;
        }
        sizes[image].insert({record->GetWidth(), record->GetHeight()});
    }
    // Bounding rectangles reach one unit beyond some primitives.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    ASSERT_FALSE(drawnFrom.empty());
    std::map<std::string, CRect> bounds;
    for (const auto& [name, front] : fronts)
        bounds[MakeLower(name)] = front->GetBoundingRect();
    for (const auto& [partnumber, image] : drawnFrom) {
        const auto found = bounds.find(image);
        ASSERT_NE(found, bounds.end()) << partnumber << " names " << image;
        const CVoEquipment& record = *PartsCatalogMap.at(partnumber);
        EXPECT_TRUE(near(found->second.right, record.GetWidth()) &&
                    near(std::max(found->second.top, found->second.bottom), record.GetHeight()))
            << partnumber << " is drawn from " << image << " of another size";
    }
    for (const auto& [name, front] : fronts) {
        const CRect r = front->GetBoundingRect();
        const int lower = std::min(r.top, r.bottom);
        const int upper = std::max(r.top, r.bottom);
        EXPECT_TRUE(near(r.left, 0) && near(lower, 0)) << name << " starts at " << r.left << "," << lower;
        const auto named = sizes.find(MakeLower(name));
        if (named == sizes.end())
            continue;
        const bool fits = std::any_of(named->second.begin(), named->second.end(), [&](const auto& size) {
            return near(r.right, size.first) && near(upper, size.second);
        });
        EXPECT_TRUE(fits) << name << " is " << r.right << " x " << upper;
    }
}

struct FolderSheet {
    const char* folder;
    int columns;
    int cellWidthMm;
    int cellHeightMm;
    bool bFit;
};

class BundledSymbolSheetTest : public BundledSymbolsTest, public ::testing::WithParamInterface<FolderSheet> {};

// The contact sheets, one per folder: the symbols as an electrician sees them on paper.
TEST_P(BundledSymbolSheetTest, ContactSheetMatchesItsGolden)
{
    const FolderSheet& sheet = GetParam();
    const auto symbols = LoadFolder(sheet.folder);
    ASSERT_FALSE(symbols.empty());
    ContactSheet contact(sheet.columns, static_cast<int>(symbols.size()), sheet.cellWidthMm * kMm,
                         sheet.cellHeightMm * kMm);
    for (const auto& [name, symbol] : symbols)
        contact.Add(name, *symbol, sheet.bFit);
    ExpectMatchesGolden(contact.Render(), std::string("bundled-symbols-") + MakeLower(sheet.folder), "catalog");
}

INSTANTIATE_TEST_SUITE_P(Folders, BundledSymbolSheetTest,
                         ::testing::Values(FolderSheet{"CircuitDiagrams", 8, 50, 50, false},
                                           FolderSheet{"InstallationDrawings", 8, 30, 30, true},
                                           FolderSheet{"CabinetDrawings", 8, 60, 60, true}),
                         [](const auto& info) { return std::string(info.param.folder); });

// Each bundled title block as a circuit page's frame shows it, with the bundled logo; the texts
// are the formulas the pages fill in.
TEST_F(BundledSymbolsTest, TitleBlocksMatchTheirGolden)
{
    ScopedOverride<std::string> folder(ApplicationFolder, std::string(PLANTORA_DATA) + "/");
    ScopedOverride<std::string> logos(CVoDataMetaFile::MetaFileFolder, std::string(PLANTORA_DATA) + "/Settings");
    const std::vector<fs::path> files = ListXmlFiles(SymbolFolder("TitleBlocks"));
    ASSERT_GE(files.size(), 2u);
    const CPoint frame = GetCircuitPageSize();
    const int gap = 10 * kMm;
    CVoPaper sheet;
    const int count = static_cast<int>(files.size());
    sheet.SetPageSize(frame.x + 2 * gap, count * (frame.y + gap) + gap);
    int row = 0;
    for (const fs::path& file : files) {
        ClearTitleBlockTemplates();
        RecordingPrompt prompts;
        const CVoDataCollection* built = BuildTitleBlock(TITLEBLOCK_CIRCUIT, Stem(file), 1.0f, 8);
        ASSERT_NE(built, nullptr) << file;
        EXPECT_TRUE(prompts.Empty()) << file << ": " << prompts.Texts().front();
        // The file's strip, not the default one, which counts the pages in other words.
        const std::vector<std::string> formulas = Formulas(*built);
        EXPECT_NE(std::find(formulas.begin(), formulas.end(), "[PageID] / [NumberOfPagesID]"), formulas.end()) << file;
        std::unique_ptr<CVoDataCollection> copy = built->Clone();
        copy->Offset(gap, sheet.GetPageSize().cy - (row + 1) * (frame.y + gap));
        sheet.AddObject(std::move(copy));
        ++row;
    }
    ClearTitleBlockTemplates();
    const CSize size = sheet.GetPageSize();
    ExpectMatchesGolden(render_sheet::RenderImage(sheet, size.cx / kMm * 3, size.cy / kMm * 3),
                        "bundled-symbols-titleblocks", "catalog");
}

// Devices composed through the rules as the circuit diagrams show them, side by side in the
// cells of one circuit row, their texts filled from the catalog records.
TEST_F(BundledSymbolsTest, ComposedDevicesMatchTheirGolden)
{
    LoadLibrary();
    LoadPartsCatalog(fs::path(PLANTORA_DATA) / "Databases");
    const char* const partnumbers[] = {"CV-M1PC16", "CV-M1PNC16",   "CV-M2PC20",    "CV-M3PC32",     "CV-M3PNC32",
                                       "CV-M4PC40", "CV-R2P40030A", "CV-R4P40030A", "CV-D1NC16030A", "SD-S3P063",
                                       "SD-S4P100", "KV-H1038-3PN", "OS-C25-4NA",   "KV-TP4"};
    PublishedProjectMaps project;
    const int count = static_cast<int>(std::size(partnumbers));
    ContactSheet contact(7, count, kCell, kCell);
    std::uint16_t id = 0;
    for (const char* partnumber : partnumbers) {
        const auto record = PartsCatalogMap.find(partnumber);
        ASSERT_NE(record, PartsCatalogMap.end()) << partnumber;
        project.parts[partnumber] = record->second->Clone();
        CVoAssembly& assembly = project.AddAssembly(id, partnumber);
        assembly.BuildSymbols();
        const auto composed = SymbolMap.find(assembly.GetSymbolKey());
        ASSERT_NE(composed, SymbolMap.end()) << partnumber;

        std::unique_ptr<CVoDataCollection> symbol = composed->second->Clone();
        PropertyMap values = record->second->GetPropertyMap();
        values["DeviceName"] = Format("-%s%ld", record->second->GetProperty("Prefix").c_str(), id + 1);
        const PropertyMap* maps[] = {&values};
        symbol->ResolveFormulas(maps, false);
        contact.Add(partnumber, *symbol, false);
        ++id;
    }
    ExpectMatchesGolden(contact.Render(), "bundled-symbols-composed", "catalog");
}

}  // namespace
