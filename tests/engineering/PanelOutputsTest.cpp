#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/Formatting.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "support/ExpectProperties.h"
#include "support/PanelOfKinds.h"
#include "support/ProjectFixture.h"
#include "support/ScopedResString.h"

namespace {

// A project with one panel: a breaker feeding output W1 and a second breaker feeding output W2,
// and the panel's installation object -F1, below which the installation objects hang.
class PanelOutputsTest : public ProjectFixture {
protected:
    static constexpr std::uint16_t kBreakerAssembly = 20;
    static constexpr std::uint16_t kOutputAssembly = 21;
    static constexpr std::uint16_t kWiredCableAssembly = 22;
    static constexpr int kPanelObject = 1;

    PanelOutputsTest()
    {
        Kind(kBreakerAssembly, DEVTYPE_CIRCUIT_BREAKER);
        Kind(kOutputAssembly, DEVTYPE_OUTPUT);
        Kind(kWiredCableAssembly, DEVTYPE_CABLE,
             {{"CableType", "FG16OR16"}, {"CableCode", "C3"}, {"NumberOfCores", "3"}, {"SizeOfCores", "2.5mm"}});
        panel = project.CreatePanelData();
        panel->SetProperty("PanelName", "Quadro piano terra");
        for (int* output : {&w1, &w2}) {
            const int breaker = panel->GetFreeComponentId();
            panel->AddComponent(kBreakerAssembly, TREE_CABINET);
            panel->SetSelectedId(breaker);
            *output = panel->GetFreeComponentId();
            panel->AddComponent(kOutputAssembly, TREE_CABINET);
            panel->SetSelectedId(ID_NONE);
            panel->GetComponent(*output)->SetVoltage(230.0);
        }
        panel->GetComponent(w1)->SetDeviceName("W1");
        panel->GetComponent(w2)->SetDeviceName("W2");
        AddObject(kPanelObject, kPanelAssembly, ID_NONE, {{"PanelID", "0"}, {"DeviceName", "-F1"}});
    }

    std::string Link(int nOutput) const { return std::to_string(nOutput); }
    CVoComponent& Output(int nID) const { return *panel->GetComponent(nID); }

