/*
 * Checks the XML bill of materials a project exports: first as exact text for a small project,
 * then with a category object removed and with a path that cannot be written, and last against a
 * golden for the example project. The first fixture's constructor fills the project, Written()
 * exports it to the fixture's folder, and the string builders compose the text to compare with. A
 * test that changes the project must do so before it calls Written(), as the file shows the
 * project at that moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/Component.h"
#include "model/Project.h"
#include "output/ExportFixture.h"
#include "platform/Xml.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/Golden.h"
#include "support/OpenedExampleTest.h"
#include "support/SpreadsheetCheck.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// Two sockets of one merge key, one in a category and one without, and a luminaire in a
// subcategory.
class BomXmlTest : public ExportFixture {
protected:
    BomXmlTest()
    {
        // An object names its category by the category's object id written as text, so the ids 50
        // and 51 must match the Category values given to the socket and the luminaire below.
        AddCategoryObject(50, "Prese");
        AddCategoryObject(51, "Luci soggiorno", 50);
        AddObject(100, kSocket, ID_NONE, {{"DeviceName", "X1"}, {"Category", "50"}});
        AddObject(101, kSocket, ID_NONE, {{"DeviceName", "X2"}});
        AddObject(102, kLight, ID_NONE, {{"DeviceName", "E1"}, {"Category", "51"}});
    }

    // The export is checked with EXPECT_TRUE because an ASSERT macro returns without a value and
    // cannot stand in a function that returns a path. The caller gets the path even after a failed
    // export.
    fs::path Written()
    {
        const fs::path file = m_folder / "Neutral.xml";
        EXPECT_TRUE(project.ExportBillOfMaterialsXml(file.string()));
        return file;
    }
};

// The indent is a parameter since the depth follows the category: six tabs in a top-level
// category, seven in its subcategory. The quantity stays 1.000 because a component stands for one
// object; the sum belongs to the assembly.
std::string ComponentXml(const char* pszIndent, const char* pszAssembly, const char* pszName,
                         const char* pszDescription)
{
    const std::string in = pszIndent;
    return in + "<Component assemblyId=\"" + pszAssembly + "\">\n" + in + "\t<Properties>\n" + in +
           "\t\t<Property name=\"DeviceName\">" + pszName + "</Property>\n" + in +
           "\t\t<Property name=\"Description\">" + pszDescription + "</Property>\n" + in +
           "\t\t<Property name=\"Quantity\">1.000</Property>\n" + in + "\t\t<Property name=\"FixationHeight\" />\n" +
           in + "\t</Properties>\n" + in + "</Component>\n";
}

std::string EquipmentXml(const char* pszId, const char* pszDescription, const char* pszPartnumber)
{
    return std::string("\t\t\t<Equipment id=\"") + pszId +
           "\">\n"
           "\t\t\t\t<Properties>\n"
           "\t\t\t\t\t<Property name=\"Description\">" +
           pszDescription +
           "</Property>\n"
           "\t\t\t\t\t<Property name=\"DeviceGroup\" />\n"
           "\t\t\t\t\t<Property name=\"DeviceType\">Consumer</Property>\n"
           "\t\t\t\t\t<Property name=\"Image\" />\n"
           "\t\t\t\t\t<Property name=\"Partnumber\">" +
           pszPartnumber +
           "</Property>\n"
           "\t\t\t\t</Properties>\n"
           "\t\t\t</Equipment>\n";
}

// The equipment id must be one that EquipmentXml wrote, as the additive links an assembly to its
// part. For the two sockets the quantity is 1.000 + 1.000, written 2.000.
std::string AssemblyXml(const char* pszId, const char* pszQuantity, const char* pszEquipment)
{
    return std::string("\t\t\t<Assembly id=\"") + pszId +
           "\">\n"
           "\t\t\t\t<Properties>\n"
           "\t\t\t\t\t<Property name=\"Comment\" />\n"
           "\t\t\t\t\t<Property name=\"Construction\" />\n"
           "\t\t\t\t\t<Property name=\"MountingMode\" />\n"
           "\t\t\t\t\t<Property name=\"Placement\" />\n"
           "\t\t\t\t\t<Property name=\"Quantity\">" +
           pszQuantity +
           "</Property>\n"
           "\t\t\t\t</Properties>\n"
           "\t\t\t\t<Additives>\n"
           "\t\t\t\t\t<Additive equipmentId=\"" +
           pszEquipment +
           "\" />\n"
           "\t\t\t\t</Additives>\n"
           "\t\t\t</Assembly>\n";
}

// Worked out by hand: the parts in order of first use, one assembly for the two sockets with
// their summed quantity, each object under its category, the subcategory inside its category
// after the category's components, and the socket without category under "Unassigned".
TEST_F(BomXmlTest, WritesPartsAssembliesAndTheCategoryTreeAsWorkedOutByHand)
{
    // Ids count from 0, separately for equipments and assemblies. X1 and X2 both refer to assembly
    // 0, which refers to equipment 0, while E1 refers to assembly 1 and through it to equipment 1.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Project name=\"Casa Rossi\">\n"
        "\t<Installation>\n"
        "\t\t<Equipments>\n" +
        EquipmentXml("0", "Presa 16A", "PS-16") + EquipmentXml("1", "Plafoniera", "LP-36") +
        "\t\t</Equipments>\n"
        "\t\t<Assemblies>\n" +
        AssemblyXml("0", "2.000", "0") + AssemblyXml("1", "1.000", "1") +
        "\t\t</Assemblies>\n"
        "\t\t<CategoryTree>\n"
        "\t\t\t<Nodes>\n"
        "\t\t\t\t<Node name=\"Prese\">\n"
        "\t\t\t\t\t<Components>\n" +
        ComponentXml("\t\t\t\t\t\t", "0", "X1", "Presa 16A") +
        "\t\t\t\t\t</Components>\n"
        "\t\t\t\t\t<Node name=\"Luci soggiorno\">\n"
        "\t\t\t\t\t\t<Components>\n" +
        ComponentXml("\t\t\t\t\t\t\t", "1", "E1", "Plafoniera") +
        "\t\t\t\t\t\t</Components>\n"
        "\t\t\t\t\t</Node>\n"
        "\t\t\t\t</Node>\n"
        "\t\t\t\t<Node name=\"Unassigned\">\n"
        "\t\t\t\t\t<Components>\n" +
        ComponentXml("\t\t\t\t\t\t", "0", "X2", "Presa 16A") +
        "\t\t\t\t\t</Components>\n"
        "\t\t\t\t</Node>\n"
        "\t\t\t</Nodes>\n"
        "\t\t</CategoryTree>\n"
        "\t</Installation>\n"
        "</Project>\n";
    const fs::path file = Written();
    EXPECT_EQ(ReadWholeFile(file), expected);
    EXPECT_EQ(RunToEnd({"xmllint", "--noout", file.string()}, m_folder / "xmllint.log", {}), 0)
        << ReadWholeFile(m_folder / "xmllint.log");
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(BomXmlTest, ACategoryWhoseObjectIsGoneIsLeftOutWithItsSubtree)
{
    // Only the category object goes: 51 stays in the map, and the socket and the luminaire keep
    // their Category values. With its parent gone, 51 must not move up to the top level, so
    // Unassigned is the one name left there.
    project.m_mapInstallationObjects.erase(50);
    XmlDocument document;
    ASSERT_TRUE(document.LoadFile(Written()).ok);
    const XmlNode nodes = document.GetRoot()
                              .FindChildElement("Project")
                              .FindChildElement("Installation")
                              .FindChildElement("CategoryTree")
                              .FindChildElement("Nodes");
    std::vector<std::string> names;
    for (const XmlNode& node : nodes.Children())
        names.push_back(node.GetAttribute("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"Unassigned"}));
}

TEST_F(BomXmlTest, AFailedSaveNamesThePathAndTheCause)
{
    // The folder is not created beforehand, so the file cannot be opened, and the export must
    // report that instead of making the folder.
    const fs::path file = m_folder / "missing" / "Neutral.xml";
    EXPECT_FALSE(project.ExportBillOfMaterialsXml(file.string()));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_NE(prompts.Texts()[0].find(LoadResString(IDS_EXPORT_NOT_WRITTEN, {"\"" + file.string() + "\""})),
              std::string::npos)
        << prompts.Texts()[0];
    EXPECT_FALSE(fs::exists(file));
}

class ExampleBomXmlTest : public OpenedExampleTest {
protected:
    ExampleBomXmlTest() : OpenedExampleTest("example-bom-xml") {}
};

// The example flat's whole bill of materials: a golden looked at once, which pugixml and xmllint
// read back.
TEST_F(ExampleBomXmlTest, TheExampleProjectGivesItsGolden)
{
    ASSERT_TRUE(opened);
    const fs::path file = m_output / "Neutral.xml";
    ASSERT_TRUE(Project().ExportBillOfMaterialsXml(file.string()));
    // Both parsers run before the comparison, so that a file that is not well-formed is told as
    // such and not only as a difference from the golden.
    XmlDocument document;
    ASSERT_TRUE(document.LoadFile(file).ok);
    EXPECT_EQ(RunToEnd({"xmllint", "--noout", file.string()}, m_output / "xmllint.log", {}), 0)
        << ReadWholeFile(m_output / "xmllint.log");
    ExpectMatchesGoldenText("golden/example-bom-neutral.xml", ReadWholeFile(file));
}

}  // namespace
