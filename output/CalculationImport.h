#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Xml.h"

class CVoDoc;
class CVoNode;
class CVoProject;

// Reads the project XML of the companion calculation program: its equipment tree becomes one new
// panel of the project, with a part record, an assembly and a component for each piece of
// equipment and the calculation's nesting as the panel's circuit tree. The file is read and
// checked whole before the project is touched, so that a file that is no calculation changes
// nothing. Numbers are read as the file writes them, with a decimal point whatever the locale.
class CVoAstrelCalculationParser {
public:
    // Deeper nesting is refused: the panel's trees are walked recursively.
    static constexpr int kMaxNesting = 64;

    // Reads the file; false, reported with where the XML breaks, when it cannot be imported.
    bool Load(const std::string& strPath);
    // The same for text in memory (the fuzz target and tests); the name goes into the messages.
    bool LoadText(const std::string& strText, const std::string& strName);
    // Makes the loaded equipment a new panel of the project, which becomes the active panel;
    // false, reported, when the project has no panel to make. What cannot be imported (a code of
    // the project's own, a device that may not hang where the calculation puts it, a panel that is
    // full) is reported once at the end.
    bool Import(CVoProject& project);
    // Load then Import.
    bool Import(const std::string& strPath, CVoProject& project);

    // The Node children of the Equipment element, at the panel's top level.
    void ParseNodes(XmlNode equipment);
    // One Node and, below it, its Node children; walked with a stack of its own.
    void ParseEquipment(XmlNode node, int nParentID);

    // The part numbers this import made records for, and the codes it refused.
    const std::set<std::string>& GetCreatedCodes() const noexcept { return m_created; }

private:
    // Keeps the loaded document when it has an element and nests within the limit; reports why not.
    bool TakeDocument(const XmlLoadResult& result, const std::string& strName);
    // The component made from a Properties element, -1 when none was.
    int ImportProperties(XmlNode properties, int nParentID);
    void ReportRefusals() const;

    XmlDocument m_document;
    XmlNode m_root;
    std::int32_t m_nGeneratedCode = 0;
    CVoProject* m_pProject = nullptr;
    std::set<std::string> m_created;
    std::set<std::string> m_takenCodes;
    std::vector<std::string> m_refusedMoves;
    // The circuit node of each component the import made, as it now hangs: a search of the
    // panel's tree for each would walk the whole of it.
    std::unordered_map<int, CVoNode*> m_circuitNodes;
    std::vector<std::string> m_unreadableCapacities;
    // A device took its name from the calculation.
    bool m_bNamesGiven = false;
    // The import turned incremental annotation on to keep those names.
    bool m_bKeptNames = false;
    bool m_bPanelFull = false;
    int m_nImported = 0;
};

// What the calculation's equipment properties make of a part record's values and description.
struct CalculationPart {
    std::map<std::string, std::string> values;
    std::string strDescription;
    // A breaking capacity that is no number of amperes or kilo-amperes: the record has none.
    std::optional<std::string> unreadableCapacity;
};
CalculationPart MakeCalculationPart(const std::map<std::string, std::string>& properties);

// The import command: the file is chosen and read first, then the open project is given up
// after the save question, and a new one takes the calculation as a new panel. Cancel or a file
// that cannot be read keeps the open project as it was.
void RunCalculationImport(CVoDoc& document);
