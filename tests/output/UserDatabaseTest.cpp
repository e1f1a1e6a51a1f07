/*
 * Saves the user's own parts to a spreadsheet workbook and checks the result as XML, through the
 * catalog's loader and by converting it with LibreOffice. The fixture seeds the global
 * PartsCatalogMap with three user parts and a breaker that is not the user's, and clears the map
 * before and after a test because it outlives the fixture. The later tests modify, add, copy and
 * delete parts through a scripted properties dialog. They then compare the catalog, the project's
 * copies of the records and the sheets, since these operations rewrite the file as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CatalogDialogs.h"
#include "catalog/PartsCatalog.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"
#include "support/Golden.h"
#include "support/ProjectFixture.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "support/SpreadsheetCheck.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;
using namespace spreadsheet_check;

namespace {

using Values = std::map<std::string, std::string>;

// What the workbook's sheets hold as a reader sees them: sheet name -> rows of cell texts.
std::map<std::string, std::vector<std::vector<std::string>>> ReadSheets(const fs::path& path)
{
    std::map<std::string, std::vector<std::vector<std::string>>> sheets;
    XmlDocument document;
    // An ASSERT cannot be used here because the function returns a value, so after a failed load
    // the code simply goes on.
    EXPECT_TRUE(document.LoadFile(path).ok);
    for (XmlNode sheet : document.GetDocumentElement().Children()) {
        if (sheet.GetNodeName() != "Worksheet")
            continue;
        // The lookup creates the entry even for a sheet without rows, so count() on the result
        // tells whether a sheet exists.
        auto& rows = sheets[sheet.GetAttribute("ss:Name")];
        for (XmlNode row : sheet.FindChildElement("Table").Children()) {
            if (row.GetNodeName() != "Row")
                continue;
            // Added before any cell is read, so an empty row counts too and the size is the header
            // plus the number of parts.
            rows.emplace_back();
            // Cells are taken in file order without looking at an index attribute. Empty values
            // must therefore be present as Cell elements, or the columns would shift.
            for (XmlNode cell : row.Children())
                if (cell.GetNodeName() == "Cell")
                    rows.back().push_back(cell.GetText());
        }
    }
    return sheets;
}

class UserDatabaseTest : public ProjectFixture {
protected:
    UserDatabaseTest()
    {
        ClearPartsCatalog();
        AddUser("CAB-1", {{"DeviceType", "Cable"},
                          {"Description", "Cavo FG16OR16 3G2,5 Ω"},
                          {"Price", "1.50"},
                          {"CableType", "FG16OR16"},
                          {"NumberOfCores", "3"},
                          {"SizeOfCores", "2.5"},
                          {"IncludeEarthCore", "On"}});
        // Has no price on purpose: the file shows "0.00" for it, which the sheet and round-trip
        // tests rely on.
        AddUser("ACC-1", {{"DeviceType", "InstallationAccessory"}, {"Description", "Placca 3 moduli"}});
        AddUser("FP-1", {{"DeviceType", "FrontPlate"},
                         {"Description", "Pannello DIN 24 moduli"},
                         {"Manufacturer", "Mirelli"},
                         {"Price", "12.00"},
                         {"FrontPlateType", "DIN"},
                         {"NumberOfCutOuts", "2"},
                         {"Width", "600"},
                         {"InnerWidth", "432"},
                         {"InnerWidth1", "432"}});
        // A part of the workbooks, no user's: it stays out of the file.
        Catalog("BRK", {{"DeviceType", "CircuitBreaker"},
                        {"Description", "Interruttore C16"},
                        {"TimeCurrentTripping", "C"},
                        {"DiscountGroup", "MCB"},
                        {"UnitPerPack", "12"}});
        // The path SaveUserDatabase uses when it is called without an argument.
        m_file = UserDatabasesFolder() / "User.xml";
    }
    ~UserDatabaseTest() override { ClearPartsCatalog(); }

    // Stores a record under its number, replacing any earlier one. The map owns the record; the
    // returned reference holds until the entry is replaced, erased or cleared.
    static CVoEquipment& Catalog(const std::string& partnumber, const Values& values)
    {
        auto record = std::make_unique<CVoEquipment>();
        record->SetPartnumber(partnumber);
        for (const auto& [key, value] : values)
            record->SetProperty(key, value);
        // Taken before the move, after which record is null.
        CVoEquipment& stored = *record;
        PartsCatalogMap[partnumber] = std::move(record);
        return stored;
    }
    // Takes the values by copy so that it can add the flag, which decides whether a part goes into
    // the file.
    static void AddUser(const std::string& partnumber, Values values)
    {
        values["UserDefinedPart"] = "On";
        Catalog(partnumber, values);
    }

    // An installation object of a part, whose copy the project holds, selected.
    void SelectObjectOf(const std::string& partnumber)
    {
        // The clone gives the project a record separate from the catalog's, so tests can tell
        // which of the two an operation changed.
        project.m_mapPartRecords[partnumber] = PartsCatalogMap.at(partnumber)->Clone();
        AddAssembly(30, partnumber);
        AddObject(40, 30);
        // Object 40 in the installation tree is what modify, copy and delete then work on, as they
        // are passed no part number.
        project.SetSelectedId(40, TREE_INSTALLATION);
    }

    // The properties dialog as a user fills it: it returns these values, or is cancelled.
    void AnswerDialog(std::optional<Values> values)
    {
        CatalogDialogs dialogs;
        // The values are captured by copy because the dialog opens after AnswerDialog has
        // returned. The call is recorded before the answer is chosen, so a cancelled dialog shows
        // up in the list too. Cancelling returns false and leaves the result untouched.
        dialogs.editPart = [this, values](CVoEquipment& record, bool bFixed, bool bChecking, Values& result) {
            shown.push_back({record.GetPartnumber(), bFixed, bChecking});
            if (!values)
                return false;
            result = *values;
            return true;
        };
        // A second call in the same test first destroys the previous override and then installs
        // the new one, so overrides do not pile up.
        m_dialogs.emplace(SetCatalogDialogs, std::move(dialogs));
    }

    // The arguments of one dialog call. The defaulted comparison lets tests check a whole list of
    // calls at once.
    struct Shown {
        std::string strPartnumber;
        bool bFixed;
        bool bChecking;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
    fs::path m_file;
    RecordingPrompt prompts;

private:
    // Declared last and so destroyed first, while the list that the callback writes to still
    // exists.
    std::optional<ScopedOverride<CatalogDialogs>> m_dialogs;
};

// The sheets and their columns for a cable, an installation accessory and a front plate, as the
// table of columns by kind gives them, each with its parts' values.
TEST_F(UserDatabaseTest, EachKindGetsItsSheetWithItsColumns)
{
    ASSERT_TRUE(CVoProject::SaveUserDatabase());
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_MSG_DATABASE_UPDATED)}));
    const auto sheets = ReadSheets(m_file);
    using Row = std::vector<std::string>;
    // The three sheets share their first six columns, Partnumber to DeviceType, and differ after
    // that. A property the part lacks gives an empty cell, apart from the price. For FP-1, "2" and
    // "600" fall under NumberOfCutOuts and Width, and the two "432" under InnerWidth and
    // InnerWidth1.
    const std::map<std::string, std::vector<Row>> expected = {
        {"FrontPlate",
         {{"Partnumber",
           "EANnumber",
           "Description",
           "Manufacturer",
           "Price",
           "DeviceType",
           "Prefix",
           "VirtualPart",
           "CabinetType",
           "FrontPlateType",
           "RequiredPartnumbers",
           "FrontplateDefault",
           "NumberOfCutOuts",
           "Width",
           "Height",
           "Depth",
           "InnerWidth",
           "InnerHeight",
           "InnerOffsetX",
           "InnerOffsetY",
           "BackPlateOffsetX",
           "BackPlateOffsetY",
           "InnerWidth1",
           "InnerHeight1",
           "InnerOffsetX1",
           "InnerOffsetY1",
           "BackPlateOffsetX1",
           "BackPlateOffsetY1",
           "InnerWidth2",
           "InnerHeight2",
           "InnerOffsetX2",
           "InnerOffsetY2",
           "BackPlateOffsetX2",
           "BackPlateOffsetY2",
           "InnerWidth3",
           "InnerHeight3",
           "InnerOffsetX3",
           "InnerOffsetY3",
           "BackPlateOffsetX3",
           "BackPlateOffsetY3"},
          {"FP-1",    "",      "Pannello DIN 24 moduli",
           "Mirelli", "12.00", "FrontPlate",
           "",        "",      "",
           "DIN",     "",      "",
           "2",       "600",   "",
           "",        "432",   "",
           "",        "",      "",
           "",        "432",   "",
           "",        "",      "",
           "",        "",      "",
           "",        "",      "",
           "",        "",      "",
           "",        "",      "",
           ""}}},
        {"Cable",
         {{"Partnumber", "EANnumber", "Description", "Manufacturer", "Price", "DeviceType", "Prefix", "VirtualPart",
           "AdditiveAsCores", "AdditiveGroupIDs", "CableType", "CableCode", "NumberOfCores", "SizeOfCores",
           "IncludeEarthCore", "Material", "NumberOfPairs", "SizeOfConcentricCore"},
          {"CAB-1", "", "Cavo FG16OR16 3G2,5 Ω", "", "1.50", "Cable", "", "", "", "", "FG16OR16", "", "3", "2.5", "On",
           "", "", ""}}},
        {"InstallationAccessory",
         {{"Partnumber", "EANnumber", "Description", "Manufacturer", "Price", "DeviceType", "AdditiveGroupIDs"},
          {"ACC-1", "", "Placca 3 moduli", "", "0.00", "InstallationAccessory", ""}}},
    };
    // Compares the complete set of sheets, so a CircuitBreaker sheet for BRK would fail here.
    EXPECT_EQ(sheets, expected);
    const std::string text = ReadWholeFile(m_file);
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"))
        << "a character windows-1252 lacks is kept";
    // The map above sorts its keys and loses the order in the file, so the order is checked in the
    // raw text. Sorted by name, Cable would come first.
    EXPECT_LT(text.find("ss:Name=\"FrontPlate\""), text.find("ss:Name=\"Cable\"")) << "sheets by kind";
    ExpectMatchesGoldenText("golden/catalog/User.xml", text);
}

// Read back as the catalog reads it at start, the file gives the same records, marked as the user's.
TEST_F(UserDatabaseTest, TheCatalogReaderGivesTheSameRecordsBack)
{
    ASSERT_TRUE(CVoProject::SaveUserDatabase());
    std::map<std::string, Values> before;
    // BRK is left out, so the comparison fails if the file brings it back.
    for (const char* partnumber : {"CAB-1", "ACC-1", "FP-1"})
        before[partnumber] = PartsCatalogMap.at(partnumber)->GetPropertyMap();
    // The one value the round trip adds, since ACC-1 was seeded without a price.
    before["ACC-1"]["Price"] = "0.00";
    // Without this, the seeded records would still be in the map and the comparison would prove
    // nothing about the file.
    ClearPartsCatalog();
    ASSERT_TRUE(LoadCatalogWorkbook(m_file));
    std::map<std::string, Values> after;
    for (const auto& [partnumber, record] : PartsCatalogMap)
        for (const auto& [key, value] : record->GetPropertyMap())
            if (!value.empty())
                after[partnumber][key] = value;
    EXPECT_EQ(after, before);
}

// LibreOffice reads every sheet. (It turns the character reference of a letter outside
// windows-1252 into that letter's UTF-8 bytes read as windows-1252, so the cell is not compared
// whole; the program's own reader gets the letter back, as the round trip shows.)
TEST_F(UserDatabaseTest, LibreOfficeReadsTheFile)
{
    ASSERT_TRUE(CVoProject::SaveUserDatabase());
    const fs::path folder = m_base / "converted";
    const int status = ConvertWithLibreOffice(m_file, folder, m_base / "soffice.log", true);
    ASSERT_EQ(status, 0) << ReadWholeFile(m_base / "soffice.log");
    // The conversion leaves one CSV file per sheet, with the sheet's name after the workbook's.
    const Table cable = ParseCsv(ReadWholeFile(folder / "User-Cable.csv"));
    ASSERT_EQ(cable.size(), 2u) << ReadWholeFile(m_base / "soffice.log");
    // Columns 0, 2 and 4 are Partnumber, Description and Price; row 0 is the header.
    EXPECT_EQ(cable[1][0], "CAB-1");
    EXPECT_EQ(cable[1][2], "Cavo FG16OR16 3G2,5 Ω");
    EXPECT_EQ(cable[1][4], "1.50");
    const Table accessories = ParseCsv(ReadWholeFile(folder / "User-InstallationAccessory.csv"));
    ASSERT_EQ(accessories.size(), 2u);
    EXPECT_EQ(accessories[1][2], "Placca 3 moduli");
}

// A write that fails says so, and no confirmation follows; the old file stays.
TEST_F(UserDatabaseTest, AFailedWriteIsReportedInsteadOfConfirmed)
{
    // A regular file stands where a folder is needed, so opening a path below it fails whatever
    // rights the test runs with.
    const fs::path blocked = m_base / "blocked";
    std::ofstream(blocked) << "a file where the folder should be";
    EXPECT_FALSE(CVoProject::SaveUserDatabase((blocked / "User.xml").string()));
    // Exactly one message, and not the confirmation, means that the failure was reported and
    // nothing followed it.
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_NE(prompts.Texts()[0], LoadResString(IDS_MSG_DATABASE_UPDATED));
}

// The dialog shows only the rows a user edits; what it does not show stays the record's.
TEST_F(UserDatabaseTest, AModifiedBreakerKeepsWhatTheDialogDoesNotShow)
{
    SelectObjectOf("BRK");
    // The answer leaves out TimeCurrentTripping, DiscountGroup and UnitPerPack, which the loop
    // below expects to find unchanged.
    AnswerDialog(Values{{"Partnumber", "BRK"}, {"Description", "Interruttore C16 6kA"}, {"Price", "20.00"}});
    ASSERT_TRUE(project.ModifyUserPart(TREE_INSTALLATION));
    // For a modification the dialog gets bFixed set and bChecking clear; a copy, in the next test,
    // gets the reverse.
    EXPECT_EQ(shown, (std::vector<Shown>{{"BRK", true, false}}));
    // The change has to reach both the catalog's record and the project's copy. Both also become
    // the user's, which is why BRK now gets a sheet in the file.
    for (const CVoEquipment* record : {PartsCatalogMap.at("BRK").get(), project.m_mapPartRecords.at("BRK").get()}) {
        EXPECT_EQ(record->GetProperty("Description"), "Interruttore C16 6kA");
        EXPECT_EQ(record->GetProperty("TimeCurrentTripping"), "C");
        EXPECT_EQ(record->GetProperty("DiscountGroup"), "MCB");
        EXPECT_EQ(record->GetProperty("UnitPerPack"), "12");
        EXPECT_TRUE(record->IsUserDefinedPart());
    }
    const auto sheets = ReadSheets(m_file);
    ASSERT_EQ(sheets.count("CircuitBreaker"), 1u);
    const auto& rows = sheets.at("CircuitBreaker");
    // The column is looked up in the header, so the check does not depend on its position. If it
    // were absent, the index would be the header's length and at() would throw for a row of that
    // length.
    const auto column = std::find(rows[0].begin(), rows[0].end(), "TimeCurrentTripping") - rows[0].begin();
    EXPECT_EQ(rows[1].at(static_cast<std::size_t>(column)), "C");
}

// Runs add and copy in sequence on one catalog, so the row counts at the end cover the accepted
// parts and show that the refused copies left nothing behind.
TEST_F(UserDatabaseTest, AddAndCopyMakeNewUserPartsUnderNewNumbersOnly)
{
    AnswerDialog(Values{{"Partnumber", "NEW-1"}, {"Description", "Scatola"}, {"DeviceType", "InstallationAccessory"}});
    ASSERT_TRUE(project.AddUserPart(TREE_INSTALLATION));
    EXPECT_TRUE(PartsCatalogMap.at("NEW-1")->IsUserDefinedPart());
    EXPECT_FALSE(project.AddUserPart(TREE_PROJECT));

    SelectObjectOf("BRK");
    AnswerDialog(Values{{"Partnumber", "BRK-COPY"}, {"Description", "Copia"}});
    ASSERT_TRUE(project.CopyUserPart(TREE_INSTALLATION));
    // The dialog's answer did not contain this value, so it must come from the record that was
    // copied.
    EXPECT_EQ(PartsCatalogMap.at("BRK-COPY")->GetProperty("TimeCurrentTripping"), "C");
    EXPECT_FALSE(PartsCatalogMap.at("BRK")->IsUserDefinedPart()) << "the original stays as it was";
    // Copying does not move the selected object over to the new part.
    EXPECT_EQ(ObjectAt(40).GetMainPartnumber(), "BRK");
    // FP-1 is already in the catalog, so the copy is refused even though the dialog was confirmed.
    AnswerDialog(Values{{"Partnumber", "FP-1"}});
    EXPECT_FALSE(project.CopyUserPart(TREE_INSTALLATION)) << "a catalog number";
    AnswerDialog(std::nullopt);
    EXPECT_FALSE(project.CopyUserPart(TREE_INSTALLATION));
    // The dialog opens on the source's number, BRK, and this call is recorded although it was
    // cancelled.
    EXPECT_EQ(shown.back(), (Shown{"BRK", false, true}));
    const auto sheets = ReadSheets(m_file);
    EXPECT_EQ(sheets.at("InstallationAccessory").size(), 3u) << "header, ACC-1 and NEW-1";
    // The header and BRK-COPY; BRK itself is still not the user's and would have made it three.
    EXPECT_EQ(sheets.at("CircuitBreaker").size(), 2u);
}

// Whether the part is the user's is the catalog record's to say, not the object's.
TEST_F(UserDatabaseTest, DeleteAsksTheCatalogRecord)
{
    SelectObjectOf("BRK");
    // The flag is set on the object alone while the catalog record lacks it, so the deletion must
    // be refused, and without a message.
    ObjectAt(40).SetProperty("UserDefinedPart", "On");
    EXPECT_FALSE(project.DeleteUserPart(TREE_INSTALLATION));
    EXPECT_EQ(PartsCatalogMap.count("BRK"), 1u);
    EXPECT_TRUE(prompts.Empty());

    // The reverse case: both records carry the flag and the object denies it, and now the deletion
    // goes through.
    PartsCatalogMap.at("BRK")->SetProperty("UserDefinedPart", "On");
    project.m_mapPartRecords.at("BRK")->SetProperty("UserDefinedPart", "On");
    ObjectAt(40).SetProperty("UserDefinedPart", "Off");
    ASSERT_TRUE(project.DeleteUserPart(TREE_INSTALLATION));
    EXPECT_EQ(PartsCatalogMap.count("BRK"), 0u);
    EXPECT_FALSE(project.m_mapPartRecords.at("BRK")->IsUserDefinedPart()) << "the project's copy stays, as no user's";
    // Nothing has saved the file earlier in this test, so reading it also shows that the deletion
    // wrote it. BRK was the only breaker, so its whole sheet is gone.
    EXPECT_EQ(ReadSheets(m_file).count("CircuitBreaker"), 0u);
}

}  // namespace
