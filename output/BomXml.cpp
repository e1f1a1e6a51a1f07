// CVoProject members: the installation's bill of materials as a neutral XML document.
#include <memory>
#include <string>
#include <vector>

#include "drawing/Formatting.h"
#include "drawing/Settings.h"
#include "drawing/XmlHelpers.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Project.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"

namespace {

// Writes the map as one "Properties" element, each key in a "name" attribute and its value as the
// element's text. An empty map still gives an empty "Properties" element, so a reader finds the
// same structure under each equipment and assembly.
void AppendProperties(XmlDocument& document, XmlNode parent, const PropertyMap& properties)
{
    const XmlNode list = AppendXmlElement(document, parent, "Properties");
    for (const auto& [key, value] : properties)
        AppendXmlElement(document, list, "Property", value, "name", key);
}

std::string Number(long value) { return Format("%ld", value); }

}  // namespace

// Writes a record as a "Component" that points to its assembly through "assemblyId" and carries
// four fixed properties in the order of the key list. Other properties of the record stay out of
// the file, so a new one has to be added to that list.
void CVoProject::WriteComponentXml(XmlDocument& document, XmlNode parent, const CVoComponent& record) const
{
    const XmlNode component =
        AppendXmlElement(document, parent, "Component", {}, "assemblyId", Number(record.GetAssemblyID()));
    const XmlNode list = AppendXmlElement(document, component, "Properties");
    for (const char* key : {"DeviceName", "Description", "Quantity", "FixationHeight"})
        AppendXmlElement(document, list, "Property", record.GetProperty(key), "name", key);
}

// Writes the children of the node, not the node itself, so the caller passes the tree's root
// together with the element that is to hold the top categories. Each child becomes a "Node" with
// its own records under "Components", and the recursion then adds the subcategories. The records
// come as one flat list that is scanned again for each category.
void CVoProject::WriteCategoryNodeXml(const CVoNode& node, XmlDocument& document, XmlNode parent,
                                      const BomRowArray& arrRecords) const
{
    for (const auto& child : node.GetChildren()) {
        // A category whose object is gone is left out with all below it.
        const CVoComponent* category = GetObject(child->GetID(), TREE_INSTALLATION);
        if (category == nullptr)
            continue;
        const XmlNode element = AppendXmlElement(document, parent, "Node", {}, "name", category->GetDeviceName());
        const XmlNode components = AppendXmlElement(document, element, "Components");
        for (const auto& record : arrRecords) {
            if (record->GetCategory() == child->GetID())
                WriteComponentXml(document, components, *record);
        }
        // Passing the new element as the parent puts the subcategories directly inside this
        // "Node", after its "Components".
        WriteCategoryNodeXml(*child, document, element, arrRecords);
    }
}

// Builds the document in memory and saves it as the last step. An XmlException from the building
// or the saving ends in one message and false.
bool CVoProject::ExportBillOfMaterialsXml(const std::string& strPath)
{
    try {
        XmlDocument document;
        // XML allows its declaration only at the very start, so this has to come before the root
        // element.
        document.AppendProcessingInstruction("xml", "version='1.0' encoding='UTF-8'");
        const XmlNode project =
            AppendXmlElement(document, document.GetRoot(), "Project", {}, "name", GetProperty("ProjectName"));
        const XmlNode installation = AppendXmlElement(document, project, "Installation");

        // The three collections are shared by all installation objects, so that the numbering runs
        // on from one object to the next. They also own the entries that the raw pointers below
        // refer to, and so must outlive them.
        PartRecordMap equipments;
        BomAssemblyMap assemblies;
        BomRowArray records;
        const double additional = GetGeneralAdditionalCableLength();
        for (const auto& [id, object] : m_mapInstallationObjects)
            object->AddToBomEntries(equipments, assemblies, records, additional, AutoExtendCableChannels);

        // The entries in the order of their numbers, which AddToBomEntries gave in order of first use.
        std::vector<const CVoEquipment*> byNumber(equipments.size(), nullptr);
        // GetQuantity holds the entry's number here, which serves as its index: entries numbered
        // 2, 0 and 1 land in slots 2, 0 and 1 whatever the map's order. The sign is tested before
        // the cast, because a negative number would turn into a huge index. A number outside the
        // vector is left out.
        for (const auto& [partnumber, entry] : equipments) {
            if (entry && entry->GetQuantity() >= 0 && static_cast<std::size_t>(entry->GetQuantity()) < byNumber.size())
                byNumber[static_cast<std::size_t>(entry->GetQuantity())] = entry.get();
        }
        // Assemblies are sorted the same way, with their ID as the slot.
        std::vector<const CVoAssembly*> byId(assemblies.size(), nullptr);
        for (const auto& [key, entry] : assemblies) {
            if (entry && entry->GetID() >= 0 && static_cast<std::size_t>(entry->GetID()) < byId.size())
                byId[static_cast<std::size_t>(entry->GetID())] = entry.get();
        }

        const XmlNode equipmentList = AppendXmlElement(document, installation, "Equipments");
        for (std::size_t number = 0; number < byNumber.size(); ++number) {
            // A slot that no entry claimed stays null and writes nothing; the numbers after it
            // keep their values.
            if (byNumber[number] == nullptr)
                continue;
            const XmlNode element =
                AppendXmlElement(document, equipmentList, "Equipment", {}, "id", Number(static_cast<long>(number)));
            AppendProperties(document, element, byNumber[number]->GetPropertyMap());
        }
        const XmlNode assemblyList = AppendXmlElement(document, installation, "Assemblies");
        for (const CVoAssembly* entry : byId) {
            if (entry == nullptr)
                continue;
            const XmlNode element =
                AppendXmlElement(document, assemblyList, "Assembly", {}, "id", Number(entry->GetID()));
            AppendProperties(document, element, entry->GetPropertyMap());
            const XmlNode additives = AppendXmlElement(document, element, "Additives");
            for (const std::string& part : entry->GetPartnumbers())
                AppendXmlElement(document, additives, "Additive", {}, "equipmentId", part);
        }

        const XmlNode tree = AppendXmlElement(document, installation, "CategoryTree");
        const XmlNode nodes = AppendXmlElement(document, tree, "Nodes");
        WriteCategoryNodeXml(m_nodeCategoryTree, document, nodes, records);
        // Stands last among the top categories and is written even when no record lacks a
        // category. It takes the records whose category is ID_NONE, which the walk over the tree
        // does not place.
        const XmlNode unassigned = AppendXmlElement(document, nodes, "Node", {}, "name", "Unassigned");
        const XmlNode components = AppendXmlElement(document, unassigned, "Components");
        for (const auto& record : records) {
            if (record->GetCategory() == ID_NONE)
                WriteComponentXml(document, components, *record);
        }
        document.SaveFile(strPath);
    } catch (const XmlException& e) {
        MessageBox(ErrorText(IDS_EXPORT_NOT_WRITTEN, strPath, e.what()), PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    return true;
}
