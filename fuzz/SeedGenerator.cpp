#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/LibraryArchives.h"
#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/LibraryRebuildFuzz.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/SldSymbolRules.h"
#include "model/Viewpoint.h"
#include "platform/Archive.h"
#include "platform/MapStringToString.h"
#include "support/EmfWriter.h"
#include "support/PublishedProjectMaps.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

// Writes the seed corpora of the fuzz targets: archives of real objects of the program (the
// drawing and rules fixtures read into them, and fresh ones), the XML fixtures themselves, and
// small metafiles. Usage: plantora_fuzz_seeds <corpus folder> <fixtures folder>
namespace {

void Save(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SaveObject(const fs::path& path, CSerialObject& object)
{
    std::vector<std::uint8_t> bytes;
    Archive ar(bytes, Archive::Mode::Store);
    ar.WriteObject(&object);
    ar.Close();
    Save(path, bytes);
}

// A panel as the program builds one: a breaker feeding an output, a cabinet with a front plate
// whose second opening holds the breaker, an orphan accessory, properties and standard material.
void SavePanel(const fs::path& path)
{
    PublishedProjectMaps maps;
    const std::pair<std::uint16_t, const char*> kinds[] = {
        {1, "CircuitBreaker"}, {2, "Output"}, {3, "FrontPlate"}, {4, "OrphanPanelAccessory"}, {5, "Cabinet"}};
    for (const auto& [id, type] : kinds) {
        const std::string partnumber = "P" + std::to_string(id);
        maps.AddPart(partnumber, {{"DeviceType", type}, {"Prefix", "Q"}, {"NumberOfCutOuts", "3"}});
        maps.AddAssembly(id, partnumber);
    }
    CVoPanel panel;
    panel.SetProperty("PanelName", "Quadro 1");
    panel.SetProperty("PanelPlacementFullAutomatic", "Manuale");
    CVoNode* cabinet = panel.AddComponent(5, TREE_CABINET);
    CVoNode* plate = panel.AddComponent(3, TREE_CABINET);
    CVoNode* breaker = panel.AddComponent(1, TREE_CABINET);
    CVoNode* root = panel.GetTreeRoot(TREE_CABINET);
    plate->GetChild(1)->AddChild(root->RemoveChild(breaker));
    cabinet->AddChild(root->RemoveChild(plate));
    panel.SetSelectedId(2);
    panel.AddComponent(2, TREE_CIRCUIT);
    panel.AddComponent(4, TREE_CABINET);
    panel.AddStandardMaterial(3);
    panel.AddStandardMaterial(5);
    SaveObject(path, panel);
}

void CopyFixtures(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// A new project with a part, an assembly, a panel and an object holding the values of an older
// version, stored as the program stores it and under version 3, which reads the migrations.
void SaveProjects(const fs::path& folder)
{
    ApplicationFolder = (FuzzSupport::ScratchFolder() / "install").string() + "/";
    CVoProject project;
    project.Reset();
    auto record = std::make_unique<CVoEquipment>();
    record->SetPartnumber("P1");
    record->SetProperty("DeviceType", "Room");
    project.m_mapPartRecords["P1"] = std::move(record);
    auto assembly = std::make_unique<CVoAssembly>();
    assembly->SetID(1);
    assembly->SetMainPartnumber("P1");
    project.m_mapAssemblies[1] = std::move(assembly);
    auto panel = std::make_unique<CVoPanel>();
    panel->SetProperty("PanelName", "Main");
    project.m_arrPanels.push_back(std::move(panel));
    auto object = std::make_unique<CVoComponent>();
    object->SetAssemblyID(1);
    object->SetProperty("Location", "Kitchen");
    object->SetProperty("PanelLinkID", "0");
    project.m_mapInstallationObjects[1] = std::move(object);
    project.m_nodeInstallationTree.AddChild(std::make_unique<CVoNode>(1));
    auto symbol = std::make_unique<CVoDataCollection>();
    symbol->SetComponentID(1);
    project.m_arrInstallationPages.front()->AddObject(std::move(symbol));

    std::vector<std::uint8_t> bytes;
    {
        Archive ar(bytes, Archive::Mode::Store);
        project.Serialize(ar);
        ar.Close();
    }
    Save(folder / "project", bytes);
    // The version text is the first string: its length byte, then "6".
    bytes[1] = '3';
    Save(folder / "project-version-3", bytes);
}

void SaveText(const fs::path& path, std::string_view text) { Save(path, {text.begin(), text.end()}); }

// The favourites, then a NUL, then the filter settings, as the catalog settings target splits them.
void SaveCatalogSettings(const fs::path& folder, const fs::path& fixtures)
{
    using namespace std::string_literals;
    SaveText(folder / "favourites-only", ReadWholeFile(fixtures / "library" / "Databases" / "Favorites.txt"));
    SaveText(folder / "both", "S201-B16\r\n  S201-C10 \r\n\r\nS201-B16\r\n\0Description\r\nRatedCurrent\nWidth\r\n"s);
    SaveText(folder / "blank-filters", "P-100\n\0 \r\n\t\r\n\r\n"s);
    SaveText(folder / "unknown-filter", "\0NoSuchKey\r\nPartnumber\r\n"s);
}

// The small installation folder of the fixtures written as the library rebuild target reads one,
// whole and by folder.
void SaveLibraryRebuildInputs(const fs::path& folder, const fs::path& library)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(library)) {
        if (!entry.is_regular_file())
            continue;
        files.emplace_back(fs::relative(entry.path(), library).generic_string(), ReadWholeFile(entry.path()));
    }
    std::sort(files.begin(), files.end());
    SaveText(folder / "tiny-library", LibraryRebuildInput::Write(files));
    for (std::string_view top : LibraryRebuildInput::kFolders) {
        std::vector<std::pair<std::string, std::string>> part;
        for (const auto& file : files)
            if (file.first.starts_with(top))
                part.push_back(file);
        std::string name(top.substr(0, top.size() - 1));
        SaveText(folder / ("only-" + name), LibraryRebuildInput::Write(part));
    }
}

// The program's own uses of its settings: the recent files, the main window's placement and workspace.
void SaveSettingsFiles(const fs::path& folder)
{
    SaveText(folder / "workspace.ini",
             "[Software\\\\Halvorn\\\\Plantora\\\\Recent File List]\n"
             "File1=s:/home/anna/Progetti/Appartamento.vop\n"
             "File2=s:Progetti/Villa.vop\n"
             "File3=s:/home/anna/Progetti/Appartamento.vop\n"
             "File4=s:\n"
             "File5=s:/extra.vop\n"
             "[Software\\\\Halvorn\\\\Plantora\\\\Settings4]\n"
             "WindowPlacement=s:-8,-8,1936,1056,1\n"
             "[Software\\\\Halvorn\\\\Plantora]\n"
             "SplashMinimumTime=i:4000\n");
    SaveText(folder / "bad-placement.ini",
             "[Software\\\\Halvorn\\\\Plantora\\\\Settings4]\n"
             "WindowPlacement=s:10,20,99999999999,600,0\n");
    // The values the main window checks before the toolkit gets them: a layout of its bars as the
    // docking manager writes it, the look, the pan margin and a companion program's folder. The
    // store writes a '=' of a value escaped.
    const auto escaped = [](std::string text) {
        for (std::size_t at = text.find('='); at != std::string::npos; at = text.find('=', at + 2))
            text.insert(at, 1, '\\');
        return text;
    };
    const std::string layout =
        "layout2|name=ProjectBar;caption=Progetto;state=2099196;dir=4;layer=2;row=0;pos=0;"
        "prop=100000;bestw=250;besth=-1;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;"
        "floatw=-1;floath=-1|dock_size(4,2,0)=252|";
    SaveText(folder / "workspace-values.ini",
             "[Software\\\\Halvorn\\\\Plantora\\\\Settings4]\nPerspective=s:" + escaped(layout) +
                 "\nApplicationLook=i:39506\n[Software\\\\Halvorn\\\\Plantora]\nPanUpdateMarginFactor=s:3\n"
                 "[Software\\\\Halvorn\\\\Astrel DWG Editor]\nInstallDir=s:/opt/dwg\n");
    SaveText(
        folder / "bad-workspace-values.ini",
        "[Software\\\\Halvorn\\\\Plantora\\\\Settings4]\nPerspective=s:" + escaped("layout2|name=ProjectBar;bogus=1|") +
            "\nApplicationLook=i:4711\n[Software\\\\Halvorn\\\\Plantora]\nPanUpdateMarginFactor=s:-12\n"
            "[Software\\\\Halvorn\\\\Astrel DWG Editor]\nInstallDir=s:relative/dwg\n");
}

// The new-project template as the build writes it (a reset project), the bundled one, and the
// bundled example project, the largest project a user starts from.
void SaveBundledProjects(const fs::path& corpus)
{
    const fs::path data = PLANTORA_DATA;
    {
        CVoProject project;
        project.Reset();
        std::vector<std::uint8_t> bytes;
        Archive ar(bytes, Archive::Mode::Store);
        project.Serialize(ar);
        ar.Close();
        Save(corpus / "template" / "reset-project.vot", bytes);
    }
    for (const char* target : {"template", "project", "document_open"}) {
        if (fs::exists(data / "Templates" / "Default.vot"))
            fs::copy_file(data / "Templates" / "Default.vot", corpus / target / "Default.vot",
                          fs::copy_options::overwrite_existing);
        if (std::string_view(target) != "template" && fs::exists(data / "Projects" / "Appartamento.vop"))
            fs::copy_file(data / "Projects" / "Appartamento.vop", corpus / target / "Appartamento.vop",
                          fs::copy_options::overwrite_existing);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: plantora_fuzz_seeds <corpus folder> <fixtures folder>\n";
        return 2;
    }
    RegisterModelClasses();
    FuzzSupport::SilencePrompts();
    const fs::path corpus = argv[1];
    const fs::path fixtures = argv[2];

    const fs::path archives = corpus / "archive";
    for (const char* name : {"socket-outlet", "nested-blocks", "comment"}) {
        CVoDataCollection collection;
        collection.LoadXml(fixtures / "drawings" / (std::string(name) + ".xml"));
        SaveObject(archives / (std::string("collection-") + name), collection);
    }
    CVoPaper page;
    page.LoadXml(fixtures / "pages" / "page-export.xml");
    SaveObject(archives / "page", page);
    CVoSldSymbolRules rules;
    rules.LoadXml(fixtures / "symbolrules" / "parsing.xml");
    SaveObject(archives / "symbol-rules", rules);
    CVoNode node(7);
    SaveObject(archives / "node", node);
    CVoComponent component;
    SaveObject(archives / "component", component);
    CVoAssembly assembly;
    SaveObject(archives / "assembly", assembly);
    CVoViewpoint viewpoint;
    SaveObject(archives / "viewpoint", viewpoint);
    SavePanel(archives / "panel");
    fs::copy_file(fixtures / "records" / "panel-small.bin", archives / "panel-small",
                  fs::copy_options::overwrite_existing);
    CMapStringToString parts(PropertyMap{{"Code", "S00001"}, {"Description", "Interruttore"}});
    SaveObject(archives / "part-record", parts);

    CopyFixtures(fixtures / "drawings", corpus / "drawing_xml");
    CopyFixtures(fixtures / "pages", corpus / "drawing_xml");
    CopyFixtures(fixtures / "symbolrules", corpus / "symbol_rules_xml");
    CopyFixtures(fixtures / "assembly", corpus / "symbol_rules_xml");
    CopyFixtures(fixtures / "titleblocks", corpus / "title_block");
    CopyFixtures(fixtures / "catalog", corpus / "catalog_workbook");
    CopyFixtures(fixtures / "catalog", corpus / "price_workbook");
    CopyFixtures(fixtures / "calculation", corpus / "calculation_import");

    CopyFixtures(fixtures / "library" / "Settings", corpus / "property_grid_xml");

    // The archives of the tiny library, each after the byte that names it to the target.
    const fs::path built = FuzzSupport::ScratchFolder() / "library";
    {
        PartRecordMap records;
        AssemblyMap assemblies;
        ProjectPartRecords = &records;
        ProjectAssemblies = &assemblies;
        WriteLibraryArchives(fixtures / "library", built);
        ProjectPartRecords = nullptr;
        ProjectAssemblies = nullptr;
    }
    const char* names[] = {"Symbols",    "SymbolRules", "PropertyGridRules", "PropertyGridDefines",
                           "Equipments", "Assemblies"};
    for (std::uint8_t i = 0; i < std::size(names); ++i) {
        std::ifstream in(built / (std::string(names[i]) + ".vol"), std::ios::binary);
        std::vector<std::uint8_t> bytes{i};
        bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        Save(corpus / "library_archive" / names[i], bytes);
    }

    Save(corpus / "metafile" / "picture.emf", EveryRecordPicture());
    Save(corpus / "metafile" / "empty.emf", EmfWriter(CRect(0, 0, 9, 9), CRect(0, 0, 100, 100)).Bytes());
    SaveProjects(corpus / "project");
    SaveCatalogSettings(corpus / "catalog_settings", fixtures);
    SaveLibraryRebuildInputs(corpus / "library_rebuild", fixtures / "library");
    SaveSettingsFiles(corpus / "settings_file");
    SaveBundledProjects(corpus);
    return 0;
}
