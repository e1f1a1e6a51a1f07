/*
 * Checks how option texts chosen in one language survive in another. Storing looks up a text in
 * the list for its key and writes its position, counted from 1, under the key with "ID" added;
 * applying goes the other way and replaces the text by the one at that position. Components pick
 * their keys and lists by device type, while default sets share one fixed group of keys. The lists
 * are global and filled from string resources, so a test that overrides a resource must load them
 * again before converting. Messages to the user are captured and compared as text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drawing/Settings.h"
#include "model/Component.h"
#include "model/ModelClasses.h"
#include "model/OptionLists.h"
#include "model/ProgramData.h"
#include "platform/Archive.h"
#include "resources/StringTable.h"
#include "support/ObjectRecord.h"
#include "support/PublishedProjectMaps.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedResString.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The members are built before SetUp runs, so messages from the first load of the lists are
// recorded too. Overrides of resource strings are locals of the test bodies and are gone by the
// time TearDown loads the lists again; without that reload the global lists would carry one test's
// texts into the next.
class OptionListsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
    void SetUp() override { LoadComponentOptionLists(); }
    // Tests that play another build leave their texts behind them; the lists go back to this one's.
    void TearDown() override { LoadComponentOptionLists(); }

    // The device type decides which keys are converted and with which lists. The name Q1 is set
    // because messages about unknown values quote it.
    std::unique_ptr<CVoComponent> MakeComponent(const char* pszDeviceType)
    {
        auto component = std::make_unique<CVoComponent>();
        component->SetProperty("DeviceType", pszDeviceType);
        component->SetDeviceName("Q1");
        return component;
    }

    PublishedProjectMaps maps;
    RecordingPrompt prompts;
};

// Expects the message for a text that is in no list. It is built from the same resource as the
// real one, so the tests that use it check the arguments and the order of messages, while the
// wording itself is pinned in AValueWithATrailingBlankIsReported.
std::string IncorrectValueMessage(const std::string& strName, const std::string& strKey, const std::string& strValue)
{
    return LoadResString(IDS_ERR_OPTION_VALUE_UNKNOWN, {strName, strKey, strValue});
}

// The list's name in the user's words, its position and string id as the detail.
std::string ListSizeMessage(const std::string& strName, const std::string& strDetail)
{
    // The detail follows after a blank line. For the list of hole types the name is "HoleType" and
    // the detail "14:HoleType ID:35113".
    return LoadResString(IDS_ERR_OPTION_LIST_SIZE, {strName}) + "\n\nDettagli: " + strDetail;
}

}  // namespace

TEST_F(OptionListsTest, ListsHoldTheTextsOfTheBuildInTheirOrder)
{
    // One row for each list: its size and its two ends. The string id serves only to tell in a
    // failure which list was wrong.
    struct Expected {
        ComponentOptionListIndex nList;
        int nStringId;
        std::size_t nSize;
        const char* pszFirst;
        const char* pszLast;
    };
    const Expected lists[] = {
        {OPTIONS_MOUNTING_MODE, IDS_CHOICES_MOUNTING_MODE, 4, "In", "Sotto"},
        {OPTIONS_PLACEMENT, IDS_CHOICES_PLACEMENT, 4, "Pavimento", "Soffitto teso"},
        {OPTIONS_CONSTRUCTION1, IDS_CHOICES_CONSTRUCTION1, 11, "Legno", "Piastra di montaggio"},
        {OPTIONS_CONSTRUCTION2, IDS_CHOICES_CONSTRUCTION2, 8, "Legno", "Plastica"},
        {OPTIONS_CONSTRUCTION3, IDS_CHOICES_CONSTRUCTION3, 10, "Legno", "Consolle"},
        {OPTIONS_CONSTRUCTION4, IDS_CHOICES_CONSTRUCTION4, 11, "Legno", "Terra"},
        {OPTIONS_DENSITY, IDS_CHOICES_DENSITY, 10, "IP20", "A prova di vento"},
        {OPTIONS_MATERIAL_COLOR, IDS_CHOICES_MATERIAL_COLOR, 3, "Bianco", "Nero"},
        {OPTIONS_ROOM_TYPE, IDS_CHOICES_ROOM_TYPE, 7, "Stanza", "Cucinetta"},
        {OPTIONS_CABLE_TYPE, IDS_CHOICES_CABLE_TYPE, 11, "Cavo installazione", "Fili in tubo"},
        {OPTIONS_CHANNEL_TYPE, IDS_CHOICES_CHANNEL_TYPE, 9, "Vassoio cavo", "Traccia zigrinata"},
        {OPTIONS_MATERIAL_SURFACE1, IDS_CHOICES_MATERIAL_SURFACE1, 6, "Galvanizzato", "Acciaio"},
        {OPTIONS_MATERIAL_SURFACE2, IDS_CHOICES_MATERIAL_SURFACE2, 6, "BS30", "Antigas"},
        {OPTIONS_HOLE_TYPE, IDS_CHOICES_HOLE_TYPE, 3, "Foratura", "Prefabbricato"},
        {OPTIONS_HOLE_SHAPE, IDS_CHOICES_HOLE_SHAPE, 2, "Rotondo", "Rettangolare"},
        {OPTIONS_ORIENTATION, IDS_ORIENTATION_HORIZONTAL, 2, "Orizzontale", "Verticale"},
    };
    for (const Expected& expected : lists) {
        const CStringArray& list = ComponentOptionList[expected.nList];
        // A list of another size ends the test here, before front() and back() could read from an
        // empty one.
        ASSERT_EQ(list.size(), expected.nSize) << expected.nStringId;
        EXPECT_EQ(list.front(), expected.pszFirst);
        EXPECT_EQ(list.back(), expected.pszLast);
    }
    // The construction lists differ in the order of the two batten kinds, and positions count.
    EXPECT_EQ(ComponentOptionList[OPTIONS_CONSTRUCTION1][7], "Assicelle verticali");
    EXPECT_EQ(ComponentOptionList[OPTIONS_CONSTRUCTION3][7], "Assicelle orizzontali");
    EXPECT_EQ(ComponentOptionList[OPTIONS_CONSTRUCTION4][7], "Assicelle orizzontali");
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(OptionListsTest, EveryListOfAnUnexpectedSizeIsReportedByNumberNameAndEntry)
{
    // The number is the list's place counted from 1, and the part after the colon is the name
    // shown to the user. Both are compared letter by letter with the message, so the spellings
    // must stay as they are.
    const std::pair<int, const char*> reported[] = {
        {IDS_CHOICES_MOUNTING_MODE, "1:MountingMode"},
        {IDS_CHOICES_PLACEMENT, "2:Placement"},
        {IDS_CHOICES_CONSTRUCTION1, "3:Contruction1"},
        {IDS_CHOICES_CONSTRUCTION2, "4:Contruction2"},
        {IDS_CHOICES_CONSTRUCTION3, "5:Contruction3"},
        {IDS_CHOICES_CONSTRUCTION4, "6:Construction4"},
        {IDS_CHOICES_DENSITY, "7:Density"},
        {IDS_CHOICES_MATERIAL_COLOR, "8:MaterialColor"},
        {IDS_CHOICES_ROOM_TYPE, "9:RoomType"},
        {IDS_CHOICES_CABLE_TYPE, "10:CableType"},
        {IDS_CHOICES_CHANNEL_TYPE, "11:ChannelType"},
        {IDS_CHOICES_MATERIAL_SURFACE1, "12:MaterialSurface1"},
        {IDS_CHOICES_MATERIAL_SURFACE2, "13:MaterialSurface2"},
        {IDS_CHOICES_HOLE_TYPE, "14:HoleType"},
        {IDS_CHOICES_HOLE_SHAPE, "15:HoleShape"},
    };
    // The overrides have to outlive the loop, since the lists are loaded only after it. Holding
    // them by pointer keeps each one in place while the vector grows.
    std::vector<std::unique_ptr<ScopedResString>> overrides;
    std::vector<std::string> expected;
    for (const auto& [nId, pszName] : reported) {
        // The empty pieces around the separators are dropped, which leaves one entry. No checked
        // list expects a size of one, the shortest being the hole shapes with two, so each of the
        // fifteen must be reported.
        overrides.push_back(std::make_unique<ScopedResString>(nId, ";single;"));
        const std::string name = pszName;
        expected.push_back(ListSizeMessage(name.substr(name.find(':') + 1), name + " ID:" + std::to_string(nId)));
    }
    // The orientation list is made of two whole entries and never checked.
    overrides.push_back(std::make_unique<ScopedResString>(IDS_ORIENTATION_HORIZONTAL, ""));
    LoadComponentOptionLists();

    EXPECT_EQ(prompts.Texts(), expected);
    for (const auto& entry : prompts.Entries())
        EXPECT_EQ(entry.buttons, PromptButtons::Ok);
    // The lists are used as they came out.
    for (int nList = 0; nList < OPTIONS_ORIENTATION; ++nList)
        EXPECT_EQ(ComponentOptionList[nList], CStringArray{"single"}) << nList;
    // The first orientation is taken whole, so an empty text stays as an empty first entry. Were
    // it split or dropped, "Verticale" would move from position 2 to 1 and saved positions would
    // point at the wrong text.
    EXPECT_EQ(ComponentOptionList[OPTIONS_ORIENTATION], (CStringArray{"", "Verticale"}));
}

TEST_F(OptionListsTest, AnEmptyEntryGivesAnEmptyListAndOneMessage)
{
    // One list comes out too short, with no entries instead of two, and one too long, with four
    // instead of three. The messages follow the order of the lists, 14 before 15, not the order of
    // these overrides.
    ScopedResString noShapes(IDS_CHOICES_HOLE_SHAPE, "");
    ScopedResString extraType(IDS_CHOICES_HOLE_TYPE, "Foratura;In situazione;Prefabbricato;Carotaggio");
    LoadComponentOptionLists();
    EXPECT_TRUE(ComponentOptionList[OPTIONS_HOLE_SHAPE].empty());
    EXPECT_EQ(ComponentOptionList[OPTIONS_HOLE_TYPE].size(), 4u);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{ListSizeMessage("HoleType", "14:HoleType ID:35113"),
                                                         ListSizeMessage("HoleShape", "15:HoleShape ID:35114")}));
}

TEST_F(OptionListsTest, SplittingReplacesTheListAndDropsEmptyPieces)
{
    CStringArray list{"old"};
    // Cutting at each separator gives "", "A", "", "B C" and "". The empty pieces go, the blank
    // inside "B C" stays, and the earlier content "old" is gone.
    SplitOptionText(list, ";A;;B C;", ';');
    EXPECT_EQ(list, (CStringArray{"A", "B C"}));
    // Just the separator passed in counts, so the semicolon remains part of the second piece.
    SplitOptionText(list, "x|y;z", '|');
    EXPECT_EQ(list, (CStringArray{"x", "y;z"}));
    SplitOptionText(list, "", ';');
    EXPECT_TRUE(list.empty());
}

TEST_F(OptionListsTest, SavedPositionsRebuildTheTextsInAnotherLanguage)
{
    // The values of a Consumer are looked up in the first construction list, among others.
    // "Mattone" stands fifth there, so ConstructionID becomes 5, and the fifth English entry below
    // is "Brick".
    auto pConsumer = MakeComponent("Consumer");
    const std::pair<const char*, const char*> values[] = {
        {"MountingMode", "Su"},    {"Placement", "Parete"}, {"Construction", "Mattone"},
        {"MaterialColor", "Nero"}, {"Density", "IP44"},
    };
    for (const auto& [pszKey, pszValue] : values)
        pConsumer->SetProperty(pszKey, pszValue);
    pConsumer->StoreOptionIndexes();
    EXPECT_TRUE(prompts.Empty());
    const std::pair<const char*, const char*> indexes[] = {
        {"MountingModeID", "2"},  {"PlacementID", "2"}, {"ConstructionID", "5"},
        {"MaterialColorID", "3"}, {"DensityID", "4"},
    };
    for (const auto& [pszKey, pszIndex] : indexes)
        EXPECT_EQ(pConsumer->GetProperty(pszKey), pszIndex) << pszKey;

    // Read again in the same build: the same texts.
    pConsumer->ApplyOptionTexts();
    for (const auto& [pszKey, pszValue] : values)
        EXPECT_EQ(pConsumer->GetProperty(pszKey), pszValue) << pszKey;

    // The record is taken while the Italian texts are still in the component, as a file saved by
    // that build would hold them. Both the texts and their positions travel in it.
    Bytes bytes = StoreObjectRecord(*pConsumer);

    // From here on the test plays an English build. The replaced lists keep their sizes of 4, 4,
    // 11 and 3 entries, so loading them reports nothing, and the same positions mean the same
    // choices.
    ScopedResString language(IDS_LANGUAGE_CODE, "ENG");
    ScopedResString mounting(IDS_CHOICES_MOUNTING_MODE, "In;On;Above;Below");
    ScopedResString placement(IDS_CHOICES_PLACEMENT, "Floor;Wall;Ceiling;Suspended ceiling");
    ScopedResString construction(IDS_CHOICES_CONSTRUCTION1,
                                 "Wood;Plaster;Light concrete;Concrete;Brick;Steel;Prefabricated element;"
                                 "Vertical battens;Horizontal battens;Channel;Mounting plate");
    ScopedResString colours(IDS_CHOICES_MATERIAL_COLOR, "White;Grey;Black");
    LoadComponentOptionLists();

    Archive ar{std::span<const std::uint8_t>(bytes)};
    const std::unique_ptr<CVoComponent> pRead = ar.ReadObject<CVoComponent>();
    ASSERT_NE(pRead, nullptr);
    // Reading alone is not relied on to translate: this call turns each stored position into the
    // text of the lists now loaded.
    pRead->ApplyOptionTexts();
    EXPECT_EQ(pRead->GetProperty("MountingMode"), "On");
    EXPECT_EQ(pRead->GetProperty("Placement"), "Wall");
    EXPECT_EQ(pRead->GetProperty("Construction"), "Brick");
    EXPECT_EQ(pRead->GetProperty("MaterialColor"), "Black");
    // The density names are the same in every build.
    EXPECT_EQ(pRead->GetProperty("Density"), "IP44");
    EXPECT_EQ(pRead->GetProperty("MountingModeID"), "2");
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(OptionListsTest, OnlyOwnValuesAreIndexed)
{
    // The component has no device type of its own and gets Consumer through assembly 1 from part
    // L-1. The inherited type is enough to choose the keys, but inherited texts are not indexed.
    maps.AddPart("L-1", {{"DeviceType", "Consumer"}, {"Placement", "Soffitto"}, {"MountingMode", "Su"}});
    maps.AddAssembly(1, "L-1");
    CVoComponent luminaire;
    luminaire.SetAssemblyID(1);
    // There is no own Placement beside this position. Storing must leave the 4 alone, although the
    // inherited "Soffitto" would be 3, since that text belongs to the part.
    luminaire.SetProperty("PlacementID", "4");
    luminaire.SetProperty("MountingMode", "Sopra");
    // This position is out of date on purpose. The own text "Sopra" is third in its list, so
    // storing must overwrite the 9 with 3.
    luminaire.SetProperty("MountingModeID", "9");
    luminaire.SetProperty("ConstructionID", "7");
    luminaire.SetProperty("Construction", "");

    luminaire.StoreOptionIndexes();
    EXPECT_EQ(luminaire.GetProperty("PlacementID"), "4");
    EXPECT_EQ(luminaire.GetProperty("MountingModeID"), "3");
    // An own empty text removes a stale position and gives none.
    EXPECT_FALSE(luminaire.HasOwnProperty("ConstructionID"));
    EXPECT_FALSE(luminaire.HasOwnProperty("DensityID"));
    EXPECT_TRUE(prompts.Empty());

    // Position 4 would give "Soffitto teso", but applying replaces own texts and does not create
    // them, so the component goes on showing the part's "Soffitto".
    luminaire.ApplyOptionTexts();
    EXPECT_FALSE(luminaire.HasOwnProperty("Placement"));
    EXPECT_EQ(luminaire.GetProperty("Placement"), "Soffitto");
}

TEST_F(OptionListsTest, LegacyItalianValuesAreSavedWithTheirCurrentPosition)
{
    // Storing maps the old word to a position without touching the text, and applying then puts in
    // the current word. For "muro" the position is 2, the text is still "muro" after storing, and
    // "Parete" appears only after ApplyOptionTexts.
    struct Case {
        const char* pszKey;
        const char* pszValue;
        const char* pszIndex;
        const char* pszRebuilt;
    };
    const Case cases[] = {
        {"Placement", "muro", "2", "Parete"},       {"Placement", "pavimento", "1", "Pavimento"},
        {"Placement", "soffitto", "3", "Soffitto"}, {"MountingMode", "su", "2", "Su"},
        {"MountingMode", "dentro", "1", "In"},
    };
    for (const Case& c : cases) {
        auto pSwitch = MakeComponent("Consumer");
        pSwitch->SetProperty(c.pszKey, c.pszValue);
        pSwitch->StoreOptionIndexes();
        EXPECT_EQ(pSwitch->GetProperty(std::string(c.pszKey) + "ID"), c.pszIndex) << c.pszValue;
        EXPECT_EQ(pSwitch->GetProperty(c.pszKey), c.pszValue);
        pSwitch->ApplyOptionTexts();
        EXPECT_EQ(pSwitch->GetProperty(c.pszKey), c.pszRebuilt) << c.pszValue;
    }
    EXPECT_TRUE(prompts.Empty());

    // The replacement is exact, and belongs to the Italian build alone.
    const auto expectNoIndex = [this](const char* pszPlacement) {
        auto pSwitch = MakeComponent("Consumer");
        pSwitch->SetProperty("Placement", pszPlacement);
        pSwitch->StoreOptionIndexes();
        EXPECT_FALSE(pSwitch->HasOwnProperty("PlacementID")) << pszPlacement;
    };
    expectNoIndex("Muro");
    // The lists are not loaded again, so they still hold the Italian texts. The language code
    // alone makes "muro" an unknown value now.
    ScopedResString language(IDS_LANGUAGE_CODE, "ENG");
    expectNoIndex("muro");
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{IncorrectValueMessage("Q1", "Placement", "Muro"),
                                                         IncorrectValueMessage("Q1", "Placement", "muro")}));
}

TEST_F(OptionListsTest, EachKindConvertsItsOwnKeysWithItsOwnLists)
{
    struct Case {
        const char* pszType;
        const char* pszKey;
        const char* pszValue;
        const char* pszIndex;  // nullptr: the value is not in the kind's list
    };
    // The same key can lead to different lists. "Assicelle verticali" is 8 for a Panel but 9 for a
    // ChannelHorizontal, whose list has the two batten kinds the other way round. "Acciaio" is the
    // sixth surface of a ChannelElbow and is unknown to a BuildingWallDuct. Sending a kind to the
    // wrong list would save a position that later turns into another choice.
    const Case cases[] = {
        {"Consumer", "Construction", "Piastra di montaggio", "11"},
        {"Panel", "Construction", "Assicelle verticali", "8"},
        {"Panel", "Density", "A prova di vento", "10"},
        {"ChannelTee", "Construction", "Consolle", "10"},
        {"ChannelHorizontal", "Construction", "Assicelle verticali", "9"},
        {"ChannelEndCap", "Construction", "Piastra di montaggio", nullptr},
        {"ChannelVertical", "ChannelType", "Traccia incisa", "8"},
        {"ChannelElbow", "MaterialSurface", "Acciaio", "6"},
        {"ChannelInnerCorner", "MountingMode", "Sotto", "4"},
        {"BuildingWallDuct", "Construction", "Plastica", "8"},
        {"BuildingWallDuct", "MaterialSurface", "Antigas", "6"},
        {"BuildingWallDuct", "MaterialSurface", "Acciaio", nullptr},
        {"BuildingWallDuct", "HoleType", "In situazione", "2"},
        {"BuildingWallDuct", "HoleShape", "Rettangolare", "2"},
        {"Room", "RoomType", "Cucinetta", "7"},
        {"Cable", "CableType", "Fili", "10"},
    };
    for (const Case& c : cases) {
        // Clears what earlier rows reported, so that a row is judged by its own messages.
        prompts.Clear();
        auto pComponent = MakeComponent(c.pszType);
        pComponent->SetProperty(c.pszKey, c.pszValue);
        pComponent->StoreOptionIndexes();
        const std::string strIndexKey = std::string(c.pszKey) + "ID";
        if (c.pszIndex != nullptr) {
            EXPECT_EQ(pComponent->GetProperty(strIndexKey), c.pszIndex) << c.pszType << " " << c.pszKey;
            EXPECT_TRUE(prompts.Empty()) << c.pszType << " " << c.pszKey;
        } else {
            EXPECT_FALSE(pComponent->HasOwnProperty(strIndexKey)) << c.pszType << " " << c.pszKey;
            EXPECT_EQ(prompts.Texts(), std::vector<std::string>{IncorrectValueMessage("Q1", c.pszKey, c.pszValue)});
        }
    }

    // Keys outside the kind's table are neither indexed nor reported.
    const std::pair<const char*, const char*> untouched[] = {
        {"Consumer", "ChannelType"}, {"Consumer", "MaterialSurface"},    {"ChannelTee", "Density"},
        {"Room", "MountingMode"},    {"Cable", "MountingMode"},          {"Graphic", "Placement"},
        {"", "MountingMode"},        {"CircuitBreaker", "Construction"}, {"BuildingWallDuct", "Placement"},
    };
    prompts.Clear();
    for (const auto& [pszType, pszKey] : untouched) {
        auto pComponent = MakeComponent(pszType);
        // This text is in no list, so a key that was converted by mistake would give itself away
        // with a message.
        pComponent->SetProperty(pszKey, "not an option");
        pComponent->StoreOptionIndexes();
        EXPECT_FALSE(pComponent->HasOwnProperty(std::string(pszKey) + "ID")) << pszType << " " << pszKey;
    }
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(OptionListsTest, CableSegmentsConvertEachNumberedKey)
{
    auto pCable = MakeComponent("Cable");
    pCable->SetNumberOfSegments(3);
    // Rows are segments, and columns are mounting mode, placement, construction and orientation.
    // The number goes between the key and the "ID", as in Construction1ID. Cables use the fourth
    // construction list, where "Terra" is entry 11 and "Canale" entry 10.
    const char* const segments[3][4] = {
        {"In", "Pavimento", "Terra", "Orizzontale"},
        {"Su", "Parete", "Canale", "Verticale"},
        {"Sotto", "Soffitto teso", "Legno", "Orizzontale"},
    };
    for (int n = 1; n <= 3; ++n) {
        const std::string strN = std::to_string(n);
        pCable->SetProperty("MountingMode" + strN, segments[n - 1][0]);
        pCable->SetProperty("Placement" + strN, segments[n - 1][1]);
        pCable->SetProperty("Construction" + strN, segments[n - 1][2]);
        pCable->SetProperty("Orientation" + strN, segments[n - 1][3]);
    }
    // A fourth segment beyond the count and the cable's own general values are not converted.
    pCable->SetProperty("MountingMode4", "Sopra");
    pCable->SetProperty("MountingMode", "Sopra");
    pCable->StoreOptionIndexes();
    EXPECT_TRUE(prompts.Empty());

    const std::pair<const char*, const char*> indexes[] = {
        {"MountingMode1ID", "1"}, {"Placement1ID", "1"}, {"Construction1ID", "11"}, {"Orientation1ID", "1"},
        {"MountingMode2ID", "2"}, {"Placement2ID", "2"}, {"Construction2ID", "10"}, {"Orientation2ID", "2"},
        {"MountingMode3ID", "4"}, {"Placement3ID", "4"}, {"Construction3ID", "1"},  {"Orientation3ID", "1"},
    };
    for (const auto& [pszKey, pszIndex] : indexes)
        EXPECT_EQ(pCable->GetProperty(pszKey), pszIndex) << pszKey;
    EXPECT_FALSE(pCable->HasOwnProperty("MountingMode4ID"));
    EXPECT_FALSE(pCable->HasOwnProperty("MountingModeID"));

    // Messages come in the order of the keys: each key over all segments.
    prompts.Clear();
    // Lowering the count leaves the values of segment 3 in the component but takes them out of the
    // conversion. The remaining keys of segments 1 and 2 still hold known texts, so just the five
    // set to "?" are reported.
    pCable->SetNumberOfSegments(2);
    for (const char* pszKey : {"MountingMode1", "MountingMode2", "Placement1", "Construction2", "Orientation1"})
        pCable->SetProperty(pszKey, "?");
    pCable->StoreOptionIndexes();
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{
                                   IncorrectValueMessage("Q1", "MountingMode1", "?"),
                                   IncorrectValueMessage("Q1", "MountingMode2", "?"),
                                   IncorrectValueMessage("Q1", "Placement1", "?"),
                                   IncorrectValueMessage("Q1", "Construction2", "?"),
                                   IncorrectValueMessage("Q1", "Orientation1", "?"),
                               }));
}

TEST_F(OptionListsTest, ADamagedSegmentCountIsConvertedOnlyUpToTheBound)
{
    const std::string strLast = std::to_string(kMaxCableSegments);
    const std::string strBeyond = std::to_string(kMaxCableSegments + 1);
    for (const char* pszCount : {"5000", "2000000000"}) {
        auto pCable = MakeComponent("Cable");
        // The count is written as raw text, as a damaged file could hold it, instead of through
        // SetNumberOfSegments. The conversion must stop at kMaxCableSegments whatever number
        // stands here, or a count of two billion would have it walk that many segments.
        pCable->SetProperty("NumberOfSegments", pszCount);
        for (const std::string& strN : {strLast, strBeyond})
            pCable->SetProperty("MountingMode" + strN, "Su");
        pCable->StoreOptionIndexes();
        EXPECT_EQ(pCable->GetProperty("MountingMode" + strLast + "ID"), "2") << pszCount;
        EXPECT_FALSE(pCable->HasOwnProperty("MountingMode" + strBeyond + "ID")) << pszCount;

        // Text and position disagree here, so a conversion can be seen: position 2 turns
        // "Orizzontale" into "Verticale" in the last segment allowed, and the one beyond keeps its
        // text. Storing and applying thus have to respect the same bound.
        for (const std::string& strN : {strLast, strBeyond}) {
            pCable->SetProperty("Orientation" + strN, "Orizzontale");
            pCable->SetProperty("Orientation" + strN + "ID", "2");
        }
        pCable->ApplyOptionTexts();
        EXPECT_EQ(pCable->GetProperty("Orientation" + strLast), "Verticale") << pszCount;
        EXPECT_EQ(pCable->GetProperty("Orientation" + strBeyond), "Orizzontale") << pszCount;
    }
    EXPECT_TRUE(prompts.Empty());
}

// Each option key of each kind, alone among own keys that begin as some option key does, is
// found and takes the text of its stored position; those others are left as they are.
TEST_F(OptionListsTest, EachOptionKeyAmongKeysThatBeginLikeOneIsConverted)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Consumer", "MountingMode"},
        {"Consumer", "Placement"},
        {"Consumer", "Construction"},
        {"Consumer", "MaterialColor"},
        {"Consumer", "Density"},
        {"ChannelHorizontal", "ChannelType"},
        {"ChannelHorizontal", "MaterialSurface"},
        {"BuildingWallDuct", "HoleType"},
        {"BuildingWallDuct", "HoleShape"},
        {"Room", "RoomType"},
        {"Cable", "CableType"},
        {"Cable", "MountingMode1"},
        {"Cable", "Placement2"},
        {"Cable", "Construction1"},
        {"Cable", "Orientation2"},
    };
    // Keys that begin as option keys do but are none, nor an option key with a number after it.
    const char* decoys[] = {"Category", "CategoryName", "Cable", "Channel", "Construct", "Position", "Placemen",
                            "Material", "Mounting",     "Hole",  "Room",    "Orient",    "Dens",     "DeviceName"};
    for (const auto& [pszType, pszKey] : cases) {
        SCOPED_TRACE(std::string(pszType) + " " + pszKey);
        auto component = MakeComponent(pszType);
        // Two segments bring the numbered cable keys of the table, such as Placement2, into range.
        component->SetNumberOfSegments(2);
        for (const char* pszDecoy : decoys) {
            component->SetProperty(pszDecoy, "stored");
            // The decoys get a valid position as well. A search that took a key for an option
            // because of its first letters would overwrite their text, which the last loop would
            // notice.
            component->SetProperty(std::string(pszDecoy) + "ID", "1");
        }
        component->SetProperty(pszKey, "stored");
        component->SetProperty(std::string(pszKey) + "ID", "1");
        component->ApplyOptionTexts();
        // Position 1 means another text in each list, so the check asks just for a replacement
        // that is not empty.
        EXPECT_NE(component->GetProperty(pszKey), "stored");
        EXPECT_FALSE(component->GetProperty(pszKey).empty());
        for (const char* pszDecoy : decoys)
            EXPECT_EQ(component->GetProperty(pszDecoy), "stored") << pszDecoy;
    }
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(OptionListsTest, PositionsOutsideTheListLeaveTheStoredText)
{
    // The orientation list has two entries, so 1 and 2 are the positions in range. 0, 3 and -1
    // fall outside, and "x" and the empty text give no usable number. "2abc" counts as 2 because
    // the digits at the start are taken.
    const std::pair<const char*, const char*> cases[] = {
        {"2", "Verticale"}, {"1", "Orizzontale"}, {"0", "stored"}, {"3", "stored"},
        {"x", "stored"},    {"-1", "stored"},     {"", "stored"},  {"2abc", "Verticale"},
    };
    for (const auto& [pszIndex, pszExpected] : cases) {
        auto pCable = MakeComponent("Cable");
        pCable->SetNumberOfSegments(1);
        pCable->SetProperty("Orientation1", "stored");
        pCable->SetProperty("Orientation1ID", pszIndex);
        pCable->ApplyOptionTexts();
        EXPECT_EQ(pCable->GetProperty("Orientation1"), pszExpected) << '"' << pszIndex << '"';
        // Applying does not tidy up the position: even one that could not be used stays as it was
        // stored.
        EXPECT_EQ(pCable->GetProperty("Orientation1ID"), pszIndex);
    }

    // The position may come from the assembly; the text must be the component's own.
    maps.AddPart("R-1", {{"DeviceType", "Room"}, {"RoomTypeID", "4"}});
    maps.AddAssembly(2, "R-1");
    CVoComponent room;
    room.SetAssemblyID(2);
    // Position 4 comes from the part, but with no own RoomType there is nothing to replace, and
    // none is created.
    room.ApplyOptionTexts();
    EXPECT_FALSE(room.HasOwnProperty("RoomType"));
    // Now that the component has a text of its own, the same inherited position replaces it with
    // the fourth room type, "Cucina".
    room.SetProperty("RoomType", "stored");
    room.ApplyOptionTexts();
    EXPECT_EQ(room.GetProperty("RoomType"), "Cucina");
}

TEST_F(OptionListsTest, AValueWithATrailingBlankIsReported)
{
    auto pConsumer = MakeComponent("Consumer");
    pConsumer->SetDeviceName("-E12");
    // The comparison is exact, so "In " does not match "In". The old position 1 has to go as well;
    // if it stayed, the next ApplyOptionTexts would replace the reported text with "In".
    pConsumer->SetProperty("MountingMode", "In ");
    pConsumer->SetProperty("MountingModeID", "1");
    pConsumer->StoreOptionIndexes();
    EXPECT_FALSE(pConsumer->HasOwnProperty("MountingModeID"));
    ASSERT_EQ(prompts.Count(), 1u);
    // The full wording is written out here. The value comes first in the sentence and keeps its
    // blank inside the quotation marks, though the arguments are passed as name, key and value.
    EXPECT_EQ(prompts.Entries()[0].text,
              "Il valore \"In \" della proprietà MountingMode del componente -E12 non è tra le scelte previste e "
              "non è stato impostato.\nCorreggere il valore nelle proprietà del componente.");
    EXPECT_EQ(prompts.Entries()[0].buttons, PromptButtons::Ok);
}

TEST_F(OptionListsTest, DefaultSetsIndexTheirEightOptionKeys)
{
    // In default sets old words are not translated, so "muro" gets no position here although a
    // component's would. Keys must match in case, which leaves "density" alone, and Construction
    // is not among the eight keys. ManufacturerID merely ends like a position and is kept.
    maps.defaultSets["SocketOutlet"] = {{"Density", "IP44"},         {"MountingMode", "Sotto"}, {"Placement", "muro"},
                                        {"MaterialColor", "Grigio"}, {"Construction", "Legno"}, {"density", "IP20"},
                                        {"ManufacturerID", "3"}};
    // The saved 1 is out of date: "Cavo dati" is the sixth cable type, so it becomes 6.
    maps.defaultSets["Cable"] = {{"CableType", "Cavo dati"}, {"CableTypeID", "1"}};
    maps.defaultSets["Trunking"] = {{"ChannelType", "Tubo"}, {"ChannelTypeID", "9"}, {"MaterialSurface", "Dipinto"}};
    // The empty HoleShape takes its position 1 away with it, and the empty text itself stays in
    // the set.
    maps.defaultSets["BuildingWallDuct"] = {{"HoleType", "Prefabbricato"}, {"HoleShape", ""}, {"HoleShapeID", "1"}};
    StoreDefaultSetOptionIndexes();

    EXPECT_EQ(maps.defaultSets["SocketOutlet"], (PropertyMap{{"Construction", "Legno"},
                                                             {"Density", "IP44"},
                                                             {"DensityID", "4"},
                                                             {"ManufacturerID", "3"},
                                                             {"MaterialColor", "Grigio"},
                                                             {"MaterialColorID", "2"},
                                                             {"MountingMode", "Sotto"},
                                                             {"MountingModeID", "4"},
                                                             {"Placement", "muro"},
                                                             {"density", "IP20"}}));
    EXPECT_EQ(maps.defaultSets["Cable"], (PropertyMap{{"CableType", "Cavo dati"}, {"CableTypeID", "6"}}));
    EXPECT_EQ(maps.defaultSets["Trunking"],
              (PropertyMap{{"ChannelType", "Tubo"}, {"ChannelTypeID", "6"}, {"MaterialSurface", "Dipinto"}}));
    EXPECT_EQ(maps.defaultSets["BuildingWallDuct"],
              (PropertyMap{{"HoleShape", ""}, {"HoleType", "Prefabbricato"}, {"HoleTypeID", "3"}}));
    // Default sets report nothing, not even a value that is in no list.
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(OptionListsTest, DefaultSetsRebuildTheirTextsAndKeepConstructionAndSurface)
{
    // Of these only MountingMode changes, from "Sotto" to "Su" by position 2. PlacementID 7 lies
    // beyond the four entries, "x" is no number, MaterialColor has no position, and ConstructionID
    // is not read for default sets.
    maps.defaultSets["SocketOutlet"] = {{"MountingMode", "Sotto"}, {"MountingModeID", "2"},
                                        {"Placement", "Parete"},   {"PlacementID", "7"},
                                        {"Density", "IP20"},       {"DensityID", "x"},
                                        {"MaterialColor", "Nero"}, {"Construction", "Legno"},
                                        {"ConstructionID", "2"},   {"FixationHeight", "200.00mm"}};
    maps.defaultSets["BuildingWallDuct"] = {
        {"MaterialSurface", "BS60"}, {"HoleShape", "Rotondo"}, {"HoleShapeID", "2"}};
    // All eight keys stand in a single set, whatever its name. Unlike a component's device type,
    // the name of a set does not limit which keys are converted. The text "?" is in no list, so
    // each result must come from the position: CableTypeID 11, for one, gives "Fili in tubo".
    maps.defaultSets["Other"] = {
        {"MountingMode", "?"}, {"MountingModeID", "3"}, {"Placement", "?"},     {"PlacementID", "4"},
        {"Density", "?"},      {"DensityID", "7"},      {"MaterialColor", "?"}, {"MaterialColorID", "1"},
        {"CableType", "?"},    {"CableTypeID", "11"},   {"ChannelType", "?"},   {"ChannelTypeID", "2"},
        {"HoleShape", "?"},    {"HoleShapeID", "1"},    {"HoleType", "?"},      {"HoleTypeID", "3"}};
    ApplyDefaultSetOptionTexts();

    const std::pair<const char*, const char*> rebuilt[] = {
        {"MountingMode", "Sopra"},   {"Placement", "Soffitto teso"}, {"Density", "IP65"},
        {"MaterialColor", "Bianco"}, {"CableType", "Fili in tubo"},  {"ChannelType", "Scala cavo"},
        {"HoleShape", "Rotondo"},    {"HoleType", "Prefabbricato"},
    };
    for (const auto& [pszKey, pszText] : rebuilt)
        EXPECT_EQ(maps.defaultSets["Other"][pszKey], pszText) << pszKey;
    // Eight texts and eight positions went in, so sixteen entries show that applying added and
    // removed nothing.
    EXPECT_EQ(maps.defaultSets["Other"].size(), 16u);
    EXPECT_EQ(maps.defaultSets["SocketOutlet"], (PropertyMap{{"Construction", "Legno"},
                                                             {"ConstructionID", "2"},
                                                             {"Density", "IP20"},
                                                             {"DensityID", "x"},
                                                             {"FixationHeight", "200.00mm"},
                                                             {"MaterialColor", "Nero"},
                                                             {"MountingMode", "Su"},
                                                             {"MountingModeID", "2"},
                                                             {"Placement", "Parete"},
                                                             {"PlacementID", "7"}}));
    EXPECT_EQ(maps.defaultSets["BuildingWallDuct"],
              (PropertyMap{{"HoleShape", "Rettangolare"}, {"HoleShapeID", "2"}, {"MaterialSurface", "BS60"}}));
}

TEST_F(OptionListsTest, DefaultSetsSurviveASaveAndALoadInAnotherLanguage)
{
    maps.defaultSets["Cable"] = {
        {"MountingMode", "Su"}, {"Placement", "Soffitto"}, {"Construction", "Mattone"}, {"CableType", "Fili"}};
    StoreDefaultSetOptionIndexes();
    // This is a copy, so the later conversion of the set does not change it and it can serve as
    // the base for the expected result.
    const PropertyMap saved = maps.defaultSets["Cable"];

    ScopedResString language(IDS_LANGUAGE_CODE, "ENG");
    ScopedResString mounting(IDS_CHOICES_MOUNTING_MODE, "In;On;Above;Below");
    ScopedResString placement(IDS_CHOICES_PLACEMENT, "Floor;Wall;Ceiling;Suspended ceiling");
    // The cable types are not overridden and still load in Italian, so "Fili" is rebuilt as
    // itself. MountingMode and Placement are therefore the only texts that differ from the saved
    // set.
    LoadComponentOptionLists();
    ApplyDefaultSetOptionTexts();

    PropertyMap expected = saved;
    expected["MountingMode"] = "On";
    expected["Placement"] = "Ceiling";
    EXPECT_EQ(maps.defaultSets["Cable"], expected);
    EXPECT_EQ(maps.defaultSets["Cable"]["Construction"], "Mattone");
}

TEST_F(OptionListsTest, OneDefaultSetEntryIsIndexedWithoutLegacyValues)
{
    PropertyMap set = {{"PlacementID", "3"}};
    // The function changes just the position in the set it is given: the text is passed in and not
    // added. "Soffitto teso" is fourth, so the old 3 becomes 4.
    StoreDefaultSetOptionIndex("Placement", "Soffitto teso", ComponentOptionList[OPTIONS_PLACEMENT], set);
    EXPECT_EQ(set, (PropertyMap{{"PlacementID", "4"}}));
    // The old Italian word is not known at this level. It is treated as any unknown text, and the
    // position left by the call before is removed.
    StoreDefaultSetOptionIndex("Placement", "muro", ComponentOptionList[OPTIONS_PLACEMENT], set);
    EXPECT_TRUE(set.empty());
    // A position is put back first, so that the empty text has something to remove.
    set["PlacementID"] = "1";
    StoreDefaultSetOptionIndex("Placement", "", ComponentOptionList[OPTIONS_PLACEMENT], set);
    EXPECT_TRUE(set.empty());
}

TEST_F(OptionListsTest, DefaultSetConversionsNeedALiveProject)
{
    // With no default sets published, both conversions must return without reading through the
    // null pointer, and without a message.
    ProjectDefaultSets = nullptr;
    StoreDefaultSetOptionIndexes();
    ApplyDefaultSetOptionTexts();
    EXPECT_TRUE(prompts.Empty());
}