    CVoPanel* panel = nullptr;
    int w1 = -1;
    int w2 = -1;
};

TEST_F(PanelOutputsTest, AnOutputTakesTheSumsOfWhatItFeeds)
{
    const std::string link = Link(w1);
    AddObject(2, kSocketAssembly, kPanelObject, {{"OutputLinkID", link.c_str()}, {"Power", "100.00"}});
    AddObject(3, kWiredCableAssembly, 2, {{"Length", "5000mm"}, {"LengthVirtual", "300mm"}});
    AddObject(4, kSocketAssembly, kPanelObject, {{"OutputLinkID", link.c_str()}, {"Power", "150.00"}});
    AddObject(5, kLuminaireAssembly, 4, {{"Power", "60.00"}});
    AddObject(6, kCableAssembly, 4, {{"Length", "7000mm"}});
    project.UpdatePanelOutputs();

    CVoComponent& output = Output(w1);
    EXPECT_EQ(output.GetNumberOfConnections(), 5);
    EXPECT_DOUBLE_EQ(output.GetPower(), 310.0);
    ExpectProperties(output, {{"NumberOfSocketOutlets", "2"},
                              {"NumberOfLuminaires", "1"},
                              {"CableType", "FG16OR16"},
                              {"CableCode", "C3"},
                              {"NumberOfCores", "3"},
                              {"SizeOfCores", "2.5mm"}});
    // The transparent cable adds no length.
    EXPECT_EQ(output.GetProperty("CableLength"), FormatLengthMm(5300 * UnitsPerMm));
    EXPECT_EQ(output.GetProperty("PanelName"), "-F1");
    for (const int id : {2, 3, 4, 5, 6}) {
        EXPECT_EQ(ObjectAt(id).GetProperty("PanelName"), "-F1") << id;
        EXPECT_EQ(ObjectAt(id).GetProperty("OutputName"), "W1") << id;
    }
    EXPECT_DOUBLE_EQ(ObjectAt(5).GetVoltage(), 230.0);
    EXPECT_EQ(panel->GetProperty("PanelTagName"), "-F1");
    EXPECT_EQ(ObjectAt(kPanelObject).GetProperty("PanelLabel"), "Quadro piano terra");
    EXPECT_DOUBLE_EQ(ObjectAt(kPanelObject).GetPower(), 310.0);
}

TEST_F(PanelOutputsTest, UnlinkedObjectsAndLinksToNoOutputCountForThePanelAlone)
{
    // One object links nothing, one a deleted output, one the breaker, which is no output.
    AddObject(2, kSocketAssembly, kPanelObject, {{"OutputLinkID", "-1"}, {"Power", "100.00"}});
    AddObject(3, kSocketAssembly, kPanelObject, {{"OutputLinkID", "999"}, {"Power", "20.00"}});
    AddObject(4, kSocketAssembly, kPanelObject, {{"OutputLinkID", "0"}, {"Power", "5.00"}});
    AddObject(5, kLuminaireAssembly, 4, {{"OutputLinkID", "0"}, {"Power", "1.00"}});
    Output(w2).SetPower(40.0);
    project.UpdatePanelOutputs();

    for (const int id : {2, 3, 4, 5}) {
        EXPECT_EQ(ObjectAt(id).GetOutputLinkID(), -1) << id;
        EXPECT_EQ(ObjectAt(id).GetProperty("PanelName"), "-F1") << id;
        EXPECT_FALSE(ObjectAt(id).HasOwnProperty("OutputName")) << id;
    }
    // Outputs that never fed anything keep the power the user typed.
    EXPECT_DOUBLE_EQ(Output(w2).GetPower(), 40.0);
    EXPECT_EQ(Output(w2).GetNumberOfConnections(), 0);
    EXPECT_DOUBLE_EQ(ObjectAt(kPanelObject).GetPower(), 166.0);
}

TEST_F(PanelOutputsTest, AnOutputThatFedSomethingAndNowFeedsNothingIsEmptied)
{
    const std::string link = Link(w1);
    AddObject(2, kSocketAssembly, kPanelObject, {{"OutputLinkID", link.c_str()}, {"Power", "100.00"}});
    AddObject(3, kWiredCableAssembly, 2, {{"Length", "5000mm"}});
    project.UpdatePanelOutputs();
    ASSERT_EQ(Output(w1).GetNumberOfConnections(), 2);

    ObjectAt(2).SetOutputLinkID(-1);
    project.UpdatePanelOutputs();
    CVoComponent& output = Output(w1);
    EXPECT_DOUBLE_EQ(output.GetPower(), 0.0);
    EXPECT_EQ(output.GetNumberOfConnections(), 0);
    for (const char* key : {"CableType", "SizeOfCores", "NumberOfCores", "CableLength", "NumberOfConsumers"})
        EXPECT_EQ(output.GetProperty(key), "") << key;
}

TEST_F(PanelOutputsTest, SymbolLabelsCountTheConsumerAssemblies)
{
    project.SetProperty("GeneralIncludeSymbolLabels", "On");
    const std::string link = Link(w1);
    AddObject(2, kSocketAssembly, kPanelObject, {{"OutputLinkID", link.c_str()}});
    AddObject(3, kSocketAssembly, kPanelObject, {{"OutputLinkID", link.c_str()}});
    AddObject(4, kLuminaireAssembly, kPanelObject, {{"OutputLinkID", link.c_str()}});
    project.UpdatePanelOutputs();
    EXPECT_EQ(Output(w1).GetProperty("UsedConsumerAssemblies"), "1;2#2;1#");
}

TEST_F(PanelOutputsTest, APanelCollectsOnlyItsCablesAsConnected)
{
    AddObject(2, kPanelAssembly, kPanelObject, {{"PanelID", "-1"}});
    AddObject(3, kCableAssembly, 2);
    AddObject(4, kSocketAssembly, 2);
    std::vector<CVoNode*> nodes;
    project.CollectConnectedNodes(NodeOf(kPanelObject), nodes, true);
    std::vector<int> ids;
    for (const CVoNode* node : nodes)
        ids.push_back(node->GetID());
    // The panel object below contributes itself only, for it has no cable of its own.
    EXPECT_EQ(ids, (std::vector<int>{kPanelObject}));

    nodes.clear();
    project.CollectConnectedNodes(NodeOf(2), nodes, true);
    ids.clear();
    for (const CVoNode* node : nodes)
        ids.push_back(node->GetID());
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));

    nodes.clear();
    project.CollectPanelNodes(&project.m_nodeInstallationTree, nodes);
    ids.clear();
    for (const CVoNode* node : nodes)
        ids.push_back(node->GetID());
    EXPECT_EQ(ids, (std::vector<int>{2, kPanelObject}));
}

// The circuit lettering of the language builds. The Dutch build letters the outputs in tree order
// and groups what each feeds: the letter with the object's branch number, which an object in a
// subtree takes from the branch above it. The German build puts an end terminal "X?" between a
// leaf device and the output it gains. Other builds do neither.
struct LetteringCase {
    const char* language;
    std::vector<std::string> letters;  // of W1, W2 and the output gained
    std::vector<std::string> groups;   // of objects 2, 3, 4 and 5
    const char* terminal;              // TerminalName above the gained output, "" for none
};

class CircuitLetteringTest : public PanelOutputsTest, public testing::WithParamInterface<LetteringCase> {};

