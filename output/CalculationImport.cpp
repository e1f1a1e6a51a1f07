/*
 * Turns the equipment tree of a calculation's XML into a new panel with part records, assemblies
 * and a circuit tree. Loading and importing are separate: TakeDocument leaves m_root null unless
 * the document can be used, and Import refuses a null root before it touches the project.
 * ParseEquipment walks the nested nodes and hands each Properties element to ImportProperties,
 * whose returned component ID becomes the parent of the nodes that follow. Refusals collect in
 * members during the walk, and ReportRefusals shows them in one message.
 */
#include "output/CalculationImport.h"

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "drawing/Settings.h"
#include "drawing/XmlHelpers.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/DocumentWindow.h"
#include "platform/FileException.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

constexpr std::size_t kListedRefusals = 20;

// An attribute that is present but empty comes back as an empty string, not as nullopt. Callers
// that treat the two alike test for empty themselves.
std::optional<std::string> Find(const std::map<std::string, std::string>& map, const char* key)
{
    const auto found = map.find(key);
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

// "10kA", "4.5 kA" and "6000" as amperes; the number is read with a decimal point. Nothing when
// the text is no such number: a capacity of 0 would pass for one the calculation gave.
std::optional<long> BreakingCapacityAmperes(const std::string& text)
{
    std::string number = Trim(text);
    double factor = 1.0;
    // "4.5 kA" loses its suffix and the space before it, and 4.5 * 1000 gives 4500. Text without
    // the suffix is taken as amperes.
    if (number.size() >= 2 && EqualsNoCase(std::string_view(number).substr(number.size() - 2), "kA")) {
        number = TrimRight(number.substr(0, number.size() - 2));
        factor = 1000.0;
    }
    // Accepts digits with at most one point, which shuts out signs, exponents and other units. The
    // second test rejects a lone "."; the third also holds without a point, as both searches then
    // give npos.
    const bool digits = !number.empty() && number.find_first_not_of("0123456789.") == std::string::npos &&
                        number.find_first_of("0123456789") != std::string::npos &&
                        number.find('.') == number.rfind('.');
    if (!digits)
        return std::nullopt;
    // The limit keeps the rounded value inside a 32-bit long, which ends at 2147483647.
    const double value = AtoF(number) * factor;
    if (!std::isfinite(value) || value > 2e9)
        return std::nullopt;
    return std::lround(value);
}

// Amperes as kilo-amperes without trailing zeros: 10000 "10kA", 4500 "4.5kA".
std::string KiloAmperes(long amperes)
{
    // The three decimals guarantee a point, so the loop stops there and cannot eat zeros of the
    // whole number: "10.000" becomes "10." and then "10".
    std::string text = Format("%.3f", static_cast<double>(amperes) / 1000.0);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text + "kA";
}

// The depth of the deepest Node nesting below the node, stopping once past the limit.
bool NestingWithin(XmlNode root, int limit)
{
    // A stack of its own instead of recursion, so that a deeply nested file cannot exhaust the
    // call stack in the very check that is to refuse it.
    std::vector<std::pair<XmlNode, int>> stack{{root, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        for (XmlNode child : node.Children()) {
            if (child.GetNodeType() != XmlNodeType::Element)
                continue;
            // Only "Node" elements add to the depth; others pass their parent's depth on. With a
            // limit of 64, the 65th nested "Node" ends the walk.
            const int childDepth = depth + (child.GetNodeNameView() == "Node" ? 1 : 0);
            if (childDepth > limit)
                return false;
            stack.emplace_back(child, childDepth);
        }
    }
    return true;
}

// The message names the first few; a file of thousands must not make it endless.
void AddListed(std::vector<std::string>& list, std::string line)
{
    // For 25 refusals the list holds the first 20 lines and one "...", and the last four are
    // dropped.
    if (list.size() < kListedRefusals)
        list.push_back(std::move(line));
    else if (list.size() == kListedRefusals)
        list.push_back("...");
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

// Each attribute found sets a value and adds a word to the description, in the order of the code.
// Poles "4" with protected poles "4", a rating of "16", a capacity of "6kA", some leakage
// protection and a sensitivity of "0.03" give the type's name followed by "3N 16A 6kA RCCB 30mA".
CalculationPart MakeCalculationPart(const std::map<std::string, std::string>& properties)
{
    CalculationPart part;
    auto& values = part.values;
    DeviceType type = DEVTYPE_UNDEFINED;
    if (const auto symbol = Find(properties, "BaseTagSymbol")) {
        const DeviceType named = DeviceTypeFromName(*symbol);
        // A symbol that names no type in the range becomes a black box. Without the attribute no
        // device type is set, and the description starts with the name of the undefined type.
        type = named >= 1 && named <= DEVTYPE_BLACK_BOX ? named : DEVTYPE_BLACK_BOX;
        values[Key::DeviceType] = DeviceTypeToName(type);
    }
    std::string description = DeviceTypeToName(type);
    if (const auto poles = Find(properties, "PoleNumber")) {
        std::string number = *poles;
        if (const auto protectedPoles = Find(properties, "ProtectedPoleNumber")) {
            const std::int32_t n = AtoI(*protectedPoles);
            // One of the protected poles is counted as the neutral, so 4 gives "3N" and 2 gives
            // "1N". Below 2 the plain pole number stays.
            if (n >= 2)
                number = Format("%ldN", static_cast<long>(n - 1));
        }
        values[Key::NumberOfPoles] = number;
        description += " " + number;
    }
    if (const auto current = Find(properties, "TripUnitRating")) {
        values[Key::RatedCurrent] = *current;
        description += " " + *current + "A";
    }
    if (const auto capacity = Find(properties, "UltimateBreakingCapacity"); capacity && !Trim(*capacity).empty()) {
        if (const auto amperes = BreakingCapacityAmperes(*capacity)) {
            // The record keeps plain amperes, while the description shows kilo-amperes. Text that
            // cannot be read sets neither and is kept for the report.
            values[Key::BreakingCapacity] = Format("%ld", *amperes);
            description += " " + KiloAmperes(*amperes);
        } else {
            part.unreadableCapacity = *capacity;
        }
    }
    if (const auto leakage = Find(properties, "EarthLeakageProtection"); leakage && !leakage->empty()) {
        values[Key::ResidualCurrentProtection] = "RCCB";
        description += " RCCB";
    }
    if (const auto leakageClass = Find(properties, "EarthLeakageProtectionClass");
        leakageClass && !leakageClass->empty()) {
        values[Key::ResidualCurrentProtectionClass] = *leakageClass;
        description += " " + *leakageClass;
    }
    if (const auto sensitivity = Find(properties, "EarthLeakageProtectionSensitivity");
        sensitivity && !sensitivity->empty()) {
        values[Key::ResidualCurrentProtectionSensitivity] = *sensitivity;
        // The value stays as the file gives it, and the description shows it times 1000. The bound
        // keeps an absurd number from printing hundreds of digits.
        const double milliamperes = AtoF(*sensitivity) * 1000.0;
        if (std::isfinite(milliamperes) && std::fabs(milliamperes) < 1e15)
            description += Format(" %.fmA", milliamperes);
    }
    part.strDescription = description;
    return part;
}

bool CVoAstrelCalculationParser::Load(const std::string& strPath)
{
    return TakeDocument(m_document.LoadFile(strPath), QuotedPath(strPath));
}

bool CVoAstrelCalculationParser::LoadText(const std::string& strText, const std::string& strName)
{
    return TakeDocument(m_document.LoadString(strText), strName);
}

bool CVoAstrelCalculationParser::TakeDocument(const XmlLoadResult& result, const std::string& strName)
{
    // A failed load and a document without an element both end in a null root, which is also how
    // Import knows that there is nothing to import.
    m_root = result.ok ? m_document.GetDocumentElement() : XmlNode();
    if (m_root.IsNull()) {
        const std::string text = LoadResString(IDS_ERR_CALCULATION_UNREADABLE,
                                               {strName, Format("%d", result.line), Format("%d", result.column)});
        MessageBox(WithDetail(text, XmlLoadFailureText(result)), PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    if (!NestingWithin(m_root, kMaxNesting)) {
        MessageBox(LoadResString(IDS_ERR_CALCULATION_TOO_DEEP, {strName, Format("%d", kMaxNesting)}), PromptButtons::Ok,
                   PromptIcon::Error);
        // The document did load, so the root has to be cleared by hand, or a later Import would
        // accept it.
        m_root = XmlNode();
        return false;
    }
    return true;
}

bool CVoAstrelCalculationParser::Import(const std::string& strPath, CVoProject& project)
{
    return Load(strPath) && Import(project);
}

bool CVoAstrelCalculationParser::Import(CVoProject& project)
{
    if (m_root.IsNull())
        return false;
    m_pProject = &project;
    const std::size_t panels = project.m_arrPanels.size();
    project.NewPanel();
    CVoPanel* panel = project.GetActivePanel();
    // The count is compared as well, because an older panel may still be active when NewPanel made
    // none, and the equipment would then land in that one.
    if (project.m_arrPanels.size() == panels || panel == nullptr) {
        MessageBox(LoadResString(IDS_ERR_CALCULATION_NO_PANEL), PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    panel->SetProperty(Key::PanelPlacementFullAutomatic, LoadResString(IDS_PLACEMENT_MANUAL));
    // These two objects have names so that they last until the function returns; as temporaries
    // they would be gone before the loop begins.
    const CVoPanel::CKeptFreeIds keptIds(*panel);
    const CVoAssembly::CRegisterIndex assemblyIndex;
    // Each "Equipment" directly below the root goes into the same new panel.
    for (XmlNode child : m_root.Children())
        if (child.GetNodeType() == XmlNodeType::Element && child.GetNodeNameView() == "Equipment")
            ParseNodes(child);
    // Annotation that numbers every device anew would replace the calculation's names at the
    // next rebuild; incremental annotation keeps given names and numbers only the others.
    if (m_bNamesGiven && IsGeneralAutomaticAnnotation() && !IsGeneralIncrementalAnnotation()) {
        project.SetProperty("GeneralIncrementalAnnotation", "On");
        m_bKeptNames = true;
    }
    ReportRefusals();
    // Refused parts do not make the import fail; false is kept for a missing document or panel.
    return true;
}

void CVoAstrelCalculationParser::ParseNodes(XmlNode equipment)
{
    for (XmlNode child : equipment.Children())
        if (child.GetNodeType() == XmlNodeType::Element && child.GetNodeNameView() == "Node")
            ParseEquipment(child, -1);
}

// Order within a "Node" matters. With Properties A followed by two child Nodes holding B and C,
// both B and C hang below A. A child Node that comes before the Properties takes the outer parent,
// and so do the children of a Node whose Properties made no component.
void CVoAstrelCalculationParser::ParseEquipment(XmlNode node, int nParentID)
{
    // Each level walks its children with the parent its later Node children take: its own
    // component once its Properties element made one.
    struct Level {
        XmlNode next;
        int nParentID;
    };
    std::vector<Level> stack{{node.GetFirstChild(), nParentID}};
    while (!stack.empty() && !m_bPanelFull) {
        Level& level = stack.back();
        const XmlNode child = level.next;
        if (child.IsNull()) {
            stack.pop_back();
            continue;
        }
        // The level moves on before a child is pushed, because push_back may move the stack's
        // storage and leave this reference dangling. Nothing may use it after the push.
        level.next = child.GetNextSibling();
        if (child.GetNodeType() != XmlNodeType::Element)
            continue;
        const std::string_view name = child.GetNodeNameView();
        if (name == "Node") {
            const int parent = level.nParentID;
            stack.push_back({child.GetFirstChild(), parent});
        } else if (name == "Properties") {
            const int id = ImportProperties(child, level.nParentID);
            if (id >= 0)
                level.nParentID = id;
        }
    }
}

// Makes the record, the assembly and the component in that order, then names the component and
// hangs it in the circuit tree. A return of -1 means that no component was made, and the caller
// then keeps its former parent.
int CVoAstrelCalculationParser::ImportProperties(XmlNode properties, int nParentID)
{
    std::map<std::string, std::string> attributes;
    for (XmlAttribute& attribute : properties.GetAttributes())
        attributes.insert_or_assign(std::move(attribute.name), std::move(attribute.value));
    std::string code;
    if (const auto given = Find(attributes, "PartSet_Code")) {
        code = *given;
        // An empty code skips the element, while a missing one gets a generated code: "#1", "#2"
        // and so on.
        if (code.empty())
            return -1;
    } else {
        code = Format("#%ld", static_cast<long>(++m_nGeneratedCode));
    }
    // A record the project held before the import (the generic parts) is not the import's to
    // replace.
    if (m_created.count(code) == 0 && m_pProject->m_mapPartRecords.count(code) != 0) {
        m_takenCodes.insert(code);
        return -1;
    }
    const CalculationPart part = MakeCalculationPart(attributes);
    const auto label = Find(attributes, "Device_FunctionalLabel");
    if (part.unreadableCapacity)
        AddListed(m_unreadableCapacities, Format("%s: \"%s\"", label && !label->empty() ? label->c_str() : code.c_str(),
                                                 part.unreadableCapacity->c_str()));
    auto record = CVoAssembly::CreateCatalogEquipment(code);
    // Taken before the move, which leaves the local pointer empty; the map then owns the same
    // object, so the reference stays good.
    CVoEquipment& stored = *record;
    m_pProject->m_mapPartRecords[code] = std::move(record);
    m_created.insert(code);
    stored.SetPartnumber(code);
    for (const auto& [key, value] : part.values)
        stored.SetProperty(key, value);
    stored.SetProperty(Key::Description, part.strDescription);

    auto assembly = std::make_unique<CVoAssembly>();
    assembly->AddPartnumber(code);
    int assemblyID = -1;
    CVoAssembly::Register(std::move(assembly), assemblyID);
    if (assemblyID < 0)
        return -1;
    CVoPanel* panel = m_pProject->GetActivePanel();
    // Read before the component is added: if no node comes back, this ID is how the component can
    // still be found.
    const int next = panel->GetFreeComponentId();
    const CVoNode* node = m_pProject->AddComponentNode(assemblyID, TREE_CABINET);
    // A kind without a cabinet node (an excluded end terminal) is still a component.
    const int id = node != nullptr ? node->GetID() : (next >= 0 && panel->GetComponent(next) ? next : -1);
    if (id < 0) {
        // Neither a node nor a component means that the panel took nothing. The flag ends this
        // walk and those of the remaining nodes.
        m_bPanelFull = true;
        return -1;
    }
    ++m_nImported;
    if (label)
        if (CVoComponent* component = m_pProject->GetObject(id, TREE_CIRCUIT)) {
            component->SetDeviceName(*label);
            // An empty label is set as the name too, but does not count as a given name, so it
            // does not switch incremental annotation on.
            m_bNamesGiven = m_bNamesGiven || !label->empty();
        }
    // A new device's circuit node goes last under the root, no node being selected.
    CVoNode* root = panel->GetTreeRoot(TREE_CIRCUIT);
    const std::size_t count = root->GetChildCount();
    // The last child is tried first because a search of the tree for each device would grow slow
    // in a large panel; the search is the fallback.
    CVoNode* own =
        count > 0 && root->GetChild(count - 1)->GetID() == id ? root->GetChild(count - 1) : panel->FindCircuitNode(id);
    CVoNode* parent = nullptr;
    if (nParentID >= 0) {
        const auto known = m_circuitNodes.find(nParentID);
        parent = known != m_circuitNodes.end() ? known->second : panel->FindCircuitNode(nParentID);
    }
    if (own != nullptr && parent != nullptr) {
        // A move puts a copy of the node in its new place.
        CVoNode* moved = panel->MoveNodeUnder(own, parent);
        own = moved;
        std::string message;
        // The rules are checked with the node in its new place, so a refusal has to move it back
        // below the root. Each move returns a new pointer that replaces the one before.
        if (moved != nullptr && !panel->CheckBranchRules(moved, TREE_CIRCUIT, message)) {
            // The calculation nests what the panel's rules keep apart: it stays at the top.
            own = panel->MoveNodeUnder(moved, root);
            AddListed(m_refusedMoves, code + ": " + message);
        }
    }
    // Stored after the moves, since an earlier pointer would refer to a node that has been
    // replaced. Later children look up their parent here.
    if (own != nullptr)
        m_circuitNodes[id] = own;
    return id;
}

void CVoAstrelCalculationParser::ReportRefusals() const
{
    std::vector<std::string> lines;
    if (m_bPanelFull)
        lines.push_back(LoadResString(IDS_ERR_CALCULATION_PANEL_FULL, {Format("%d", m_nImported)}));
    if (!m_takenCodes.empty()) {
        std::string codes;
        for (const std::string& code : m_takenCodes)
            codes += (codes.empty() ? "" : ", ") + code;
        lines.push_back(LoadResString(IDS_ERR_CALCULATION_CODES_TAKEN, {codes}));
    }
    if (!m_refusedMoves.empty())
        lines.push_back(LoadResString(IDS_ERR_CALCULATION_MOVES_REFUSED, {JoinLines(m_refusedMoves)}));
    if (!m_unreadableCapacities.empty())
        lines.push_back(LoadResString(IDS_ERR_CALCULATION_CAPACITY_UNREADABLE, {JoinLines(m_unreadableCapacities)}));
    // Decided before the note about kept names is added, so that this note alone shows as
    // information and not as a warning.
    const bool refused = !lines.empty();
    if (m_bKeptNames)
        lines.push_back(LoadResString(IDS_CALCULATION_NAMES_KEPT));
    if (!lines.empty())
        MessageBox(JoinLines(lines), PromptButtons::Ok, refused ? PromptIcon::Warning : PromptIcon::Information);
}

void RunCalculationImport(CVoDoc& document)
{
    IDocumentWindow* window = GetDocumentWindow();
    if (window == nullptr)
        return;
    FileDialogOptions options;
    options.bOpen = true;
    options.strTitle = LoadResString(IDS_IMPORT_CALCULATION_TITLE);
    options.strFilter = LoadResString(IDS_XML_FILE_FILTER);
    options.strDefaultExtension = "xml";
    options.start = FileDialogStart::ProjectToOpen;
    const std::optional<std::filesystem::path> path = window->ShowFileDialog(options);
    if (!path)
        return;
    CVoAstrelCalculationParser parser;
    {
        // The block ends the wait cursor before the save question appears.
        WaitCursor wait;
        if (!parser.Load(path->string()))
            return;
    }
    // The parser already holds the checked document here. Declining at the save question returns
    // before OnNewDocument runs.
    if (!document.SaveModified() || !document.OnNewDocument())
        return;
    WaitCursor wait;
    CVoProject& project = document.m_project;
    const bool imported = parser.Import(project);
    // The view, the project tree and the pages are renewed even after a refused import, because
    // the new project has replaced the old one by then.
    document.SetViewId(-1);
    PostToMainFrame(ID_REFRESH_PROJECT_TREE);
    project.RebuildPages(TREE_PROJECT);
    // A refused import leaves the new project as new: there is nothing to save.
    if (imported)
        document.SetModifiedFlag();
    document.UpdateAllViews();
}
