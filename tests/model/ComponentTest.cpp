/*
 * Checks a component from the lookup of its texts to its stored record and the defaults given to a
 * new one. A property is searched in the component's own map, then in its assembly, then in the
 * main part's record; typed getters and default rules build on that chain. The fixture's maps hold
 * the parts, assemblies and default sets that components find through project-wide pointers such
 * as ProjectAssemblies, so a test fills maps before it asks a component. Some tests set such a
 * pointer to null to see what a component does without a project.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/ComponentProperties.h"
#include "model/DeviceTables.h"
#include "model/DeviceTypePass.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/ProgramData.h"
#include "platform/Archive.h"
#include "support/ObjectRecord.h"
#include "support/PublishedProjectMaps.h"
#include "support/RecordBytes.h"
#include "support/ScopedResString.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<std::pair<std::string, std::string>>;

class ComponentTest : public testing::Test {
protected:
    // Records name their class in the header, so the model classes are registered before the first
    // record is read. The suite derived from this fixture runs this again, so registering must
    // bear a second call.
    static void SetUpTestSuite() { RegisterModelClasses(); }

    // A component of a new assembly whose part record holds the properties.
    std::unique_ptr<CVoComponent> MakeComponent(std::uint16_t nID, PublishedProjectMaps::Properties record)
    {
        // The part number follows from the ID, 3 giving P3, so one ID stands for one part and one
        // assembly. The returned component has no own values; what it answers at first comes from
        // the record.
        const std::string partnumber = "P" + std::to_string(nID);
        maps.AddPart(partnumber, record);
        maps.AddAssembly(nID, partnumber);
        auto component = std::make_unique<CVoComponent>();
        component->SetAssemblyID(nID);
        return component;
    }

    PublishedProjectMaps maps;
};

// A component record as the archive holds it, class header included, made byte by byte.
Bytes ComponentRecord(std::uint16_t nSchema, std::int32_t nAssemblyID, const Entries& entries)
{
    // The entries are written in the order given. For a comparison with a stored component they
    // have to be listed by ascending key, the order in which the tests expect a component to write
    // them.
    return TestBytes::RecordBytes().NewClass("CVoComponent", nSchema).Int32(nAssemblyID).Map(entries).bytes();
}

}  // namespace

TEST_F(ComponentTest, IsAComponentObjectOfSchemaTwo)
{
    CVoComponent component;
    EXPECT_EQ(component.GetObjectType(), OBJECT_COMPONENT);
    EXPECT_STREQ(component.GetRuntimeClass().m_lpszClassName, "CVoComponent");
    EXPECT_EQ(component.GetRuntimeClass().m_nSchema, 2u);
    EXPECT_EQ(component.GetAssemblyID(), 0);
    EXPECT_TRUE(component.GetPropertyMap().empty());
    EXPECT_TRUE(component.IsVisible());
}

TEST_F(ComponentTest, PropertiesResolveFromOwnMapThenAssemblyThenPartRecord)
{
    maps.AddPart("A-1", {{"Description", "Presa 16A"}, {"Manufacturer", "Orvan"}, {"Family", "Serie 7"}});
    // Manufacturer stands in the assembly and in the record; the assembly comes first, so Brenta
    // is found and Orvan is hidden.
    maps.AddAssembly(4, "A-1", {{"Manufacturer", "Brenta"}});
    CVoComponent component;
    component.SetAssemblyID(4);

    EXPECT_EQ(component.GetProperty("Family"), "Serie 7");
    EXPECT_EQ(component.GetManufacturer(), "Brenta");
    EXPECT_EQ(component.GetProperty("Missing"), "");
    EXPECT_FALSE(component.HasOwnProperty("Family"));

    // An empty own value hides what the assembly and the record hold.
    component.SetProperty("Description", "");
    EXPECT_EQ(component.GetDescription(), "");
    EXPECT_TRUE(component.HasOwnProperty("Description"));
    component.RemoveProperty("Description");
    component.RemoveProperty("NotThere");
    EXPECT_EQ(component.GetDescription(), "Presa 16A");
    EXPECT_FALSE(component.HasOwnProperty("Description"));

    // Keys are case-sensitive; the table is keyed by the low 16 bits of the ID.
    EXPECT_EQ(component.GetProperty("family"), "");
    // 0x10004 and 4 have the same low 16 bits, so both reach the assembly entered under 4.
    component.SetAssemblyID(0x10004);
    EXPECT_EQ(component.GetProperty("Family"), "Serie 7");
    component.SetAssemblyID(5);
    EXPECT_EQ(component.GetProperty("Family"), "");
    EXPECT_EQ(component.GetAssembly(), nullptr);
}

// The values of a list's keys for many objects, the assemblies asked once through the cache: each
// value what GetProperty gives, own values (an empty one too) before the assembly's, and objects
// without an assembly given nothing but their own.
TEST_F(ComponentTest, PropertiesOfManyObjectsAreWhatGetPropertyGives)
{
    maps.AddPart("A-1", {{"Description", "Presa 16A"}, {"Manufacturer", "Orvan"}});
    maps.AddAssembly(4, "A-1", {{"Manufacturer", "Brenta"}});
    maps.AddPart("B-2", {{"Description", "Plafoniera"}});
    maps.AddAssembly(5, "B-2");
    // The five objects cover a shared assembly (0, 1 and 4), an own empty value (1), an own value
    // that the assembly lacks (2) and an ID without an assembly (3).
    std::vector<CVoComponent> objects(5);
    objects[0].SetAssemblyID(4);
    objects[1].SetAssemblyID(4);
    objects[1].SetProperty("Description", "");
    objects[1].SetProperty("DeviceName", "E2");
    objects[2].SetAssemblyID(5);
    objects[2].SetProperty("Manufacturer", "Corvel");
    objects[3].SetAssemblyID(77);
    objects[3].SetProperty("DeviceName", "E4");
    objects[4].SetAssemblyID(4);
    const CStringArray keys = {"DeviceName", "Description", "Manufacturer", "Missing"};
    AssemblyValueCache cache;
    for (const CVoComponent& object : objects) {
        std::vector<std::string> expected;
        for (const std::string& key : keys)
            expected.push_back(object.GetProperty(key));
        EXPECT_EQ(GetProperties(object, keys, cache), expected) << object.GetAssemblyID();
    }
    // IDs 4, 5 and 77 give three cache entries, as the missing assembly is remembered too.
    EXPECT_EQ(cache.size(), 3u) << "two assemblies and none";
    // E2 and the empty description are own values, Brenta comes from assembly 4 and Missing is
    // found nowhere.
    EXPECT_EQ(GetProperties(objects[1], keys, cache), (std::vector<std::string>{"E2", "", "Brenta", ""}));
}

// Within a pass a component keeps the assembly it found and an assembly its main record; every
// change of what they were found from is seen at the next look-up, also an entry put into a
// table where none was, made before the pass opened.
struct PassLookUpEdit {
    const char* what;
    std::uint16_t nStartAssembly;
    const char* pszBefore;
    // The edits are plain function pointers, so their lambdas cannot capture; what they change has
    // to be passed in. The spare objects come as unique_ptr references because an edit may move
    // them into the maps.
    void (*edit)(PublishedProjectMaps& maps, CVoComponent& component, std::unique_ptr<CVoEquipment>& spareRecord,
                 std::unique_ptr<CVoAssembly>& spareAssembly);
    const char* pszAfter;
};

class ComponentPassLookUpTest : public ComponentTest, public testing::WithParamInterface<PassLookUpEdit> {
protected:
    // Assembly 5 names the part A-9, which has no record, and no assembly is entered under 6.
    // These two gaps let the edits fill in what an earlier lookup did not find.
    ComponentPassLookUpTest()
    {
        maps.AddPart("A-1", {{"Description", "Presa"}});
        maps.AddPart("A-2", {{"Description", "Altra"}});
        maps.AddAssembly(4, "A-1");
        maps.AddAssembly(5, "A-9");
        maps.AddAssembly(7, "A-2");
        spareRecord->SetPartnumber("A-9");
        spareRecord->SetProperty("Description", "Nuova");
        spareAssembly->SetID(6);
        spareAssembly->SetMainPartnumber("A-2");
    }

    // Built with the fixture and thus before the test opens its pass. Entering a spare later
    // changes a table without changing any value of the spare itself, and the pass must notice
    // that all the same.
    std::unique_ptr<CVoEquipment> spareRecord = std::make_unique<CVoEquipment>();
    std::unique_ptr<CVoAssembly> spareAssembly = std::make_unique<CVoAssembly>();
};

TEST_P(ComponentPassLookUpTest, AChangeInsideThePassIsSeenAtTheNextLookUp)
{
    CVoComponent component;
    component.SetAssemblyID(GetParam().nStartAssembly);
    const DeviceTypePass pass;
    ASSERT_EQ(component.GetDescription(), GetParam().pszBefore) << GetParam().what;
    // The second question can be answered from what the pass has kept, so the edit that follows
    // meets a remembered answer.
    ASSERT_EQ(component.GetDescription(), GetParam().pszBefore) << GetParam().what << ", asked again";
    GetParam().edit(maps, component, spareRecord, spareAssembly);
    EXPECT_EQ(component.GetDescription(), GetParam().pszAfter) << GetParam().what;
    // Besides the text, the assembly pointer must be the one that is in the table now. The call to
    // at would throw if the edited table had no such ID.
    EXPECT_EQ(component.GetAssembly(),
              ProjectAssemblies->at(static_cast<std::uint16_t>(component.GetAssemblyID())).get())
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ComponentPassLookUpTest,
    testing::Values(
        PassLookUpEdit{"the record's own value", 4, "Presa",
                       [](PublishedProjectMaps& maps, CVoComponent&, auto&, auto&) {
                           maps.parts.at("A-1")->SetProperty("Description", "Nuova");
                       },
                       "Nuova"},
        PassLookUpEdit{"another record in its place", 4, "Presa",
                       [](PublishedProjectMaps& maps, CVoComponent&, auto&, auto&) {
                           // A new record takes the place of the one already looked up, so an
                           // address kept from before the edit must not be used.
                           maps.AddPart("A-1", {{"Description", "Nuova"}});
                       },
                       "Nuova"},
        PassLookUpEdit{"a record entered for the missing main part", 5, "",
                       [](PublishedProjectMaps& maps, CVoComponent&, std::unique_ptr<CVoEquipment>& record, auto&) {
                           // A failed lookup may not be kept as a lasting answer: A-9 was missing
                           // at first and is there now.
                           maps.parts["A-9"] = std::move(record);
                       },
                       "Nuova"},
        PassLookUpEdit{"the assembly's main part", 4, "Presa",
                       [](PublishedProjectMaps& maps, CVoComponent&, auto&, auto&) {
                           maps.assemblies.at(4)->SetMainPartnumber("A-2");
                       },
                       "Altra"},
        PassLookUpEdit{"another assembly under its ID", 4, "Presa",
                       [](PublishedProjectMaps& maps, CVoComponent&, auto&, auto&) { maps.AddAssembly(4, "A-2"); },
                       "Altra"},
        PassLookUpEdit{"an assembly entered under its missing ID", 6, "",
                       [](PublishedProjectMaps& maps, CVoComponent&, auto&, std::unique_ptr<CVoAssembly>& assembly) {
                           // The same for a missing assembly: until now ID 6 led nowhere.
                           maps.assemblies[6] = std::move(assembly);
                       },
                       "Altra"},
        PassLookUpEdit{"the component's assembly", 4, "Presa",
                       [](PublishedProjectMaps&, CVoComponent& component, auto&, auto&) { component.SetAssemblyID(7); },
                       "Altra"}));

// One millimetre is 1000 units, and the fraction of a unit is cut off towards zero: -2.0019 mm is
// -2001.9 units and reads -2001, and -0.0009 mm reads 0. Text after the number is ignored, so the
// unit may be missing, and text without a leading number reads 0.
TEST_F(ComponentTest, LengthsReadTheLeadingMillimetresTruncatedToInternalUnits)
{
    using Getter = std::int32_t (CVoComponent::*)() const;
    const std::pair<const char*, Getter> getters[] = {
        {"Width", &CVoComponent::GetWidth},
        {"Height", &CVoComponent::GetHeight},
        {"Depth", &CVoComponent::GetDepth},
        {"Length", &CVoComponent::GetLength},
        {"LengthVirtual", &CVoComponent::GetLengthVirtual},
        {"LengthAdditional", &CVoComponent::GetLengthAdditional},
        {"FixationHeight", &CVoComponent::GetFixationHeight},
    };
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12.345mm", 12345}, {"12.50mm", 12500}, {"-0.0009mm", 0},     {"abc", 0},    {"", 0},
        {"7", 7000},         {"  3.5 mm", 3500}, {"-2.0019mm", -2001}, {"0.0019", 1},
    };
    for (const auto& [pszKey, getter] : getters) {
        for (const auto& [pszText, nExpected] : cases) {
            CVoComponent component;
            component.SetProperty(pszKey, pszText);
            EXPECT_EQ((component.*getter)(), nExpected) << pszKey << " = \"" << pszText << '"';
        }
        CVoComponent empty;
        EXPECT_EQ((empty.*getter)(), 0) << pszKey;
    }
}

// The text keeps hundredths of a millimetre while a unit is a thousandth, so writing can lose the
// last digit: 1 unit becomes 0.00mm and reads back as 0. Multiples of 10 units keep their value.
TEST_F(ComponentTest, LengthSettersWriteTwoDecimalMillimetres)
{
    using Setter = void (CVoComponent::*)(std::int32_t);
    const std::pair<const char*, Setter> setters[] = {
        {"Width", &CVoComponent::SetWidth},
        {"Height", &CVoComponent::SetHeight},
        {"Length", &CVoComponent::SetLength},
        {"FixationHeight", &CVoComponent::SetFixationHeight},
    };
    const std::pair<std::int32_t, const char*> cases[] = {
        {1250, "1.25mm"}, {0, "0.00mm"}, {-1500, "-1.50mm"}, {2500000, "2500.00mm"}, {1, "0.00mm"},
    };
    for (const auto& [pszKey, setter] : setters) {
        for (const auto& [nValue, pszExpected] : cases) {
            CVoComponent component;
            (component.*setter)(nValue);
            EXPECT_EQ(component.GetProperty(pszKey), pszExpected) << pszKey << " " << nValue;
        }
    }
}

// Blanks are not trimmed, and neither 1 nor Yes counts as set, so " On" and "1" are both false.
TEST_F(ComponentTest, FlagsAreTrueOnlyForOnInAnyCase)
{
    using Predicate = bool (CVoComponent::*)() const;
    const std::pair<const char*, Predicate> flags[] = {
        {"Mirror", &CVoComponent::IsMirror},           {"GenericPart", &CVoComponent::IsGenericPart},
        {"Scalable", &CVoComponent::IsScalable},       {"Groupable", &CVoComponent::IsGroupable},
        {"Transparent", &CVoComponent::IsTransparent},
    };
    const std::pair<const char*, bool> cases[] = {
        {"On", true}, {"on", true},   {"ON", true},   {"Off", false}, {"", false},
        {"1", false}, {"Yes", false}, {" On", false}, {"On ", false}, {"Onn", false},
    };
    for (const auto& [pszKey, predicate] : flags) {
        for (const auto& [pszText, bExpected] : cases) {
            CVoComponent component;
            component.SetProperty(pszKey, pszText);
            EXPECT_EQ((component.*predicate)(), bExpected) << pszKey << " = \"" << pszText << '"';
        }
    }
}

// Reading stops at the first character that cannot belong to an integer, so 3.7 gives 3 and " 8a"
// gives 8. Negative counts are neither refused nor clamped, in reading or in writing.
TEST_F(ComponentTest, CountsReadTheLeadingIntegerAndWriteDecimal)
{
    using Getter = int (CVoComponent::*)() const;
    using Setter = void (CVoComponent::*)(int);
    const std::tuple<const char*, Getter, Setter> counts[] = {
        {"NumberOfConnections", &CVoComponent::GetNumberOfConnections, &CVoComponent::SetNumberOfConnections},
        {"NumberOfSegments", &CVoComponent::GetNumberOfSegments, &CVoComponent::SetNumberOfSegments},
    };
    const std::pair<const char*, int> reads[] = {{"12", 12}, {"", 0}, {"x", 0}, {"3.7", 3}, {"-4", -4}, {" 8a", 8}};
    for (const auto& [pszKey, getter, setter] : counts) {
        for (const auto& [pszText, nExpected] : reads) {
            CVoComponent component;
            component.SetProperty(pszKey, pszText);
            EXPECT_EQ((component.*getter)(), nExpected) << pszKey << " = \"" << pszText << '"';
        }
        CVoComponent component;
        (component.*setter)(-5);
        EXPECT_EQ(component.GetProperty(pszKey), "-5");
        (component.*setter)(2147483647);
        EXPECT_EQ(component.GetProperty(pszKey), "2147483647");
    }
    CVoComponent component;
    component.SetActiveSegment(3);
    EXPECT_EQ(component.GetProperty("ActiveSegment"), "3");
}

// Empty and missing both mean no link, -1. Other text goes through number reading, so x and a
// single blank give 0, which is a different answer from no link; code that clears a link has to
// write -1 or an empty text.
TEST_F(ComponentTest, ObjectIDsReadMinusOneOnlyWhenEmpty)
{
    using Getter = std::int32_t (CVoComponent::*)() const;
    using Setter = void (CVoComponent::*)(std::int32_t);
    const std::tuple<const char*, Getter, Setter> ids[] = {
        {"PanelID", &CVoComponent::GetPanelID, &CVoComponent::SetPanelID},
        {"OutputLinkID", &CVoComponent::GetOutputLinkID, &CVoComponent::SetOutputLinkID},
    };
    const std::pair<const char*, std::int32_t> reads[] = {{"", -1}, {"x", 0}, {"7", 7}, {"-1", -1}, {" ", 0}};
    for (const auto& [pszKey, getter, setter] : ids) {
        CVoComponent missing;
        EXPECT_EQ((missing.*getter)(), -1) << pszKey;
        for (const auto& [pszText, nExpected] : reads) {
            CVoComponent component;
            component.SetProperty(pszKey, pszText);
            EXPECT_EQ((component.*getter)(), nExpected) << pszKey << " = \"" << pszText << '"';
        }
        CVoComponent component;
        (component.*setter)(12);
        EXPECT_EQ(component.GetProperty(pszKey), "12");
        (component.*setter)(-1);
        EXPECT_EQ(component.GetProperty(pszKey), "-1");
    }
}

// Whole turns are added or taken off until the angle lies from 0 up to but not including 360: -450
// + 720 = 270, and 360 becomes 0.00.
TEST_F(ComponentTest, AngleIsNormalisedAndWrittenWithTwoDecimals)
{
    const std::pair<double, const char*> cases[] = {
        {-90.0, "270.00"}, {720.0, "0.00"}, {45.5, "45.50"}, {360.0, "0.00"}, {-450.0, "270.00"}, {12.345, "12.35"},
    };
    for (const auto& [dAngle, pszExpected] : cases) {
        CVoComponent component;
        component.SetAngle(dAngle);
        EXPECT_EQ(component.GetProperty("Angle"), pszExpected) << dAngle;
    }
    CVoComponent component;
    // Written as a property the angle skips the normalising; the getter reads the text as a number
    // and gives 0 when there is none.
    component.SetProperty("Angle", "12.5");
    EXPECT_DOUBLE_EQ(component.GetAngle(), 12.5);
    component.SetProperty("Angle", "abc");
    EXPECT_DOUBLE_EQ(component.GetAngle(), 0.0);
}

TEST_F(ComponentTest, TextsAndKindNamesResolveThroughTheChain)
{
    auto pComponent = MakeComponent(1, {{"DeviceType", "Consumer"},
                                        {"DeviceGroup", "SocketOutlet"},
                                        {"Image", "SocketOutlet.xml"},
                                        {"OutputName", "L1"}});
    EXPECT_EQ(pComponent->GetDeviceType(), DEVTYPE_CONSUMER);
    EXPECT_EQ(pComponent->GetDeviceGroup(), DEVGROUP_SOCKET_OUTLET);
    EXPECT_EQ(pComponent->GetImage(), "SocketOutlet.xml");
    EXPECT_EQ(pComponent->GetOutputName(), "L1");

    pComponent->SetDeviceName("X1");
    EXPECT_EQ(pComponent->GetDeviceName(), "X1");
    EXPECT_EQ(pComponent->GetProperty("DeviceName"), "X1");

    // The own value written here covers the record's. Names are matched exactly, so cable in lower
    // case gives 0, the same as an empty name.
    const std::pair<const char*, int> types[] = {{"Cable", 55}, {"cable", 0}, {"", 0}, {"Graphic", 60}, {"Switch", 7}};
    for (const auto& [pszName, nExpected] : types) {
        pComponent->SetProperty("DeviceType", pszName);
        EXPECT_EQ(pComponent->GetDeviceType(), nExpected) << pszName;
    }
    // Groups have a name list of their own: Cable is a device type but no group and gives 0.
    const std::pair<const char*, int> groups[] = {
        {"Luminaire", 5}, {"luminaire", 0}, {"", 0}, {"Other", 11}, {"Cable", 0}};
    for (const auto& [pszName, nExpected] : groups) {
        pComponent->SetProperty("DeviceGroup", pszName);
        EXPECT_EQ(pComponent->GetDeviceGroup(), nExpected) << pszName;
    }
}

// An own DeviceType is the device's kind wherever its own values go, in a device-type pass and
// outside one: written, removed (the assembly's kind again), read from a file over other values,
// copied, and taken by another component, which leaves the one it was taken from without it.
TEST_F(ComponentTest, TheOwnDeviceTypeGoesWithTheOwnValues)
{
    auto device = MakeComponent(70, {{"DeviceType", "Consumer"}});
    const auto readRecord = [&](const Entries& entries) {
        // The record without its class header, as a component reads it.
        const Bytes record = TestBytes::RecordBytes().Int32(70).Map(entries).bytes();
        Archive ar{std::span<const std::uint8_t>(record)};
        device->Serialize(ar);
    };
    for (const bool inPass : {false, true}) {
        SCOPED_TRACE(inPass);
        // Emplaced in an optional declared out here, so that the pass stays open to the end of the
        // round.
        std::optional<DeviceTypePass> pass;
        if (inPass)
            pass.emplace();
        device->SetProperty("DeviceType", "Cable");
        EXPECT_EQ(device->GetDeviceType(), DEVTYPE_CABLE);
        device->RemoveProperty("DeviceType");
        EXPECT_EQ(device->GetDeviceType(), DEVTYPE_CONSUMER);

        readRecord({{"DeviceType", "Switch"}, {"DeviceName", "Q1"}});
        EXPECT_EQ(device->GetDeviceType(), DEVTYPE_SWITCH);
        const std::unique_ptr<CVoComponent> copy = device->Clone();
        EXPECT_EQ(copy->GetDeviceType(), DEVTYPE_SWITCH);
        // Reading replaces the own values as a whole: the second record has no DeviceType, so the
        // Switch of the first must not linger, nor anything the pass has kept of it.
        readRecord({{"DeviceName", "Q1"}});
        EXPECT_EQ(device->GetDeviceType(), DEVTYPE_CONSUMER);

        // The values move over, DeviceType included. The copy remains a component of assembly 70
        // and answers with that assembly's kind, so the test may still ask it after the move.
        device->TakeValuesOf(std::move(*copy));
        EXPECT_EQ(device->GetDeviceType(), DEVTYPE_SWITCH);
        EXPECT_EQ(copy->GetDeviceType(), DEVTYPE_CONSUMER);
        // Takes the own kind away again, so that the next round starts from the assembly's.
        device->RemoveProperty("DeviceType");
    }
}

TEST_F(ComponentTest, KindPredicatesAskTheAssemblyNotTheOwnDeviceType)
{
    struct Case {
        const char* pszType;
        bool bPanelDevice, bCabinetPart, bDoorDevice, bConsumer, bChannel, bNameable, bPanelConsumer, bBuilding;
    };
    // The kinds overlap in part: a push button in a door is both a panel device and a door device,
    // and a panel is grouped with the consumers without being one. Room and the empty kind answer
    // false throughout.
    const Case cases[] = {
        {"CircuitBreaker", true, false, false, false, false, true, false, false},
        {"PushButtonInDoor", true, false, true, false, false, true, false, false},
        {"Cabinet", false, true, false, false, false, true, false, false},
        {"BusbarSupport", false, false, false, false, false, true, false, false},
        {"Consumer", false, false, false, true, false, true, true, false},
        {"Panel", false, false, false, false, false, true, true, false},
        {"ChannelElbow", false, false, false, false, true, true, false, false},
        {"BuildingWall", false, false, false, false, false, false, false, true},
        {"Cable", false, false, false, false, false, true, false, false},
        {"Room", false, false, false, false, false, false, false, false},
        {"Reference", false, false, false, false, false, false, true, false},
        {"", false, false, false, false, false, false, false, false},
    };
    std::uint16_t nID = 10;
    for (const Case& c : cases) {
        auto pComponent = MakeComponent(nID++, {{"DeviceType", c.pszType}});
        // An own DeviceType does not change what the assembly says.
        pComponent->SetProperty("DeviceType", "Consumer");
        EXPECT_EQ(pComponent->IsPanelDevice(), c.bPanelDevice) << c.pszType;
        EXPECT_EQ(pComponent->IsCabinetPart(), c.bCabinetPart) << c.pszType;
        EXPECT_EQ(pComponent->IsDoorDevice(), c.bDoorDevice) << c.pszType;
        EXPECT_EQ(pComponent->IsConsumer(), c.bConsumer) << c.pszType;
        EXPECT_EQ(pComponent->IsChannel(), c.bChannel) << c.pszType;
        EXPECT_EQ(pComponent->IsNameableDevice(), c.bNameable) << c.pszType;
        EXPECT_EQ(pComponent->IsPanelConsumerOrReference(), c.bPanelConsumer) << c.pszType;
        EXPECT_EQ(pComponent->IsBuildingElement(), c.bBuilding) << c.pszType;
        EXPECT_EQ(pComponent->GetDeviceType(), DEVTYPE_CONSUMER);
    }
}

TEST_F(ComponentTest, AssemblyAccessorsGiveNothingWithoutAnAssembly)
{
    auto pComponent = MakeComponent(3, {{"DeviceType", "Cabinet"},
                                        {"Width", "600.00mm"},
                                        {"Height", "800.00mm"},
                                        {"InnerWidth", "550.00mm"},
                                        {"InnerOffsetX", "25.00mm"},
                                        {"InnerOffsetY", "30.00mm"},
                                        {"FrontPlateType", "F1"},
                                        {"CabinetType", "C1"}});
    // What the component reads from its assembly's main part.
    struct Accessors {
        const char* what;
        int innerWidth;
        int innerHeight;
        int innerOffsetX;
        int innerOffsetY;
        int partsWidthSum;
        const char* frontPlateType;
        const char* cabinetType;
        const char* mainPartnumber;
        bool cabinetPart;
    };
    const auto expect = [&pComponent](const Accessors& e) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(pComponent->GetInnerWidth(), e.innerWidth);
        EXPECT_EQ(pComponent->GetInnerHeight(), e.innerHeight);
        EXPECT_EQ(pComponent->GetInnerOffsetX(), e.innerOffsetX);
        EXPECT_EQ(pComponent->GetInnerOffsetY(), e.innerOffsetY);
        EXPECT_EQ(pComponent->GetPartsWidthSum(), e.partsWidthSum);
        EXPECT_EQ(pComponent->GetFrontPlateType(), e.frontPlateType);
        EXPECT_EQ(pComponent->GetCabinetType(), e.cabinetType);
        EXPECT_EQ(pComponent->GetMainPartnumber(), e.mainPartnumber);
        EXPECT_EQ(pComponent->IsCabinetPart(), e.cabinetPart);
        EXPECT_EQ(pComponent->IsPhysicalPart(), e.cabinetPart);
    };
    // The record holds no inner height, so the outer 800.00mm stands in, while the inner width of
    // 550.00mm is taken as given. With a single part the width sum is that part's 600000.
    expect({"its assembly", 550000, 800000, 25000, 30000, 600000, "F1", "C1", "P3", true});

    pComponent->SetAssemblyID(99);
    EXPECT_FALSE(pComponent->IsNameableDevice());
    expect({"an assembly that is not there", 0, 0, 0, 0, 0, "", "", "", false});

    // Without the published table the component cannot reach assembly 3, so a lookup has to bear
    // the null pointer and give empty text.
    ProjectAssemblies = nullptr;
    pComponent->SetAssemblyID(3);
    EXPECT_EQ(pComponent->GetProperty("DeviceType"), "");
    EXPECT_FALSE(pComponent->IsCabinetPart());
}

// Indexes outside 0 to 3 read as 0. Writing takes the option's text in any letter case but without
// trimming: "Destra " matches none and becomes 0. Setting a position also removes the own
// OffsetOfTags, even when the text matched nothing.
TEST_F(ComponentTest, TagPositionIsAnIndexIntoTheTagPositionList)
{
    const std::pair<const char*, int> reads[] = {{"0", 0}, {"1", 1}, {"3", 3}, {"7", 0}, {"-2", 0}, {"", 0}, {"x", 0}};
    for (const auto& [pszText, nExpected] : reads) {
        CVoComponent component;
        component.SetProperty("PositionOfTags", pszText);
        EXPECT_EQ(component.GetPositionOfTags(), nExpected) << pszText;
    }
    const std::pair<const char*, const char*> writes[] = {
        {"Sinistra", "0"}, {"destra", "1"}, {"CIMA", "2"}, {"Fondo", "3"}, {"Centro", "0"}, {"", "0"}, {"Destra ", "0"},
    };
    for (const auto& [pszOption, pszExpected] : writes) {
        CVoComponent component;
        component.SetProperty("OffsetOfTags", "1.00mm,2.00mm");
        component.SetPositionOfTags(pszOption);
        EXPECT_EQ(component.GetProperty("PositionOfTags"), pszExpected) << pszOption;
        EXPECT_FALSE(component.HasOwnProperty("OffsetOfTags")) << pszOption;
    }
}

TEST_F(ComponentTest, DeviceNameSortKeysPutLettersFirstAndPadTheRest)
{
    // The letters come first, then the other characters in their order, filled with zeros on the
    // left to nine characters: -K1.2 becomes K and 00000-1.2. Ten digits are not cut, as
    // W1234567890 shows. The accented letter is not moved to the front and counts as one character
    // for the filling although it has two bytes. Its literal is split because the hex escape would
    // otherwise swallow the digit 1 after it.
    const std::pair<const char*, const char*> cases[] = {
        {"Q12", "Q000000012"},
        {"-K1.2", "K00000-1.2"},
        {"Q2", "Q000000002"},
        {"Q10", "Q000000010"},
        {"", "000000000"},
        {"XF", "XF000000000"},
        {"1A2B3", "AB000000123"},
        {"W1234567890", "W1234567890"},
        {"Q\xC3\xA8"
         "1",
         "Q0000000\xC3\xA8"
         "1"},
    };
    for (const auto& [pszName, pszExpected] : cases) {
        CVoComponent component;
        component.SetDeviceName(pszName);
        EXPECT_EQ(component.GetDeviceNameSortKey(), pszExpected) << pszName;
    }
    CVoComponent q2;
    CVoComponent q10;
    q2.SetDeviceName("Q2");
    q10.SetDeviceName("Q10");
    // As plain texts Q10 would sort before Q2, since 1 comes before 2; the filled keys put them in
    // numeric order.
    EXPECT_LT(q2.GetDeviceNameSortKey(), q10.GetDeviceNameSortKey());
}

// A cable adds Length, LengthVirtual and LengthAdditional before the fraction is cut off: 0.6 +
// 0.4 mm gives 1, while 0.999 mm alone gives 0. A vertical channel counts its Height, a horizontal
// one its Length, and an elbow, a consumer or a component without a kind counts as one piece.
TEST_F(ComponentTest, QuantitiesCountCablesAndStraightChannelsInWholeMillimetres)
{
    struct Case {
        const char* pszType;
        PublishedProjectMaps::Properties own;
        std::int32_t nQuantity;
    };
    const Case cases[] = {
        {"Cable", {{"Length", "12.000mm"}, {"LengthVirtual", "0.500mm"}, {"LengthAdditional", "1.500mm"}}, 14},
        {"Cable", {{"Length", "0.999mm"}}, 0},
        {"Cable", {{"Length", "0.6mm"}, {"LengthVirtual", "0.4mm"}}, 1},
        {"ChannelVertical", {{"Height", "2.5mm"}, {"Length", "9mm"}}, 2},
        {"ChannelHorizontal", {{"Length", "3.9mm"}, {"Height", "9mm"}}, 3},
        {"ChannelElbow", {{"Length", "3000mm"}}, 1},
        {"Consumer", {{"Length", "3000mm"}}, 1},
        {"", {}, 1},
    };
    std::uint16_t nID = 20;
    for (const Case& c : cases) {
        auto pComponent = MakeComponent(nID, {{"DeviceType", c.pszType}});
        for (const auto& [pszKey, pszValue] : c.own)
            pComponent->SetProperty(pszKey, pszValue);
        CVoAssembly& assembly = *maps.assemblies.at(nID);
        // Starting at 5 shows that quantities are added and not set: two calls for the first cable
        // give 5 + 2 * 14 = 33. The user count goes up by one per call whatever the quantity, even
        // 0.
        assembly.SetQuantity(5);
        pComponent->AddQuantityToAssembly(maps.assemblies);
        pComponent->AddQuantityToAssembly(maps.assemblies);
        EXPECT_EQ(assembly.GetQuantity(), 5 + 2 * c.nQuantity) << c.pszType;
        EXPECT_EQ(assembly.GetUserCount(), 2) << c.pszType;
        ++nID;
    }

    // Another table than the project's is counted into; a missing ID counts nothing.
    AssemblyMap other;
    auto pComponent = MakeComponent(40, {{"DeviceType", "Consumer"}});
    pComponent->AddQuantityToAssembly(other);
    EXPECT_EQ(maps.assemblies.at(40)->GetQuantity(), 0);
    EXPECT_EQ(maps.assemblies.at(40)->GetUserCount(), 0);
}

TEST_F(ComponentTest, CloneCopiesTheAssemblyAndEveryOwnValueAndIsVisible)
{
    maps.AddPart("C-1", {{"Description", "Cavo"}});
    maps.AddAssembly(2, "C-1");
    CVoComponent original;
    original.SetAssemblyID(2);
    original.SetProperty("DeviceName", "W1");
    original.SetProperty("Comment", "");
    original.SetVisible(false);

    // The copy has a property map of its own, in which the empty Comment is kept as an own value
    // and the inherited Description is not written. It does not take over the hidden state of the
    // original.
    const std::unique_ptr<CVoComponent> pCopy = original.Clone();
    EXPECT_EQ(pCopy->GetAssemblyID(), 2);
    EXPECT_EQ(pCopy->GetPropertyMap(), original.GetPropertyMap());
    EXPECT_TRUE(pCopy->HasOwnProperty("Comment"));
    EXPECT_FALSE(pCopy->HasOwnProperty("Description"));
    EXPECT_EQ(pCopy->GetDescription(), "Cavo");
    EXPECT_TRUE(pCopy->IsVisible());

    pCopy->SetProperty("DeviceName", "W2");
    EXPECT_EQ(original.GetDeviceName(), "W1");
}

TEST_F(ComponentTest, RecordIsTheAssemblyIDAndTheOverridesInSchemaTwo)
{
    CVoComponent component;
    component.SetAssemblyID(0x01020304);
    component.SetProperty("DeviceName", "Q1");
    component.SetProperty("PositionOfTags", "2");
    component.SetProperty("Comment", "");
    component.SetVisible(false);

    const Bytes bytes = StoreObjectRecord(component);
    const Bytes expected =
        ComponentRecord(2, 0x01020304, {{"Comment", ""}, {"DeviceName", "Q1"}, {"PositionOfTags", "2"}});
    EXPECT_EQ(bytes, expected);
    // The class header takes 18 bytes, 12 of them for the name, and the ID follows with its lowest
    // byte first: 0x04 at 18 up to 0x01 at 21.
    EXPECT_EQ(bytes[18], 0x04);
    EXPECT_EQ(bytes[21], 0x01);
    // Visibility is not part of the record, and storing turns the hidden component visible again,
    // so it agrees with the one read back.
    EXPECT_TRUE(component.IsVisible());

    const std::unique_ptr<CVoComponent> pRead = LoadObjectRecord<CVoComponent>(bytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetAssemblyID(), 0x01020304);
    EXPECT_EQ(pRead->GetPropertyMap(), component.GetPropertyMap());
    EXPECT_TRUE(pRead->IsVisible());
}

TEST_F(ComponentTest, NegativeAssemblyIDsAndEmptyMapsRoundTrip)
{
    CVoComponent component;
    // A negative ID is stored in 32 bits with its sign; the cut to 16 bits made for the assembly
    // lookup must not reach the record.
    component.SetAssemblyID(-1);
    const Bytes bytes = StoreObjectRecord(component);
    EXPECT_EQ(bytes, ComponentRecord(2, -1, {}));
    const std::unique_ptr<CVoComponent> pRead = LoadObjectRecord<CVoComponent>(bytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetAssemblyID(), -1);
    EXPECT_TRUE(pRead->GetPropertyMap().empty());
}

TEST_F(ComponentTest, SchemaOneRecordsReadTheTagPositionTextAsItsIndex)
{
    // In schema 1 the option's text was stored. It is matched in any letter case, and what matches
    // no option becomes 0; that includes the text 2, so a record which already holds an index
    // would lose it if it were converted a second time.
    const std::pair<const char*, const char*> cases[] = {
        {"destra", "1"}, {"Sinistra", "0"}, {"FONDO", "3"}, {"Cima", "2"}, {"Centro", "0"}, {"", "0"}, {"2", "0"},
    };
    for (const auto& [pszText, pszExpected] : cases) {
        const std::unique_ptr<CVoComponent> pRead =
            LoadObjectRecord<CVoComponent>(ComponentRecord(1, 7, {{"DeviceName", "E3"}, {"PositionOfTags", pszText}}));
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->GetProperty("PositionOfTags"), pszExpected) << pszText;
        EXPECT_EQ(pRead->GetDeviceName(), "E3");
        EXPECT_EQ(pRead->GetAssemblyID(), 7);
    }

    // The old text may come from the assembly; the index is then the component's own.
    maps.AddPart("T-1", {{"PositionOfTags", "Cima"}});
    maps.AddAssembly(7, "T-1");
    // The record has no position of its own, so the conversion asks the whole chain. That needs
    // the assembly ID to be read by then and assembly 7 to be in the project.
    const std::unique_ptr<CVoComponent> pInherited = LoadObjectRecord<CVoComponent>(ComponentRecord(1, 7, {}));
    EXPECT_EQ(pInherited->GetProperty("PositionOfTags"), "2");
    EXPECT_TRUE(pInherited->HasOwnProperty("PositionOfTags"));

    // Schema 2 holds the index already and is read as it is.
    const std::unique_ptr<CVoComponent> pCurrent =
        LoadObjectRecord<CVoComponent>(ComponentRecord(2, 7, {{"PositionOfTags", "Destra"}}));
    EXPECT_EQ(pCurrent->GetProperty("PositionOfTags"), "Destra");

    // Written again, the converted record is one of schema 2.
    std::unique_ptr<CVoComponent> pOld =
        LoadObjectRecord<CVoComponent>(ComponentRecord(1, 3, {{"PositionOfTags", "Destra"}}));
    // Destra is at index 1, and the header now says schema 2, so the next reading leaves the value
    // alone.
    EXPECT_EQ(StoreObjectRecord(*pOld), ComponentRecord(2, 3, {{"PositionOfTags", "1"}}));
}

TEST_F(ComponentTest, TruncatedRecordFailsAndLeavesTheComponentAsItWas)
{
    const Bytes bytes = ComponentRecord(2, 9, {{"DeviceName", "Q1"}, {"Comment", "abc"}});
    // Cuts at each length short of the full record, thus inside the header, the ID and the texts,
    // and expects an exception every time.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        const Bytes shortened(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        Archive ar{std::span<const std::uint8_t>(shortened)};
        EXPECT_THROW(ar.ReadObject<CVoComponent>(), ArchiveException) << cut;
    }

    // The record alone, read into a component that holds values: nothing half-read is kept.
    const Bytes record(bytes.begin() + 18, bytes.end() - 2);
    CVoComponent component;
    component.SetAssemblyID(4);
    component.SetProperty("DeviceName", "Old");
    Archive ar{std::span<const std::uint8_t>(record)};
    // The 18 header bytes and the last two are missing, so reading gets through DeviceName and
    // breaks off inside the text abc. The new ID and Q1 have been read by then, and still the
    // component must keep 4 and Old: values may be taken over only after the whole record has been
    // read.
    EXPECT_THROW(component.Serialize(ar), ArchiveException);
    EXPECT_EQ(component.GetAssemblyID(), 4);
    EXPECT_EQ(component.GetPropertyMap(), (PropertyMap{{"DeviceName", "Old"}}));
}

TEST_F(ComponentTest, NewOutputTakesFixedElectricalValuesWhateverTheRecordSays)
{
    auto pOutput = MakeComponent(1, {{"DeviceType", "Output"},
                                     {"Power", "100.00W"},
                                     {"Current", "5.00A"},
                                     {"Voltage", "400.00V"},
                                     {"NumberOfConnections", "3"}});
    maps.defaultSets["Output"] = {{"Comment", "from the set"}};
    // The values written here win over the record's 100.00W, 5.00A and 400.00V. The set named
    // Output is not used either, as Comment is missing from the result, and no geometry is added:
    // the output gets these five values and nothing more.
    pOutput->SetDefaultProperties(-1);
    EXPECT_EQ(pOutput->GetPropertyMap(), (PropertyMap{{"Current", "0.00A"},
                                                      {"NumberOfConnections", "0"},
                                                      {"OutputName", "Nodo d'uscita quadro"},
                                                      {"Power", "0.00W"},
                                                      {"Voltage", "230.00V"}}));
}

TEST_F(ComponentTest, NewConsumerKeepsCatalogValuesAndFillsTheMissingOnes)
{
    auto pConsumer = MakeComponent(1, {{"DeviceType", "Consumer"},
                                       {"DeviceGroup", "Other"},
                                       {"Power", "60.00W"},
                                       {"Width", "80.00mm"},
                                       {"FixationHeight", "900.00mm"}});
    // Power and Width are found in the record, so no default is written and they do not appear
    // among the own values. FixationHeight is treated differently: it starts at 0.00mm in spite of
    // the record's 900.00mm.
    pConsumer->SetDefaultProperties(-1);
    EXPECT_EQ(pConsumer->GetPropertyMap(), (PropertyMap{{"Angle", "0.00"},
                                                        {"Current", "0.00A"},
                                                        {"FixationHeight", "0.00mm"},
                                                        {"Height", "0.00mm"},
                                                        {"Length", "0.00mm"},
                                                        {"Mirror", "Off"},
                                                        {"Position", "0.00mm,0.00mm"},
                                                        {"PositionOfTags", "0"},
                                                        {"Voltage", "230.00V"}}));
    EXPECT_EQ(pConsumer->GetProperty("Power"), "60.00W");
    EXPECT_EQ(pConsumer->GetWidth(), 80000);
}

TEST_F(ComponentTest, GeometryDefaultsForEveryKindElectricalOnesForConsumersAndPanels)
{
    struct Case {
        const char* pszType;
        bool bElectrical;
    };
    const Case cases[] = {
        {"Consumer", true},    {"Panel", true},         {"Room", false},      {"Graphic", false},
        {"ChannelTee", false}, {"BuildingWall", false}, {"Reference", false}, {"", false},
    };
    std::uint16_t nID = 1;
    for (const Case& c : cases) {
        auto pComponent = MakeComponent(nID++, {{"DeviceType", c.pszType}, {"Angle", "90.00"}});
        // An empty own value counts as missing and becomes Off, whereas the position set below is
        // kept. The own FixationHeight and PositionOfTags are overwritten, so a new object does
        // not start from those it brought along.
        pComponent->SetProperty("Mirror", "");
        pComponent->SetProperty("Position", "1.00mm,2.00mm");
        pComponent->SetProperty("FixationHeight", "2500.00mm");
        pComponent->SetProperty("PositionOfTags", "3");
        pComponent->SetDefaultProperties(-1);
        SCOPED_TRACE(c.pszType);
        EXPECT_EQ(pComponent->GetProperty("Position"), "1.00mm,2.00mm");
        // The record's 90.00 is found through the chain, so no own angle is written.
        EXPECT_FALSE(pComponent->HasOwnProperty("Angle"));
        EXPECT_EQ(pComponent->GetProperty("Mirror"), "Off");
        EXPECT_EQ(pComponent->GetProperty("Length"), "0.00mm");
        EXPECT_EQ(pComponent->GetProperty("Width"), "0.00mm");
        EXPECT_EQ(pComponent->GetProperty("Height"), "0.00mm");
        EXPECT_EQ(pComponent->GetProperty("FixationHeight"), "0.00mm");
        EXPECT_EQ(pComponent->GetProperty("PositionOfTags"), "0");
        EXPECT_EQ(pComponent->HasOwnProperty("Power"), c.bElectrical);
        EXPECT_EQ(pComponent->HasOwnProperty("Current"), c.bElectrical);
        EXPECT_EQ(pComponent->GetProperty("Voltage"), c.bElectrical ? "230.00V" : "");
    }
}

TEST_F(ComponentTest, WithoutAFirstVoltageNewObjectsStartAtZeroVolts)
{
    // The default is the first entry of the voltage list. With ";400.00V" that entry is empty, and
    // the second is not tried in its place.
    for (const char* pszVoltages : {"", ";400.00V"}) {
        ScopedResString voltages(IDS_VOLTAGES, pszVoltages);
        auto pOutput = MakeComponent(1, {{"DeviceType", "Output"}});
        pOutput->SetDefaultProperties(-1);
        EXPECT_EQ(pOutput->GetProperty("Voltage"), "0.00V") << pszVoltages;
        auto pPanel = MakeComponent(2, {{"DeviceType", "Panel"}});
        pPanel->SetDefaultProperties(-1);
        EXPECT_EQ(pPanel->GetProperty("Voltage"), "0.00V") << pszVoltages;
    }
    // The loop's lists have gone out of scope by now. The first entry here differs from the usual
    // 230.00V, which shows that the value is read from the list.
    ScopedResString voltages(IDS_VOLTAGES, "110.00V;230.00V");
    auto pOutput = MakeComponent(3, {{"DeviceType", "Output"}});
    pOutput->SetDefaultProperties(-1);
    EXPECT_EQ(pOutput->GetProperty("Voltage"), "110.00V");
}

TEST_F(ComponentTest, NewObjectTakesItsSizeFromTheSymbolFrame)
{
    auto pSymbol = std::make_unique<CVoDataCollection>();
    auto pFrame = std::make_unique<CVoDataLine>();
    // A line's box lies one unit inside its ends.
    pFrame->SetStart(-2001, -1501);
    // The box runs from -2000 to 10000 and from -1500 to 4500, which makes 12000 by 6000 units, or
    // 12.00 by 6.00 mm.
    pFrame->SetEnd(10001, 4501);
    pSymbol->AddData(std::move(pFrame));
    // Symbols are keyed by name in lower case without an extension. The image SocketOutlet.XML.xml
    // below has to lose both endings to be found here.
    SymbolMap["socketoutlet"] = std::move(pSymbol);

    auto pDevice = MakeComponent(1, {{"DeviceType", "Consumer"}, {"Image", "SocketOutlet.XML.xml"}});
    pDevice->SetDefaultProperties(-1);
    EXPECT_EQ(pDevice->GetProperty("Length"), "12.00mm");
    EXPECT_EQ(pDevice->GetProperty("Width"), "6.00mm");

    // Sizes that the object already resolves stay.
    auto pSized = MakeComponent(2, {{"DeviceType", "Consumer"}, {"Image", "socketoutlet"}, {"Length", "1.00mm"}});
    pSized->SetDefaultProperties(-1);
    EXPECT_FALSE(pSized->HasOwnProperty("Length"));
    EXPECT_EQ(pSized->GetProperty("Width"), "6.00mm");

    // SymbolMap is not part of the fixture, so the symbol would stay for later tests whose parts
    // name the same image.
    SymbolMap.erase("socketoutlet");
}

TEST_F(ComponentTest, NewVerticalChannelIsOneMetreHighBeforeItsKindDefaults)
{
    auto pChannel = MakeComponent(1, {{"DeviceType", "ChannelVertical"},
                                      {"DeviceGroup", "Trunking"},
                                      {"Height", "300.00mm"},
                                      {"GenericPart", "On"}});
    // The height of one metre replaces even the record's 300.00mm.
    pChannel->SetDefaultProperties(-1);
    EXPECT_EQ(pChannel->GetProperty("Height"), "1000.00mm");

    auto pRaised =
        MakeComponent(2, {{"DeviceType", "ChannelVertical"}, {"DeviceGroup", "Trunking"}, {"GenericPart", "On"}});
    maps.defaultSets["Trunking"] = {{"Height", "2400.00mm"}, {"FixationHeight", "100.00mm"}};
    // The set named after the device group is applied last: its 2400.00mm replaces the metre, and
    // its 100.00mm the fixation height of 0.00mm that the geometry defaults give. Applied earlier,
    // both would be lost.
    pRaised->SetDefaultProperties(-1);
    EXPECT_EQ(pRaised->GetProperty("Height"), "2400.00mm");
    EXPECT_EQ(pRaised->GetProperty("FixationHeight"), "100.00mm");
}

TEST_F(ComponentTest, NewCableGetsItsSegmentHeightsFromTheCableSet)
{
    auto pCable = MakeComponent(1, {{"DeviceType", "Cable"}, {"GenericPart", "On"}});
    // The number of segments has to be set before the defaults, which write as many suffixed
    // values as there are segments; Orientation4 is therefore absent.
    pCable->SetNumberOfSegments(3);
    pCable->SetProperty("FixationHeight2", "1200.00mm");
    maps.defaultSets["Cable"] = {{"FixationHeight", "300.00mm"}, {"NumberOfCores", "3"}};
    pCable->SetDefaultProperties(-1);

    EXPECT_EQ(pCable->GetProperty("ActiveSegment"), "1");
    // Segments 1 and 3 take the set's height, and segment 2 keeps the 1200.00mm it already has.
    EXPECT_EQ(pCable->GetProperty("FixationHeight1"), "300.00mm");
    EXPECT_EQ(pCable->GetProperty("FixationHeight2"), "1200.00mm");
    EXPECT_EQ(pCable->GetProperty("FixationHeight3"), "300.00mm");
    for (const char* pszKey : {"Orientation1", "Orientation2", "Orientation3"})
        EXPECT_EQ(pCable->GetProperty(pszKey), "Orizzontale") << pszKey;
    EXPECT_FALSE(pCable->HasOwnProperty("Orientation4"));
    // The set itself is applied afterwards; no geometry defaults for cables.
    EXPECT_EQ(pCable->GetProperty("FixationHeight"), "300.00mm");
    EXPECT_EQ(pCable->GetProperty("NumberOfCores"), "3");
    EXPECT_FALSE(pCable->HasOwnProperty("Position"));

    // Without a height in the set every segment lies on the floor.
    auto pFloor = MakeComponent(2, {{"DeviceType", "Cable"}});
    pFloor->SetNumberOfSegments(2);
    pFloor->SetProperty("FixationHeight2", "1200.00mm");
    maps.defaultSets["Cable"] = {{"FixationHeight", ""}};
    pFloor->SetDefaultProperties(-1);
    // A segment's own height is kept when the set has one, but an empty height in the set
    // overrides it: 1200.00mm becomes 0.00mm.
    EXPECT_EQ(pFloor->GetProperty("FixationHeight1"), "0.00mm");
    EXPECT_EQ(pFloor->GetProperty("FixationHeight2"), "0.00mm");

    // Without a cable set the segments are left alone.
    maps.defaultSets.clear();
    auto pBare = MakeComponent(3, {{"DeviceType", "Cable"}});
    pBare->SetNumberOfSegments(1);
    pBare->SetDefaultProperties(-1);
    EXPECT_EQ(pBare->GetPropertyMap(), (PropertyMap{{"ActiveSegment", "1"}, {"NumberOfSegments", "1"}}));
}

TEST_F(ComponentTest, KindDefaultsCopyMatchingSetsByKindOrGroup)
{
    // The set mixes values that the rules tell apart: FixationHeight and Placement go to a catalog
    // part too, Manufacturer to a generic one, and MaterialColor needs the mode switched on
    // further down. Category is copied, and a generic part that is given one takes that instead.
    maps.defaultSets["SocketOutlet"] = {{"FixationHeight", "200.00mm"},
                                        {"Placement", "Parete"},
                                        {"Manufacturer", "Orvan"},
                                        {"MaterialColor", "Bianco"},
                                        {"Category", "4"}};
    maps.defaultSets["Panel"] = {{"FixationHeight", "1000.00mm"}};
    maps.defaultSets["Trunking"] = {{"ChannelType", "Tubo"}, {"Construction", "Legno"}};

    // A catalog part: the set's maker, colour and channel type do not replace the catalog's.
    auto pSocket = MakeComponent(1, {{"DeviceType", "Consumer"}, {"DeviceGroup", "SocketOutlet"}});
    // The 9 is ignored for a catalog part, which gets the set's category 4.
    pSocket->ApplyKindDefaults(9);
    EXPECT_EQ(pSocket->GetPropertyMap(),
              (PropertyMap{{"Category", "4"}, {"FixationHeight", "200.00mm"}, {"Placement", "Parete"}}));

    // A generic part takes the maker and the category it is given.
    auto pGeneric =
        MakeComponent(2, {{"DeviceType", "Consumer"}, {"DeviceGroup", "SocketOutlet"}, {"GenericPart", "On"}});
    pGeneric->ApplyKindDefaults(9);
    EXPECT_EQ(
        pGeneric->GetPropertyMap(),
        (PropertyMap{
            {"Category", "9"}, {"FixationHeight", "200.00mm"}, {"Manufacturer", "Orvan"}, {"Placement", "Parete"}}));
    auto pUncategorised =
        MakeComponent(3, {{"DeviceType", "Consumer"}, {"DeviceGroup", "SocketOutlet"}, {"GenericPart", "On"}});
    pUncategorised->ApplyKindDefaults(-1);
    EXPECT_EQ(pUncategorised->GetProperty("Category"), "4");

    // Material values only in the mode that uses them.
    maps.properties["GeneralTarvoMode"] = "on";
    auto pTarvo =
        MakeComponent(4, {{"DeviceType", "Consumer"}, {"DeviceGroup", "SocketOutlet"}, {"GenericPart", "On"}});
    pTarvo->ApplyKindDefaults(-1);
    EXPECT_EQ(pTarvo->GetProperty("MaterialColor"), "Bianco");
    // Left in place, the mode would still be on for the panel and the channel below.
    maps.properties.clear();

    // Panels match by their DeviceType, channel pieces by their group.
    auto pPanel = MakeComponent(5, {{"DeviceType", "Panel"}, {"DeviceGroup", "SocketOutlet"}});
    // The panel's group names a set too, but that set is not used: its Placement and Category are
    // missing from the result.
    pPanel->ApplyKindDefaults(-1);
    EXPECT_EQ(pPanel->GetPropertyMap(), (PropertyMap{{"FixationHeight", "1000.00mm"}}));
    auto pChannel = MakeComponent(6, {{"DeviceType", "ChannelTee"}, {"DeviceGroup", "Trunking"}});
    pChannel->ApplyKindDefaults(-1);
    EXPECT_EQ(pChannel->GetPropertyMap(), (PropertyMap{{"Construction", "Legno"}}));

    // A group set reaches no other kind than consumers and channel pieces.
    auto pWall = MakeComponent(7, {{"DeviceType", "BuildingWall"}, {"DeviceGroup", "SocketOutlet"}});
    pWall->ApplyKindDefaults(-1);
    EXPECT_TRUE(pWall->GetPropertyMap().empty());
}

TEST_F(ComponentTest, GroupSetsDoNotReachComponentsWithoutAKind)
{
    maps.defaultSets["SocketOutlet"] = {{"FixationHeight", "200.00mm"}};
    maps.defaultSets["Trunking"] = {{"FixationHeight", "0.00mm"}, {"Placement", "Soffitto"}};
    // Neither this name nor the kind Unknown is a known one. Unknown names read as the same value
    // 0, so comparing the two numbers alone would wrongly make this set match.
    maps.defaultSets["NoSuchKind"] = {{"Comment", "x"}};
    for (const char* pszType : {"", "Unknown"}) {
        auto pComponent = MakeComponent(1, {{"DeviceType", pszType}, {"DeviceGroup", "SocketOutlet"}});
        pComponent->ApplyKindDefaults(-1);
        EXPECT_TRUE(pComponent->GetPropertyMap().empty()) << '"' << pszType << '"';
        pComponent->SetDefaultProperties(-1);
        EXPECT_EQ(pComponent->GetProperty("FixationHeight"), "0.00mm") << '"' << pszType << '"';
        // Trunking's height equals the geometry default, so the height could not tell whether that
        // set was used; the missing Placement does.
        EXPECT_FALSE(pComponent->HasOwnProperty("Placement")) << '"' << pszType << '"';
        EXPECT_FALSE(pComponent->HasOwnProperty("Comment")) << '"' << pszType << '"';
    }
}

TEST_F(ComponentTest, TransparentComponentTakesFourKeysFromTheFirstMatchingSetOnly)
{
    // Six keys are offered, of which a transparent component takes MountingMode, Placement,
    // Construction and Category; FixationHeight and CableType stay out.
    maps.defaultSets["Cable"] = {{"MountingMode", "Su"}, {"Placement", "Parete"},      {"Construction", "Legno"},
                                 {"Category", "2"},      {"FixationHeight", "0.00mm"}, {"CableType", "Fili"}};
    maps.defaultSets["Consumer"] = {{"MountingMode", "In"}};
    maps.defaultSets["SocketOutlet"] = {{"MountingMode", "Sotto"}, {"Placement", "Soffitto"}};

    auto pTransparent = MakeComponent(
        1, {{"DeviceType", "Consumer"}, {"DeviceGroup", "SocketOutlet"}, {"Transparent", "On"}, {"GenericPart", "On"}});
    // The argument 5 is not written although the part is generic, and the Consumer set offers no
    // category, so none appears.
    pTransparent->ApplyKindDefaults(5);
    // "Consumer" comes before "SocketOutlet" in the set map and ends the copying.
    EXPECT_EQ(pTransparent->GetPropertyMap(), (PropertyMap{{"MountingMode", "In"}}));

    auto pCable = MakeComponent(2, {{"DeviceType", "Cable"}, {"Transparent", "ON"}});
    pCable->ApplyKindDefaults(5);
    EXPECT_EQ(
        pCable->GetPropertyMap(),
        (PropertyMap{{"Category", "2"}, {"Construction", "Legno"}, {"MountingMode", "Su"}, {"Placement", "Parete"}}));
}

TEST_F(ComponentTest, LaterMatchingSetsOverwriteEarlierOnes)
{
    // Both sets match the switch, one by kind and one by group. They are applied in the order of
    // their names, so Switch comes second and its 1100.00mm replaces 100.00mm, while Placement,
    // which it lacks, stays from Consumer.
    maps.defaultSets["Consumer"] = {{"FixationHeight", "100.00mm"}, {"Placement", "Parete"}};
    maps.defaultSets["Switch"] = {{"FixationHeight", "1100.00mm"}};
    auto pSwitch = MakeComponent(1, {{"DeviceType", "Consumer"}, {"DeviceGroup", "Switch"}});
    pSwitch->ApplyKindDefaults(-1);
    EXPECT_EQ(pSwitch->GetPropertyMap(), (PropertyMap{{"FixationHeight", "1100.00mm"}, {"Placement", "Parete"}}));

    // Without a live project there is nothing to apply.
    ProjectDefaultSets = nullptr;
    auto pLone = MakeComponent(2, {{"DeviceType", "Consumer"}, {"DeviceGroup", "Switch"}});
    // A null table of sets is an allowed state and leaves the component untouched.
    pLone->ApplyKindDefaults(-1);
    EXPECT_TRUE(pLone->GetPropertyMap().empty());
}
