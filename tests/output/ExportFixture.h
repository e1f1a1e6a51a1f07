/*
 * Builds a project with four priced parts and reads written workbooks back as tables. The
 * constructor ties each part to an assembly number, which a test then uses to place objects.
 * ComputedSheets has LibreOffice turn a workbook into one CSV file per sheet and parses those, so
 * a test sees calculated values.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "model/Assembly.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "support/ProjectFixture.h"
#include "support/RecordingLauncher.h"
#include "support/RecordingPrompt.h"
#include "support/SpreadsheetCheck.h"
#include "support/WholeFile.h"

// A project for the exports: its name, no additional cable length, part records of Corvel with a
// price, and an output folder of the test's own. Programs the exports start are recorded, not
// started, and message boxes are recorded.
class ExportFixture : public ProjectFixture {
protected:
    // Each number is tied to one part in the constructor, so they must stay distinct.
    static constexpr std::uint16_t kSocket = 40;
    static constexpr std::uint16_t kLight = 41;
    static constexpr std::uint16_t kBreaker = 42;
    static constexpr std::uint16_t kCable = 43;

    ExportFixture()
    {
        project.SetProperty("ProjectName", "Casa Rossi");
        project.SetProperty("GeneralAdditionalCableLength", "0");
        project.SetProperty("GeneralAdditionalCableLengthPercent", "0");
        Part("PS-16", DEVTYPE_CONSUMER, kSocket, "Presa 16A", "2.50");
        Part("LP-36", DEVTYPE_CONSUMER, kLight, "Plafoniera", "12");
        Part("BR-C16", DEVTYPE_CIRCUIT_BREAKER, kBreaker, "Interruttore C16", "8.75");
        Part("FG16", DEVTYPE_CABLE, kCable, "Cavo FG16 3G2,5", "0.85");
        m_folder = m_base / "out";
        std::filesystem::create_directories(m_folder);
    }

    void Part(const std::string& strPartnumber, DeviceType nDeviceType, std::uint16_t nAssembly,
              const std::string& strDescription, const std::string& strPrice)
    {
        // The record comes before the assembly, which refers to it by part number.
        CVoEquipment& record =
            AddPart(strPartnumber,
                    {{"Description", strDescription.c_str()}, {"Price", strPrice.c_str()}, {"Manufacturer", "Corvel"}});
        // The type is stored by its name, not as the enum's number.
        record.SetProperty("DeviceType", DeviceTypeToName(nDeviceType));
        AddAssembly(nAssembly, strPartnumber);
    }

    // The sheets of a written workbook as LibreOffice computes and shows them, by sheet name.
    std::map<std::string, Table> ComputedSheets(const std::filesystem::path& file)
    {
        const std::filesystem::path converted = m_folder / "converted";
        // Every call shares this folder, so sheets of an earlier workbook would otherwise be left
        // among the results. Removing a folder that does not exist is no error.
        std::filesystem::remove_all(converted);
        const std::filesystem::path log = m_folder / "soffice.log";
        const int status = ConvertWithLibreOffice(file, converted, log, true);
        EXPECT_EQ(status, 0) << "soffice (apt-get install libreoffice-calc-nogui): " << ReadWholeFile(log);
        std::map<std::string, Table> sheets;
        const std::string prefix = file.stem().string() + "-";
        // With an error code the iterator starts at its end when the folder is missing, so a
        // failed conversion gives an empty map instead of an exception.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(converted, error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix) && name.ends_with(".csv"))
                sheets[name.substr(prefix.size(), name.size() - prefix.size() - 4)] =
                    ParseCsv(ReadWholeFile(entry.path()));
        }
        return sheets;
    }

    RecordingLauncher launches;
    RecordingPrompt prompts;
    // ComputedSheets puts its log and converted sheets here too, so the folder is no longer empty
    // after it.
    std::filesystem::path m_folder;
};