TEST_P(CircuitLetteringTest, OutputsAndWhatTheyFeedGetTheLettersOfTheBuild)
{
    const LetteringCase& c = GetParam();
    ScopedResString language(IDS_LANGUAGE_CODE, c.language);
    Kind(30, DEVTYPE_OUTPUT, {{"GenericPart", "On"}});
    Kind(31, DEVTYPE_END_TERMINAL, {{"GenericPart", "On"}});
    const int leaf = panel->GetFreeComponentId();
    panel->AddComponent(kBreakerAssembly, TREE_CABINET);
    panel->GetComponent(leaf)->SetProperty("NumberOfPoles", "1P+N");
    panel->InsertMissingOutputs();

    const CVoNode* below = panel->FindCircuitNode(leaf);
    ASSERT_EQ(below->GetChildCount(), 1u);
    if (*c.terminal != '\0') {
        const CVoComponent* terminal = below->GetChild(0)->GetComponent(panel->GetComponents());
        ASSERT_EQ(terminal->GetDeviceType(), DEVTYPE_END_TERMINAL);
        EXPECT_EQ(terminal->GetProperty("TerminalName"), c.terminal);
        EXPECT_EQ(terminal->GetProperty("NumberOfPoles"), "1P+N");
        below = below->GetChild(0);
        ASSERT_EQ(below->GetChildCount(), 1u);
    }
    const CVoComponent* gained = below->GetChild(0)->GetComponent(panel->GetComponents());
    ASSERT_EQ(gained->GetDeviceType(), DEVTYPE_OUTPUT);

    const std::string link = Link(w2);
    AddObject(2, kSocketAssembly, kPanelObject, {{"OutputLinkID", link.c_str()}});
    AddObject(3, kSocketAssembly, kPanelObject, {{"OutputLinkID", link.c_str()}});
    AddObject(4, kSocketAssembly, kPanelObject, {{"OutputLinkID", link.c_str()}});
    AddObject(5, kLuminaireAssembly, 3);
    project.UpdatePanelOutputs();

    EXPECT_EQ(
        (std::vector<std::string>{Output(w1).GetProperty("CircuitIndexID"), Output(w2).GetProperty("CircuitIndexID"),
                                  gained->GetProperty("CircuitIndexID")}),
        c.letters);
    std::vector<std::string> groups;
    for (const int id : {2, 3, 4, 5})
        groups.push_back(ObjectAt(id).GetProperty("CircuitGroup"));
    EXPECT_EQ(groups, c.groups);
}

INSTANTIATE_TEST_SUITE_P(Builds, CircuitLetteringTest,
                         testing::Values(LetteringCase{"NDL", {"A", "B", "C"}, {"B1", "B2", "B3", "B2"}, ""},
                                         LetteringCase{"GER", {"", "", ""}, {"", "", "", ""}, "X?"},
                                         LetteringCase{"ITA", {"", "", ""}, {"", "", "", ""}, ""}),
                         [](const auto& info) { return std::string(info.param.language); });

using CircuitLettersTest = PanelOfKinds;

TEST_F(CircuitLettersTest, LettersRunOnPastZInCapitals)
{
    std::vector<int> outputs;
    for (int i = 0; i < 60; ++i)
        outputs.push_back(AddBelow(Add(kBreaker), kOutput));
    panel.AssignCircuitIndexLetters();
    const std::pair<int, const char*> cases[] = {{0, "A"},   {1, "B"},   {2, "C"},   {25, "Z"},  {26, "AA"},
                                                 {27, "AB"}, {29, "AD"}, {51, "AZ"}, {52, "BA"}, {59, "BH"}};
    for (const auto& [index, letter] : cases)
        EXPECT_EQ(panel.GetComponent(outputs[static_cast<std::size_t>(index)])->GetProperty("CircuitIndexID"), letter)
            << index;
}

TEST_F(CircuitLettersTest, MissingOutputsGoBelowLeafDevicesOnly)
{
    Kind(30, DEVTYPE_OUTPUT, {{"GenericPart", "On"}});
    const int main = Add(kBreaker);
    const int fed = AddBelow(main, kBreaker);
    const int alone = Add(kBreaker);
    const int done = AddBelow(alone, kOutput);
    panel.SetSelectedId(main);
    panel.InsertMissingOutputs();

    EXPECT_EQ(panel.GetSelectedId(), ID_NONE);
    const CVoNode* feeding = panel.FindCircuitNode(main);
    ASSERT_EQ(feeding->GetChildCount(), 1u);
    EXPECT_EQ(feeding->GetChild(0)->GetID(), fed);
    const CVoNode* leaf = panel.FindCircuitNode(fed);
    ASSERT_EQ(leaf->GetChildCount(), 1u);
    EXPECT_EQ(leaf->GetChild(0)->GetAssemblyId(panel.GetComponents()), 30);
    EXPECT_EQ(ChildIds(*panel.FindCircuitNode(alone)), (std::vector<int>{done}));
}

}  // namespace
