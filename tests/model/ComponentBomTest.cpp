/*
 * Checks how placed objects are folded into the three tables of a bill of materials: part records
 * by part number, assembly entries by a key, and rows for objects or cable segments. The fixture's
 * constructor enters device kinds and parts; the tests place objects, pass them to Fold, then
 * compare quantities, names and counts. The tables belong to the fixture and keep growing from one
 * Fold to the next, so a test that wants a separate result empties them first. The workbook tests
 * leave these tables aside and build lines by height class in a local map.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "support/Golden.h"
#include "support/ProjectFixture.h"

namespace {

class ComponentBomTest : public ProjectFixture {
protected:
    static constexpr std::uint16_t kGenericCable = 40;
    static constexpr std::uint16_t kVerticalChannel = 41;
    static constexpr std::uint16_t kWallDuct = 42;
    static constexpr std::uint16_t kTwoParts = 43;  // a luminaire with an additive and a part without record
    static constexpr std::uint16_t kBreaker = 44;

    ComponentBomTest()
    {
        Kind(kGenericCable, DEVTYPE_CABLE, {{"GenericPart", "On"}, {"Description", "Cavo"}});
        Kind(kVerticalChannel, DEVTYPE_CHANNEL_VERTICAL, {{"Description", "Montante"}, {"Width", "60.00mm"}});
        Kind(kWallDuct, DEVTYPE_BUILDING_WALL_DUCT, {{"Description", "Passaggio"}});
        Kind(kBreaker, DEVTYPE_CIRCUIT_BREAKER, {{"Description", "Interruttore"}});
        AddPart("LAMP", {{"DeviceType", "Consumer"}, {"Description", "Plafoniera"}, {"Image", "Lamp.xml"}});
        AddPart("BULB", {{"DeviceType", "InstallationAccessory"}, {"Description", "Lampada"}});
        CVoAssembly& twoParts = AddAssembly(kTwoParts, "LAMP");
        twoParts.AddPartnumber("BULB");
        // No record is entered under this number, so two of the assembly's three parts can be
        // resolved.
        twoParts.AddPartnumber("NO-RECORD");
    }

    // Hands the fixture's tables to the object and returns its answer: true when the object was
    // taken in, false for one that the fold leaves out. dAdditional is in millimetres, while the
    // quantities of cables and channels come out in metres.
    bool Fold(CVoComponent& object, double dAdditional = 0.0, bool bExtend = false)
    {
        return object.AddToBomEntries(equipments, entries, rows, dAdditional, bExtend);
    }

    // Builds a cable whose segment values carry a suffix counted from 1: {2000, 3000} gives
    // Length1 = 2000.00mm and Length2 = 3000.00mm. The values in own go to the cable without a
    // suffix, so its FixationHeight stays apart from FixationHeight1.
    CVoComponent& Cable(std::uint16_t nID, std::initializer_list<int> lengthsMm, Properties own = {})
    {
        CVoComponent& cable = PutObject(nID, kGenericCable, own);
        cable.SetDeviceName("W" + std::to_string(nID));
        int segment = 0;
        for (const int length : lengthsMm) {
            const std::string suffix = std::to_string(++segment);
            cable.SetProperty("Length" + suffix, std::to_string(length) + ".00mm");
            cable.SetProperty("Orientation" + suffix, "Orizzontale");
            cable.SetProperty("MountingMode" + suffix, "In");
            cable.SetProperty("FixationHeight" + suffix, "300.00mm");
        }
        cable.SetNumberOfSegments(segment);
        return cable;
    }

    // Writes the three tables as one text for a golden comparison. Rows keep the order of the
    // folds and name their entry by its ID, so a change in that order shows up in the text.
    std::string Dump() const
    {
        std::string out = "equipment entries:\n";
        for (const auto& [partnumber, entry] : equipments)
            out += "  " + partnumber + " #" + std::to_string(entry->GetQuantity()) + " " +
                   entry->GetProperty("Description") + "\n";
        out += "assembly entries:\n";
        for (const auto& [key, entry] : entries) {
            out += "  " + std::to_string(entry->GetID()) + " \"" + key + "\" Quantity " +
                   entry->GetProperty("Quantity") + " parts";
            for (const std::string& number : entry->GetPartnumbers())
                out += " " + number;
            out += "\n";
        }
        out += "rows:\n";
        for (const auto& row : rows)
            out += "  " + row->GetProperty("DeviceName") + " -> entry " + std::to_string(row->GetAssemblyID()) + " " +
                   row->GetProperty("Quantity") + " at " + row->GetProperty("FixationHeight") + "\n";
        return out;
    }

    PartRecordMap equipments;
    BomAssemblyMap entries;
    BomRowArray rows;
};

// The device name does not part the entries: E100 and E101 have the same assembly and placement,
// so one entry adds up 1 + 1 = 2.000, while two rows keep 1.000 and a name of their own.
TEST_F(ComponentBomTest, TwoEqualLuminairesShareOneEntry)
{
    for (std::uint16_t id : {100, 101})
        PutObject(id, kLuminaireAssembly, {{"Placement", "Soffitto"}}).SetDeviceName("E" + std::to_string(id));
    EXPECT_TRUE(Fold(ObjectAt(100)));
    EXPECT_TRUE(Fold(ObjectAt(101)));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.begin()->second->GetProperty("Quantity"), "2.000");
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        EXPECT_EQ(row->GetProperty("Quantity"), "1.000");
        EXPECT_EQ(row->GetAssemblyID(), 0);
    }
    EXPECT_EQ(rows[1]->GetProperty("DeviceName"), "E101");
}

// The cable's own entry used to be added after its segments, from an assembly the segment loop
// had already deleted.
TEST_F(ComponentBomTest, CableCountsOnlyItsSegments)
{
    // Half of the additional 1000 mm goes to the first segment and half to the last: 2000 + 500
    // gives 2.500, 3000 stays 3.000 and 1000 + 500 gives 1.500. The entry holds their sum, 7.000.
    CVoComponent& cable = Cable(200, {2000, 3000, 1000}, {{"FixationHeight", "450.00mm"}});
    ASSERT_TRUE(Fold(cable, 1000.0));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->GetProperty("Quantity"), "2.500");
    EXPECT_EQ(rows[1]->GetProperty("Quantity"), "3.000");
    EXPECT_EQ(rows[2]->GetProperty("Quantity"), "1.500");
    EXPECT_EQ(rows[0]->GetProperty("DeviceName"), "W200-1");
    EXPECT_EQ(rows[2]->GetProperty("DeviceName"), "W200-3");
    // The row takes the height of its segment, not the cable's 450.00mm, and the fold must not
    // leave a segment's height on the cable either, as the last check shows.
    EXPECT_EQ(rows[1]->GetProperty("FixationHeight"), "300.00mm");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.begin()->second->GetProperty("Quantity"), "7.000");
    EXPECT_EQ(cable.GetProperty("FixationHeight"), "450.00mm");
}

// With a single segment both halves of the additional length land on it, 2000 + 1000 = 3.000. The
// extended channel adds its width twice, 3000 + 2 * 60 = 3120 mm, and a vertical channel is
// measured by Height.
TEST_F(ComponentBomTest, QuantitiesOfCablesAndChannels)
{
    struct Case {
        const char* name;
        double additional;
        bool extend;
        const char* quantity;
    };
    const Case cases[] = {
        {"single segment takes the whole additional length", 1000.0, false, "3.000"},
        {"horizontal channel counts its length", 0.0, false, "3.000"},
        {"extended channel adds a width at each end", 0.0, true, "3.120"},
        {"vertical channel counts its height", 0.0, false, "2.500"},
    };
    Cable(300, {2000});
    PutObject(301, kChannelAssembly, {{"Length", "3000.00mm"}, {"Width", "60.00mm"}});
    PutObject(302, kVerticalChannel, {{"Height", "2500.00mm"}});
    // Runs parallel to cases by index; object 301 is folded once without and once with the
    // extension.
    const std::uint16_t objects[] = {300, 301, 301, 302};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Rows of earlier cases would break the count of one below. The part records may pile up,
        // as no check here reads them.
        rows.clear();
        entries.clear();
        ASSERT_TRUE(Fold(ObjectAt(objects[i]), cases[i].additional, cases[i].extend)) << cases[i].name;
        ASSERT_EQ(rows.size(), 1u) << cases[i].name;
        EXPECT_EQ(rows[0]->GetProperty("Quantity"), cases[i].quantity) << cases[i].name;
    }
}

TEST_F(ComponentBomTest, PartsWithoutRecordAreLeftOut)
{
    PutObject(400, kTwoParts, {{"DeviceName", "E1"}});
    ASSERT_TRUE(Fold(ObjectAt(400)));
    EXPECT_EQ(equipments.size(), 2u);
    EXPECT_EQ(equipments.count("NO-RECORD"), 0u);
    ASSERT_EQ(entries.size(), 1u);
    const CStringArray& parts = entries.begin()->second->GetPartnumbers();
    // The entry lists the numbers 0 and 1 instead of the part numbers, one for each part that has
    // a record.
    EXPECT_EQ(parts, (CStringArray{"0", "1"}));
    EXPECT_EQ(equipments.at("LAMP")->GetProperty("Image"), "Lamp.xml");
}

// A refused object must leave no trace: Fold returns false for a panel device and for an object of
// the reference assembly, and not even their part records are entered.
TEST_F(ComponentBomTest, ObjectsOutsideTheFoldAddNothing)
{
    auto breaker = std::make_unique<CVoComponent>();
    breaker->SetAssemblyID(kBreaker);
    EXPECT_FALSE(Fold(*breaker));
    EXPECT_FALSE(Fold(PutObject(500, kReferenceAssembly)));
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(equipments.empty());
}

TEST_F(ComponentBomTest, MixedObjectsFoldIntoTheirTable)
{
    for (std::uint16_t id : {600, 601})
        PutObject(id, kSocketAssembly, {{"MountingMode", "In"}}).SetDeviceName("X" + std::to_string(id));
    PutObject(602, kSocketAssembly, {{"DeviceName", "X602"}, {"MountingMode", "Su"}});
    Cable(603, {4000, 1500});
    PutObject(604, kChannelAssembly, {{"DeviceName", "C1"}, {"Length", "2000.00mm"}, {"Width", "50.00mm"}});
    PutObject(605, kWallDuct, {{"DeviceName", "D1"}, {"Construction", "Mattone"}});
    PutObject(606, kTwoParts, {{"DeviceName", "E1"}});
    PutObject(607, kPanelAssembly, {{"DeviceName", "Q1"}});
    for (std::uint16_t id = 600; id <= 607; ++id)
        EXPECT_TRUE(Fold(ObjectAt(id), 500.0, true)) << id;
    ExpectMatchesGoldenText("lists/bom-entries.txt", Dump());
}

// One class ends at 3499 mm: heights of 1200 and 2500 mm share a line, whose quantity is then 1 +
// 1 = 2.000, while 3499 and 3500 mm give two lines.
TEST_F(ComponentBomTest, WorkbookLinesFollowHeightClasses)
{
    struct Case {
        const char* first;
        const char* second;
        std::size_t lines;
    };
    for (const Case& c : {Case{"1200.00mm", "2500.00mm", 1u}, Case{"3499.00mm", "3500.00mm", 2u}}) {
        WorkbookLineMap lines;
        auto a = std::make_unique<CVoComponent>();
        auto b = std::make_unique<CVoComponent>();
        a->SetAssemblyID(kSocketAssembly);
        b->SetAssemblyID(kSocketAssembly);
        a->SetProperty("FixationHeight", c.first);
        b->SetProperty("FixationHeight", c.second);
        a->BuildWorkbookLines(lines, 0.0, false);
        b->BuildWorkbookLines(lines, 0.0, false);
        EXPECT_EQ(lines.size(), c.lines) << c.first << " " << c.second;
        if (c.lines == 1) {
            EXPECT_EQ(lines.begin()->second->GetProperty("Quantity"), "2.000");
        }
    }
}

TEST_F(ComponentBomTest, WorkbookCableLinesPerSegment)
{
    WorkbookLineMap lines;
    CVoComponent& cable = Cable(700, {2000, 5000});
    // Replaces the 300.00mm that Cable wrote, so that the two segments fall into different height
    // classes.
    cable.SetProperty("FixationHeight2", "4000.00mm");
    cable.BuildWorkbookLines(lines, 1000.0, false);
    ASSERT_EQ(lines.size(), 2u);
    // The quantities are 2000 + 500 and 5000 + 500 mm. Searching one joined text keeps the test
    // independent of the order of the map's keys.
    std::string quantities;
    for (const auto& [key, line] : lines)
        quantities += line->GetProperty("Quantity") + " " + line->GetProperty("FixationHeight") + ";";
    EXPECT_EQ(quantities.find("2.500 0mm -> 3499mm;") != std::string::npos, true) << quantities;
    EXPECT_EQ(quantities.find("5.500 3500mm -> 4999mm;") != std::string::npos, true) << quantities;
}

TEST_F(ComponentBomTest, CategoryAndPartnumbers)
{
    CVoComponent& socket = PutObject(800, kSocketAssembly, {{"Category", " "}});
    // A blank category counts as none, -1, and a space before digits is skipped.
    EXPECT_EQ(socket.GetCategory(), -1);
    socket.SetProperty("Category", " 12");
    EXPECT_EQ(socket.GetCategory(), 12);
    socket.SetCategory(7);
    EXPECT_EQ(socket.GetProperty("Category"), "7");

    socket.UpdatePartnumbers();
    EXPECT_EQ(socket.GetProperty("Partnumbers"), "P1");

    CVoComponent& generic = PutObject(801, kPanelAssembly, {{"Partnumbers", "stale"}});
    generic.UpdatePartnumbers();
    EXPECT_FALSE(generic.HasOwnProperty("Partnumbers"));

    // A main part marked as virtual is not listed, so the P1 written before has to go again.
    project.m_mapPartRecords.at("P1")->SetProperty("VirtualPart", "On");
    socket.UpdatePartnumbers();
    EXPECT_FALSE(socket.HasOwnProperty("Partnumbers"));
}

TEST_F(ComponentBomTest, DeviceClassOfEachKind)
{
    auto breaker = std::make_unique<CVoComponent>();
    breaker->SetAssemblyID(kBreaker);
    EXPECT_EQ(breaker->GetDeviceClass(), DEVCLASS_PANEL_DEVICE);
    EXPECT_EQ(PutObject(900, kSocketAssembly).GetDeviceClass(), DEVCLASS_INSTALLATION_DEVICE);
    EXPECT_EQ(PutObject(901, 999).GetDeviceClass(), DEVCLASS_NONE);
    EXPECT_FALSE(ObjectAt(901).IsInstallationDevice());
}

}  // namespace
