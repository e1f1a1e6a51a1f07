/*
 * Checks the rules that choose single-line symbols for a device: reading them from XML, resolving
 * them against a property map, storing them in an archive and renaming tags for the Italian and
 * French variants. Most checks turn rules or elements into text with the Describe overloads and
 * compare that, so one wrong field shows in the failure message. Diagnostics from reading go
 * through the ReportError hook, which the derived classes here override, while messages to the
 * user are caught by the prompt recorder of the fixture. The XML tests depend on fixture files,
 * whose contents the expected texts mirror.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/ModelClasses.h"
#include "model/SldPropertySwitch.h"
#include "model/SldSymbolDevice.h"
#include "model/SldSymbolElement.h"
#include "model/SldSymbolRules.h"
#include "platform/Archive.h"
#include "platform/FileException.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"
#include "support/ObjectRecord.h"
#include "support/RecordingPrompt.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

std::filesystem::path Fixture(const char* name)
{
    return std::filesystem::path(PLANTORA_FIXTURES) / "symbolrules" / name;
}

// Keeps the diagnostics that the program itself drops, so that tests can read them.
class RecordingRules : public CVoSldSymbolRules {
public:
    // Mutable because the hook that fills it is const. It is not cleared between loads, so it
    // holds the messages of every file read through this object.
    mutable Strings m_arrDiagnostics;

protected:
    void ReportError(const std::string& strText) const override { m_arrDiagnostics.push_back(strText); }
};

// Fails as a broken document object model would mid-read: at the diagnostic of a repeated device,
// when a complete device rule has been entered already.
class FailingRules : public CVoSldSymbolRules {
public:
    FailingRules(std::int32_t nCode, std::string strText) : m_nCode(nCode), m_strText(std::move(strText)) {}

protected:
    void ReportError(const std::string& strText) const override
    {
        // Other diagnostics pass without effect. That matters because parsing.xml first reports a
        // repeated value, Error6, and the failure must come later, when a device is already in the
        // rules.
        if (strText.ends_with("Error12"))
            throw XmlException(m_nCode, m_strText);
    }

private:
    std::int32_t m_nCode;
    std::string m_strText;
};

// Writes tag, offsets and direction, as in S00101@5,-7,North. An element with no direction ends in
// a comma, and one with no tag starts with the @ sign.
std::string Describe(const CVoSldSymbolElement& element)
{
    return element.GetTag() + Format("@%ld,%ld,", element.GetOffsetX(), element.GetOffsetY()) + element.GetDirection();
}

// The parameter first lets a test leave out elements that were in the array before the call under
// test.
Strings Describe(const CVoSldSymbolRules::ElementArray& elements, std::size_t first = 0)
{
    Strings result;
    for (std::size_t i = first; i < elements.size(); ++i)
        result.push_back(Describe(*elements[i]));
    return result;
}

// The cases appear in the order GetCases yields them, and the expected texts rely on it: the empty
// value comes before 1, and RCCB before rcbo. Brackets make blanks inside a value visible.
std::string Describe(const CVoSldPropertySwitch& propertySwitch)
{
    std::string text = "default " + Describe(propertySwitch.GetDefault()) + ";";
    for (const auto& [strValue, pElement] : propertySwitch.GetCases())
        text += " [" + strValue + "] " + Describe(*pElement) + ";";
    return text;
}

// Every field of the rules, with the switches in the order the device holds them.
std::string Describe(const CVoSldSymbolRules& rules)
{
    std::string text;
    for (const auto& [strDeviceType, pDevice] : rules.GetDevices()) {
        text += strDeviceType + " base " + pDevice->GetBaseTag() + " additives";
        for (const std::string& tag : pDevice->GetAdditiveTags())
            text += " " + tag;
        text += "\n";
        for (const auto& [strKey, pSwitch] : pDevice->GetBaseSwitches())
            text += "  base switch " + strKey + ": " + Describe(*pSwitch) + "\n";
        for (const auto& [strKey, pSwitch] : pDevice->GetDecorationSwitches())
            text += "  decoration switch " + strKey + ": " + Describe(*pSwitch) + "\n";
    }
    return text;
}

// Gives the keys alone, for tests concerned with the order of the switches. That order counts,
// since a later base switch can replace the choice of an earlier one.
Strings SwitchKeys(const SldSwitchList& switches)
{
    Strings keys;
    for (const auto& [strKey, pSwitch] : switches)
        keys.push_back(strKey);
    return keys;
}

class SymbolRulesTest : public ::testing::Test {
protected:
    // The archive tests store and load objects by class name, so the model classes are registered
    // before each test.
    void SetUp() override { RegisterModelClasses(); }

    // Collects the messages a test would otherwise show to the user. Tests that loop over cases
    // clear it at the start of each turn.
    RecordingPrompt m_prompts;
};

// The number of pieces is the number of separators plus one, so the empty text gives one empty
// piece and a single comma gives two. Blanks are kept, as in " 2 "; dropping the leading ones is
// left to the reading of case values.
TEST_F(SymbolRulesTest, SplitValuesKeepsEveryPieceBetweenSeparators)
{
    const struct {
        const char* text;
        Strings pieces;
    } cases[] = {
        {"RCCB", {"RCCB"}},       {"", {""}},      {"1, 2 ,3", {"1", " 2 ", "3"}},
        {"a,,b", {"a", "", "b"}}, {",", {"", ""}}, {"a,", {"a", ""}},
    };
    for (const auto& c : cases) {
        // Starts with an entry already there to show that the pieces are appended and the array is
        // not emptied.
        CStringArray pieces{"kept"};
        EXPECT_TRUE(CVoSldSymbolRules::SplitValues(pieces, c.text, ','));
        Strings expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, expected) << c.text;
    }
}

TEST_F(SymbolRulesTest, ReadsCaseValuesWithLeadingBlanksDroppedAndEmptyPiecesKept)
{
    RecordingRules rules;
    ASSERT_TRUE(rules.LoadXml(Fixture("parsing.xml")));

    // Each value is a key of its own, even where several share one symbol. The blank after the 2
    // is part of its key, so a device with the plain value 2 would get the default.
    CVoSldSymbolDevice* pDevice = rules.FindDevice("CircuitBreaker");
    ASSERT_NE(pDevice, nullptr);
    CVoSldPropertySwitch* pPoles = pDevice->FindBaseSwitch("Poles");
    ASSERT_NE(pPoles, nullptr);
    // "7" has a Symbol without a tag, the other two Cases no Values: none of them adds a case.
    EXPECT_EQ(Describe(*pPoles),
              "default S00110@0,12,;"
              " [] S00101@5,-7,North;"
              " [1] S00101@5,-7,North;"
              " [2 ] S00101@5,-7,North;"
              " [3] S00101@5,-7,North;"
              " [4] S00101@5,-7,North;"
              " [5] S00103@0,0,;"
              " [6] S00106@1,9,East;");
    // A repeated value keeps its first symbol and says so.
    EXPECT_EQ(rules.m_arrDiagnostics, (Strings{"Already exist : Poles - 3 - CircuitBreaker Error6",
                                               "Property already defined: CircuitBreaker - CircuitBreaker Error12"}));
    EXPECT_TRUE(m_prompts.Empty());
}

// Additive tags are kept as listed, so S00200 stands there twice. A switch default may lack a tag
// and still have an offset, as @6,0 does for Actuator. Base and decoration switches are separate
// lists, and both can have one for Poles.
TEST_F(SymbolRulesTest, ReadsTagsDefaultsAndTheFirstOfDuplicatedDevices)
{
    RecordingRules rules;
    ASSERT_TRUE(rules.LoadXml(Fixture("parsing.xml")));

    // The element without DeviceType is ignored; element texts are taken without surrounding blanks.
    EXPECT_EQ(Describe(rules),
              "CircuitBreaker base S00150 additives S00200 S00201 S00200\n"
              "  base switch Poles: " +
                  Describe(*rules.FindDevice("CircuitBreaker")->FindBaseSwitch("Poles")) +
                  "\n"
                  "  base switch Actuator: default @6,0,; [Motor] S00120@0,0,;\n"
                  "  decoration switch Poles: default @0,0,; [1] S00160@0,0,;\n"
                  "Socket base S00500 additives\n");
}

// The messages come in reading order, and each ends with a number that tells the kind of slip.
// Error6 and Error3 stand there more than once, so a slip is reported each time it occurs. Reading
// goes on after each one, and the valid rules around it are kept.
TEST_F(SymbolRulesTest, ReportsEveryKindOfSlipAndReadsOnAfterIt)
{
    RecordingRules rules;
    ASSERT_TRUE(rules.LoadXml(Fixture("diagnostics.xml")));

    EXPECT_EQ(rules.m_arrDiagnostics, (Strings{
                                          "Unknown SymbolRules XML tag: <Library> in <RootStructure> Error1",
                                          "Unknown SymbolRules XML tag: <Picture> - <Base> - Switch Error5",
                                          "Already exist : Poles - 1 - Switch Error6",
                                          "Already exist : Poles - 1 - Switch Error6",
                                          "Unknown SymbolRules XML tag: <Otherwise> - <Case> - Switch Error7",
                                          "Property already defined: Poles - Switch Error3",
                                          "Unknown SymbolRules XML tag: <Label> in <SymbolDevice> - Switch Error2",
                                          "Unknown SymbolRules XML tag: <Case> in <VoSymbolDecoration> - Switch Error4",
                                          "Property already defined: Actuator - Switch Error3",
                                          "Property already defined: Switch - Socket Error12",
                                      }));
    // A base switch and a decoration switch on the same key are no duplicates of each other.
    EXPECT_EQ(Describe(rules),
              "Socket base S00500 additives\n"
              "Switch base S00400 additives\n"
              "  base switch Poles: default @0,0,; [1] S00402@0,0,; [2] S00403@0,0,;\n"
              "  decoration switch Poles: default @0,0,; [1] S00410@0,0,;\n"
              "  decoration switch Actuator: default @0,0,; [Motor] S00411@0,0,;\n");
    // The diagnostics reach no one but the hook.
    EXPECT_TRUE(m_prompts.Empty());
    // The same file read through the plain class shows nothing to the user, so its own hook raises
    // no prompt.
    CVoSldSymbolRules silent;
    ASSERT_TRUE(silent.LoadXml(Fixture("diagnostics.xml")));
    EXPECT_TRUE(m_prompts.Empty());
}

// Unlike a slip inside a readable file, a file that cannot be read makes LoadXml return false. The
// four paths are broken XML, a file that does not exist, an empty file and a folder.
TEST_F(SymbolRulesTest, FilesThatCannotBeReadLeaveTheRulesEmptyWithoutAMessage)
{
    const std::filesystem::path folder = std::filesystem::path(PLANTORA_TEST_OUTPUT) / "symbolrules";
    std::filesystem::create_directories(folder);
    const std::filesystem::path empty = folder / "empty.xml";
    {
        // The temporary stream creates the file and closes it at the end of the statement, which
        // leaves a file of zero bytes.
        std::ofstream(empty).flush();
    }

    for (const std::filesystem::path& path : {Fixture("malformed.xml"), Fixture("missing.xml"), empty, folder}) {
        RecordingRules rules;
        // Good rules are loaded first, so the empty result afterwards shows that a failed load
        // drops what was held before.
        ASSERT_TRUE(rules.LoadXml(Fixture("resolution.xml")));
        EXPECT_FALSE(rules.LoadXml(path)) << path;
        EXPECT_TRUE(rules.GetDevices().empty()) << path;
        EXPECT_TRUE(rules.m_arrDiagnostics.empty()) << path;
    }
    EXPECT_TRUE(m_prompts.Empty());
}

// Two cases whose values differ only in a byte that is not UTF-8 would reach the archive as one
// replacement character, so one rule would silently replace the other: the file is refused.
TEST_F(SymbolRulesTest, RulesWithBytesThatAreNotUtf8AreRefusedWhole)
{
    const std::filesystem::path folder = std::filesystem::path(PLANTORA_TEST_OUTPUT) / "symbolrules";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "not-utf8.xml";
    // Opened as binary so that the two single bytes reach the file unchanged. Each hex escape ends
    // at the backslash that follows it. The stream is a temporary, so the file is complete and
    // closed before LoadXml opens it.
    std::ofstream(path, std::ios::binary) << "<RootStructure><SymbolDevice DeviceType=\"Switch\"><Base>"
                                             "<Symbol>S1</Symbol><PropertySwitch PropertyName=\"Kind\">"
                                             "<Case Values=\"Pi\xE8\"><Symbol>S2</Symbol></Case>"
                                             "<Case Values=\"Pi\xE9\"><Symbol>S3</Symbol></Case>"
                                             "</PropertySwitch></Base></SymbolDevice></RootStructure>";
    RecordingRules rules;
    // Rules are already held at this point, so the check for an empty result covers both the old
    // ones and anything taken from the refused file.
    ASSERT_TRUE(rules.LoadXml(Fixture("resolution.xml")));
    EXPECT_FALSE(rules.LoadXml(path));
    EXPECT_TRUE(rules.GetDevices().empty());
}

// When the XML layer throws, its text is shown if it has one; otherwise a text is made from the
// code. The code 0x80040205 lies 5 above 0x80040200 and so gives "IDispatch error #5". It is cast
// because the value does not fit a positive 32-bit int.
TEST_F(SymbolRulesTest, AFailingXmlLayerShowsItsTextAndKeepsNothingHalfRead)
{
    const struct {
        std::int32_t code;
        const char* text;
        const char* shown;
    } cases[] = {
        {XmlErrorCode::Pointer, "The XML node does not exist", "The XML node does not exist"},
        {XmlErrorCode::Fail, "", "Unknown error 0x80004005"},
        {static_cast<std::int32_t>(0x80040205u), "", "IDispatch error #5"},
    };
    for (const auto& c : cases) {
        m_prompts.Clear();
        FailingRules rules(c.code, c.text);
        EXPECT_FALSE(rules.LoadXml(Fixture("parsing.xml")));
        // One device was entered in full before the exception, so the rules are empty only if the
        // failed load throws that one away too.
        EXPECT_TRUE(rules.GetDevices().empty());
        // What failed in the user's words, the XML layer's own text as the cause.
        const std::string words = LoadResString(IDS_ERR_SYMBOL_RULES_UNREADABLE, {QuotedPath(Fixture("parsing.xml"))});
        // Comparing with a list of one text also proves that the user sees a single message for
        // each failure.
        EXPECT_EQ(m_prompts.Texts(), Strings{WithDetail(words, c.shown)});
        EXPECT_EQ(m_prompts.Entries().at(0).buttons, PromptButtons::Ok);
    }
}

// The result is built as base symbol, then additives, then decorations in file order. A matching
// case replaces tag, offsets and direction together, while a default replaces the tag alone. With
// Poles 1 and then Mounting DIN, S00101@5,-7,North therefore becomes S00140@5,-7,North. If no base
// tag is chosen in the end, the call returns false and shows a message; for a device type without
// rules it returns false and shows none.
TEST_F(SymbolRulesTest, ResolvesBaseAdditiveAndDecorationSymbols)
{
    CVoSldSymbolRules rules;
    ASSERT_TRUE(rules.LoadXml(Fixture("resolution.xml")));
    const Strings additives{"S00200@0,0,", "S00201@0,0,"};
    // Puts the additives of CircuitBreaker between the base symbol and the decorations, since they
    // appear in every result for that device.
    auto withAdditives = [&](std::string base, Strings decorations = {}) {
        Strings all{std::move(base)};
        all.insert(all.end(), additives.begin(), additives.end());
        all.insert(all.end(), decorations.begin(), decorations.end());
        return all;
    };

    const struct {
        const char* what;
        const char* deviceType;
        PropertyMap properties;
        bool result;
        Strings elements;
        bool message;
    } cases[] = {
        {"no switch property: the base symbol, no default",
         "CircuitBreaker",
         {},
         true,
         withAdditives("S00100@0,0,"),
         false},
        {"a case takes tag, offsets and direction",
         "CircuitBreaker",
         {{"Poles", "1"}},
         true,
         withAdditives("S00101@5,-7,North"),
         false},
        {"a trailing blank belongs to the value",
         "CircuitBreaker",
         {{"Poles", "2 "}},
         true,
         withAdditives("S00101@5,-7,North"),
         false},
        {"the empty piece matches the empty text",
         "CircuitBreaker",
         {{"Poles", ""}},
         true,
         withAdditives("S00101@5,-7,North"),
         false},
        {"the piece after a blank is entered without it",
         "CircuitBreaker",
         {{"Poles", "3"}},
         true,
         withAdditives("S00101@5,-7,North"),
         false},
        {"no case: the default tag without its offsets",
         "CircuitBreaker",
         {{"Poles", "2"}},
         true,
         withAdditives("S00109@0,0,"),
         false},
        {"a later switch replaces the choice of an earlier one",
         "CircuitBreaker",
         {{"Poles", "9"}, {"Actuator", "Motor"}},
         true,
         withAdditives("S00120@1,1,"),
         false},
        {"no case and no default keeps the earlier choice",
         "CircuitBreaker",
         {{"Poles", "1"}, {"Actuator", "motor"}},
         true,
         withAdditives("S00101@5,-7,North"),
         false},
        {"a default keeps the offsets chosen before it",
         "CircuitBreaker",
         {{"Poles", "1"}, {"Mounting", "DIN"}},
         true,
         withAdditives("S00140@5,-7,North"),
         false},
        {"a decoration case is copied whole",
         "CircuitBreaker",
         {{"ResidualCurrentProtection", "RCCB"}},
         true,
         withAdditives("S00100@0,0,", {"S00108-1@0,-20,South"}),
         false},
        {"a decoration default drops its offsets and direction",
         "CircuitBreaker",
         {{"ResidualCurrentProtection", "RCBO"}},
         true,
         withAdditives("S00100@0,0,", {"S00108-9@0,0,"}),
         false},
        {"decorations come in file order",
         "CircuitBreaker",
         {{"ResidualCurrentProtection", "RCCB"}, {"Auxiliary", "On"}},
         true,
         withAdditives("S00100@0,0,", {"S00108-1@0,-20,South", "S00130@10,0,"}),
         false},
        {"a decoration without case or default adds nothing",
         "CircuitBreaker",
         {{"Auxiliary", "Off"}},
         true,
         withAdditives("S00100@0,0,"),
         false},
        {"an empty base tag chosen by a switch",
         "Contactor",
         {{"Coil", "AC"}},
         true,
         {"S00310@0,15,North", "S00300@0,0,"},
         false},
        {"an empty base tag that no switch fills", "Contactor", {}, false, {}, true},
        {"no base tag outweighs additives and decorations",
         "Contactor",
         {{"Coil", "DC"}, {"Auxiliary", "On"}},
         false,
         {},
         true},
        {"a device type without rules", "Lamp", {{"Poles", "1"}}, false, {}, false},
        {"device types are compared exactly", "circuitbreaker", {}, false, {}, false},
    };
    for (const auto& c : cases) {
        m_prompts.Clear();
        CVoSldSymbolRules::ElementArray elements;
        // An element the caller already holds. It must stay first, because ResolveSymbols appends
        // to the array; in the failing cases nothing is added after it.
        elements.push_back(std::make_unique<CVoSldSymbolElement>("Pole", 0, 0, ""));
        EXPECT_EQ(rules.ResolveSymbols(c.deviceType, c.properties, elements), c.result) << c.what;
        ASSERT_FALSE(elements.empty());
        EXPECT_EQ(elements[0]->GetTag(), "Pole") << c.what;
        EXPECT_EQ(Describe(elements, 1), c.elements) << c.what;
        EXPECT_EQ(m_prompts.Texts(),
                  c.message ? Strings{LoadResString(IDS_ERR_NO_BASE_SYMBOL_RULE, {c.deviceType})} : Strings{})
            << c.what;
    }
}

// Fixes the stored layout byte for byte, with the expected record written by hand. A change in the
// order or width of a field fails here, even if storing and loading still agree with each other.
TEST_F(SymbolRulesTest, ArchiveRecordHasTheFieldsInTheirOrder)
{
    CVoSldSymbolRules rules;
    auto pDevice = std::make_unique<CVoSldSymbolDevice>();
    pDevice->SetBaseTag("S1");
    // The device owns the switch, and the returned pointer is used to fill it in place. The
    // decoration switch R is left as created, so its record has an empty default and no cases.
    CVoSldPropertySwitch* pBase = pDevice->AddBaseSwitch("P");
    pBase->SetDefault(CVoSldSymbolElement("D", 1, 2, "N"));
    pBase->AddCase("v", CVoSldSymbolElement("E", -3, 4, "S"));
    pDevice->AddDecorationSwitch("R");
    pDevice->GetAdditiveTags().push_back("A");
    rules.GetDevices().emplace("CB", std::move(pDevice));

    Bytes expected;
    {
        Archive ar(expected, Archive::Mode::Store);
        // The first object of a class is preceded by the tag 0xFFFF, the schema number 1 and the
        // class name with its length in 16 bits.
        auto newClass = [&](const std::string& name) {
            ar << std::uint16_t{0xFFFF} << std::uint16_t{1} << static_cast<std::uint16_t>(name.size());
            ar.Write(name.data(), name.size());
        };
        ar.WriteCount(1);
        ar.WriteString("CB");
        newClass("CVoSldSymbolDevice");
        ar.WriteString("S1");
        ar.WriteCount(1);
        ar.WriteString("P");
        newClass("CVoSldPropertySwitch");
        // The default of a switch is written directly as its four fields, without a class header.
        // A case further down is written as an object and does have one.
        ar.WriteString("D");
        ar << std::int32_t{1} << std::int32_t{2};
        ar.WriteString("N");
        ar.WriteCount(1);
        ar.WriteString("v");
        newClass("CVoSldSymbolElement");
        ar.WriteString("E");
        ar << std::int32_t{-3} << std::int32_t{4};
        ar.WriteString("S");
        ar.WriteCount(1);
        ar.WriteString("R");
        // The second switch refers to the class read third (device class, device, switch class).
        ar << std::uint16_t{0x8003};
        ar.WriteString("");
        ar << std::int32_t{0} << std::int32_t{0};
        ar.WriteString("");
        ar.WriteCount(0);
        // The additive tags come last in the record, after both lists of switches.
        ar.WriteCount(1);
        ar.WriteString("A");
        // Closed before the comparison, so that everything written has reached the expected bytes.
        ar.Close();
    }
    EXPECT_EQ(StoreRecord(rules), expected);
}

// Equal descriptions show that the rules survive the trip, and equal bytes on storing again show
// that nothing outside the description got lost or changed its order.
TEST_F(SymbolRulesTest, ArchiveRoundTripKeepsEveryRuleAndTheSwitchOrder)
{
    for (const char* name : {"resolution.xml", "parsing.xml", "variants.xml"}) {
        CVoSldSymbolRules rules;
        ASSERT_TRUE(rules.LoadXml(Fixture(name)));
        const Bytes bytes = StoreRecord(rules);

        CVoSldSymbolRules loaded;
        LoadRecord(loaded, bytes);
        EXPECT_EQ(Describe(loaded), Describe(rules)) << name;
        EXPECT_EQ(StoreRecord(loaded), bytes) << name;
    }

    CVoSldSymbolRules rules;
    ASSERT_TRUE(rules.LoadXml(Fixture("resolution.xml")));
    // These two keys are not in alphabetical order, so a container that sorted them while loading
    // would be noticed.
    ASSERT_EQ(SwitchKeys(rules.FindDevice("CircuitBreaker")->GetDecorationSwitches()),
              (Strings{"ResidualCurrentProtection", "Auxiliary"}));
    CVoSldSymbolRules loaded;
    LoadRecord(loaded, StoreRecord(rules));
    EXPECT_EQ(SwitchKeys(loaded.FindDevice("CircuitBreaker")->GetBaseSwitches()),
              (Strings{"Poles", "Actuator", "Mounting"}));
    EXPECT_EQ(SwitchKeys(loaded.FindDevice("CircuitBreaker")->GetDecorationSwitches()),
              (Strings{"ResidualCurrentProtection", "Auxiliary"}));
    // Resolves with the loaded rules as well. The array starts empty here, so the base symbol is
    // its first element.
    CVoSldSymbolRules::ElementArray elements;
    EXPECT_TRUE(loaded.ResolveSymbols("CircuitBreaker", {{"ResidualCurrentProtection", "RCCB"}, {"Auxiliary", "On"}},
                                      elements));
    EXPECT_EQ(Describe(elements),
              (Strings{"S00100@0,0,", "S00200@0,0,", "S00201@0,0,", "S00108-1@0,-20,South", "S00130@10,0,"}));
}

// Loading from an archive merges: Socket stays, Contactor is added, and the CircuitBreaker from
// the archive replaces the one held, so its base tag changes from S00150 to S00100. Reading XML
// treats a repeated device the other way round and keeps the first.
TEST_F(SymbolRulesTest, LoadingEntersArchivedDevicesIntoTheRulesHeld)
{
    CVoSldSymbolRules source;
    ASSERT_TRUE(source.LoadXml(Fixture("resolution.xml")));
    const Bytes bytes = StoreRecord(source);

    CVoSldSymbolRules rules;
    ASSERT_TRUE(rules.LoadXml(Fixture("parsing.xml")));
    LoadRecord(rules, bytes);
    Strings names;
    for (const auto& [strDeviceType, pDevice] : rules.GetDevices())
        names.push_back(strDeviceType);
    EXPECT_EQ(names, (Strings{"CircuitBreaker", "Contactor", "Socket"}));
    EXPECT_EQ(rules.FindDevice("CircuitBreaker")->GetBaseTag(), "S00100");
}

TEST_F(SymbolRulesTest, ATruncatedArchiveThrowsAndChangesNothing)
{
    CVoSldSymbolRules source;
    ASSERT_TRUE(source.LoadXml(Fixture("resolution.xml")));
    const Bytes bytes = StoreRecord(source);

    CVoSldSymbolRules rules;
    ASSERT_TRUE(rules.LoadXml(Fixture("parsing.xml")));
    const std::string before = Describe(rules);
    // Tries each length from 0 to one byte short of the full record, so the cut falls inside every
    // field once. The same rules object is used throughout and must look untouched after each
    // failed load.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const Bytes truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(LoadRecord(rules, truncated), ArchiveException) << size;
        // An ASSERT, because once the rules have changed, every later length would fail for the
        // same reason.
        ASSERT_EQ(Describe(rules), before) << size;
    }
}

// Tags are compared as a whole and with their letter case, so the lower-case s00227 of Lamp and
// S00227-aux stay as they are. Renaming touches the tag alone: the default of Poles keeps its
// 3,4,North.
TEST_F(SymbolRulesTest, ItalianVariantRenamesTheListedTagsOnly)
{
    CVoSldSymbolRules rules;
    ASSERT_TRUE(rules.LoadXml(Fixture("variants.xml")));
    rules.ApplyItaVariant();

    const struct {
        const char* deviceType;
        const char* baseTag;
    } baseTags[] = {
        {"CircuitBreaker", "XS00227"},
        {"Isolator", "XS00059-1"},
        {"Contactor", "XS00229"},
        {"Relay", "XS00362"},
        {"Timer", "XS00368"},
        {"Fuse", "S00059"},
        {"Lamp", "s00227"},
        {"ResidualCurrentDevice", "S00108"},
    };
    for (const auto& c : baseTags)
        EXPECT_EQ(rules.FindDevice(c.deviceType)->GetBaseTag(), c.baseTag) << c.deviceType;

    CVoSldSymbolDevice* pBreaker = rules.FindDevice("CircuitBreaker");
    // Base switch cases stay, as does a decoration default; only base switch defaults are renamed.
    EXPECT_EQ(Describe(*pBreaker->FindBaseSwitch("Poles")), "default XS00227-AUX@3,4,North; [1] S00227-AUX@2,0,;");
    EXPECT_EQ(Describe(*pBreaker->FindBaseSwitch("ResidualCurrentProtection")),
              "default S00227-aux@0,0,; [RCBO] S00600@0,0,; [RCCB] S00600@0,0,;");
    // This switch is an exception among the cases: the RCBO case is loaded as S00108-2 and reads
    // S00108-4 afterwards, with its offsets and direction kept. The lower-case rcbo is another
    // value and stays.
    EXPECT_EQ(Describe(*pBreaker->FindDecorationSwitch("ResidualCurrentProtection")),
              "default S00227-AUX@0,0,; [RCBO] S00108-4@7,-25,West; [RCCB] S00108-1@0,-20,South;"
              " [rcbo] S00108-3@0,0,;");
    EXPECT_EQ(Describe(*pBreaker->FindDecorationSwitch("Auxiliary")),
              "default @0,0,; [RCBO] S00500@0,0,; [RCCB] S00500@0,0,;");
    EXPECT_EQ(Describe(*rules.FindDevice("ResidualCurrentDevice")->FindDecorationSwitch("ResidualCurrentProtection")),
              "default @0,0,; [RCCB] S00108-1@0,-20,;");
}

// The French step works on rules that already carry the Italian tags. It gives the tag A01 to the
// RCCB and RCBO cases of the decoration switch ResidualCurrentProtection and leaves the base
// switch of the same key alone.
TEST_F(SymbolRulesTest, FrenchVariantOnTopOfTheItalianOne)
{
    CVoSldSymbolRules rules;
    ASSERT_TRUE(rules.LoadXml(Fixture("variants.xml")));
    rules.ApplyItaVariant();
    // Taken before the French step, so that the freshly loaded rules below can be shown to start
    // from the same state.
    const std::string italian = Describe(rules);
    rules.ApplyFreVariant();

    CVoSldSymbolDevice* pBreaker = rules.FindDevice("CircuitBreaker");
    EXPECT_EQ(Describe(*pBreaker->FindDecorationSwitch("ResidualCurrentProtection")),
              "default S00227-AUX@0,0,; [RCBO] A01@7,-25,West; [RCCB] A01@0,-20,South; [rcbo] S00108-3@0,0,;");
    EXPECT_EQ(Describe(*pBreaker->FindBaseSwitch("ResidualCurrentProtection")),
              "default S00227-aux@0,0,; [RCBO] S00600@0,0,; [RCCB] S00600@0,0,;");
    EXPECT_EQ(Describe(*pBreaker->FindDecorationSwitch("Auxiliary")),
              "default @0,0,; [RCBO] S00500@0,0,; [RCCB] S00500@0,0,;");
    // A switch without an RCBO case gets none.
    EXPECT_EQ(Describe(*rules.FindDevice("ResidualCurrentDevice")->FindDecorationSwitch("ResidualCurrentProtection")),
              "default @0,0,; [RCCB] A01@0,-20,;");
    EXPECT_EQ(pBreaker->GetBaseTag(), "XS00227");

    // Nothing else differs from the Italian rules.
    CVoSldSymbolRules expected;
    ASSERT_TRUE(expected.LoadXml(Fixture("variants.xml")));
    expected.ApplyItaVariant();
    EXPECT_EQ(Describe(expected), italian);
    // Makes the French change by hand on the second set of rules. Comparing the two complete
    // descriptions then shows that nothing beyond these tags was altered.
    for (const char* deviceType : {"CircuitBreaker", "ResidualCurrentDevice"}) {
        CVoSldPropertySwitch* pSwitch =
            expected.FindDevice(deviceType)->FindDecorationSwitch("ResidualCurrentProtection");
        // FindCase gives null where a value has no case, as for RCBO of ResidualCurrentDevice;
        // such a value is skipped and no case is created.
        for (const char* value : {"RCCB", "RCBO"})
            if (CVoSldSymbolElement* pCase = pSwitch->FindCase(value))
                pCase->SetTag("A01");
    }
    EXPECT_EQ(Describe(rules), Describe(expected));
}

// The steps build on one another with the same rules object: as loaded, then Italian, then French
// on top. The base symbol stays S00600, because the RCBO case of a base switch replaces the
// default chosen for Poles, and only the decoration changes its tag.
TEST_F(SymbolRulesTest, ResolutionOfTheVariantsUsesTheRenamedTags)
{
    CVoSldSymbolRules rules;
    ASSERT_TRUE(rules.LoadXml(Fixture("variants.xml")));
    const PropertyMap properties{{"Poles", "2"}, {"ResidualCurrentProtection", "RCBO"}};
    const struct {
        void (CVoSldSymbolRules::*apply)();
        Strings elements;
    } steps[] = {
        {nullptr, {"S00600@0,0,", "S00108-2@7,-25,West"}},
        {&CVoSldSymbolRules::ApplyItaVariant, {"S00600@0,0,", "S00108-4@7,-25,West"}},
        {&CVoSldSymbolRules::ApplyFreVariant, {"S00600@0,0,", "A01@7,-25,West"}},
    };
    for (const auto& step : steps) {
        // The null entry stands for the rules as loaded and has no variant to apply.
        if (step.apply != nullptr)
            (rules.*step.apply)();
        CVoSldSymbolRules::ElementArray elements;
        EXPECT_TRUE(rules.ResolveSymbols("CircuitBreaker", properties, elements));
        EXPECT_EQ(Describe(elements), step.elements);
    }
    CVoSldSymbolRules::ElementArray elements;
    // Without the second property the default of Poles decides. Its renamed tag is used, but not
    // its own 3,4,North, so the element stands at 0,0.
    EXPECT_TRUE(rules.ResolveSymbols("CircuitBreaker", {{"Poles", "2"}}, elements));
    EXPECT_EQ(Describe(elements), (Strings{"XS00227-AUX@0,0,"}));
}

// After RemoveAll a device type that had rules is treated like an unknown one: resolving returns
// false, adds nothing and shows no message.
TEST_F(SymbolRulesTest, RemoveAllEmptiesTheRules)
{
    CVoSldSymbolRules rules;
    ASSERT_TRUE(rules.LoadXml(Fixture("resolution.xml")));
    rules.RemoveAll();
    EXPECT_TRUE(rules.GetDevices().empty());
    CVoSldSymbolRules::ElementArray elements;
    EXPECT_FALSE(rules.ResolveSymbols("CircuitBreaker", {}, elements));
    EXPECT_TRUE(elements.empty());
    EXPECT_TRUE(m_prompts.Empty());
}

}  // namespace
