/*
 * Runs the project's XML and DWG drawing export for one installation page and checks the files
 * left on disk and the prompts raised. The fixture plants an old target file and points the
 * converter folder setting at a directory it owns. A test then either writes a shell script there
 * through Converter() or leaves the folder without a usable one. The script logs its arguments to
 * a file that Seen() reads back, so a test can check both sides of the call. The failure tests
 * share one pattern: the export returns false, the target still reads OLD, and a prompt names the
 * target.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/Paper.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "output/ExportFixture.h"
#include "platform/ProgramLauncher.h"
#include "platform/Xml.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/SpreadsheetCheck.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// One installation page; the DWG converter is a stand-in script in a folder of its own, started
// for real, which records its arguments and whether the XML drawing was there for it.
class DrawingExportTest : public ExportFixture {
protected:
    DrawingExportTest()
    {
        if (project.m_arrInstallationPages.empty())
            project.AddInstallationPage();
        // The label supplies the export name, which the first test expects to be "Piano terra".
        project.GetInstallationPage(0)->SetProperty("PageLabelID", "Piano terra");
        fs::create_directories(m_converter);
        // A known old content lets each test tell a replaced target from an untouched one.
        std::ofstream(m_target) << "OLD";
    }

    // The converter records its arguments, then does what the body says with its output ($5).
    void Converter(const std::string& strBody)
    {
        // The export finds the script by its file name; a script called Other.sh in the same
        // folder is passed over.
        const fs::path script = m_converter / "AstrelDwgEditor-2.sh";
        // The log is written before the body runs, so it exists even if the body exits early or
        // kills its shell. The temporary stream closes at the end of the statement, so the script
        // is complete before it is started.
        std::ofstream(script) << "#!/bin/sh\n{ printf '%s\\n' \"$@\"; test -s \"$2\" && echo xml; } > \"" +
                                     (m_converter / "seen.txt").string() + "\"\n" + strBody + "\n";
        // Without the execute permission the converter would be found but not started.
        fs::permissions(script, fs::perms::owner_all);
    }

    // Gives an empty list if the script never ran, so callers check the size before they index.
    std::vector<std::string> Seen() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_converter / "seen.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Only the target and nothing of the export beside it.
    std::vector<std::string> FolderFiles() const
    {
        // Directory order is unspecified, so comparing with a list is reliable only because a
        // single name is expected.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // The prompts quote the target path. Some tests compare only the start, since further text may
    // follow this message.
    std::string Message(int nTextId) const { return LoadResString(nTextId, {"\"" + m_target.string() + "\""}); }

    // Must stay declared before m_converterFolder, whose initializer reads it.
    fs::path m_converter = m_base / "converter";
    fs::path m_target = m_folder / "Piano terra.dwg";
    ScopedOverride<std::string> m_converterFolder{CompanionProgramFolder1, m_converter.string()};
    ScopedOverride<std::unique_ptr<IProgramLauncher>> m_platform{SetProgramLauncher, nullptr};
};

TEST_F(DrawingExportTest, TheXmlDrawingOfThePageIsWellFormed)
{
    const fs::path file = m_folder / "Piano terra.xml";
    EXPECT_EQ(project.GetDrawingExportName(0, TREE_INSTALLATION), "Piano terra");
    ASSERT_TRUE(project.ExportDrawingXml(0, TREE_INSTALLATION, file.string()));
    XmlDocument document;
    ASSERT_TRUE(document.LoadFile(file).ok);
    EXPECT_FALSE(document.GetRoot().FindChildElement("Drawing").IsNull());
    EXPECT_EQ(RunToEnd({"xmllint", "--noout", file.string()}, m_folder / "xmllint.log", {}), 0);
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(DrawingExportTest, WithoutThePageNothingIsWrittenOrSaid)
{
    // Page index 5 lies beyond the fixture's only page.
    EXPECT_FALSE(project.ExportDrawingXml(5, TREE_INSTALLATION, (m_folder / "x.xml").string()));
    // No script exists here, so an export that got as far as looking for the converter would raise
    // a prompt.
    EXPECT_FALSE(project.ExportDrawingDwg(0, TREE_CIRCUIT, m_target.string()));
    EXPECT_TRUE(prompts.Empty());
    EXPECT_EQ(ReadWholeFile(m_target), "OLD");
}

TEST_F(DrawingExportTest, AnXmlDrawingThatCannotBeSavedNamesThePath)
{
    const fs::path file = m_folder / "missing" / "Piano terra.xml";
    EXPECT_FALSE(project.ExportDrawingXml(0, TREE_INSTALLATION, file.string()));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Texts()[0].starts_with(LoadResString(IDS_EXPORT_NOT_WRITTEN, {"\"" + file.string() + "\""})));
}

// The converter is given the XML drawing of a private temporary folder and writes a file beside
// the target, which takes the target's place; the XML is gone afterwards.
TEST_F(DrawingExportTest, AConvertedDrawingReplacesTheTarget)
{
    Converter("printf DWG > \"$4\"");
    ASSERT_TRUE(project.ExportDrawingDwg(0, TREE_INSTALLATION, m_target.string()));
    EXPECT_EQ(ReadWholeFile(m_target), "DWG");
    const std::vector<std::string> seen = Seen();
    // Six arguments, plus the line "xml" that the script adds when its second argument is a
    // non-empty file.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0], "-x");
    EXPECT_EQ(fs::path(seen[1]).filename(), "drawing.xml");
    // The script saw this file with content while it ran, so it was removed only afterwards.
    EXPECT_FALSE(fs::exists(seen[1])) << "the temporary XML drawing stayed";
    EXPECT_EQ(seen[2], "-exp");
    EXPECT_EQ(fs::path(seen[3]).parent_path(), m_folder);
    EXPECT_EQ(std::vector<std::string>(seen.begin() + 4, seen.end()), (std::vector<std::string>{"-t", "4", "xml"}));
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Piano terra.dwg"}));
    EXPECT_TRUE(prompts.Empty());
}

// The label becomes the test name's suffix, so it must be unique and alphanumeric; the body is
// shell code run after the logging.
struct FailureCase {
    const char* label;
    const char* body;
    int nMessage;
};

class DrawingConversionFailureTest : public DrawingExportTest, public ::testing::WithParamInterface<FailureCase> {};

// A converter that fails or writes nothing leaves the old DWG as it was and nothing of the export
// behind, and the user is told.
TEST_P(DrawingConversionFailureTest, KeepsTheOldDrawingAndSaysWhy)
{
    Converter(GetParam().body);
    EXPECT_FALSE(project.ExportDrawingDwg(0, TREE_INSTALLATION, m_target.string()));
    EXPECT_EQ(ReadWholeFile(m_target), "OLD");
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Piano terra.dwg"}));
    const std::vector<std::string> seen = Seen();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_FALSE(fs::exists(seen[1]));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Texts()[0].starts_with(Message(GetParam().nMessage))) << prompts.Texts()[0];
}

// The three cases are a partial output with exit code 1, a success code without any output, and a
// shell that kills itself and so returns no exit code.
INSTANTIATE_TEST_SUITE_P(
    Converters, DrawingConversionFailureTest,
    ::testing::Values(FailureCase{"ExitsWithOne", "printf HALF > \"$4\"; exit 1", IDS_DWG_CONVERSION_FAILED},
                      FailureCase{"WritesNothing", "exit 0", IDS_DWG_CONVERSION_FAILED},
                      FailureCase{"EndsBySignal", "kill -9 $$", IDS_DWG_CONVERSION_FAILED}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });

TEST_F(DrawingExportTest, ACancelledConversionEndsTheConverterAndKeepsTheOldDrawing)
{
    Converter("sleep 30; printf DWG > \"$4\"");
    const auto start = std::chrono::steady_clock::now();
    int asked = 0;
    // The callback answers false three times and true from the fourth call on, so the converter is
    // already being waited for when the cancel arrives.
    EXPECT_FALSE(project.ExportDrawingDwg(0, TREE_INSTALLATION, m_target.string(), [&] { return ++asked > 3; }));
    // The script sleeps for 30 seconds, so finishing within 10 shows that the export did not wait
    // it out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(ReadWholeFile(m_target), "OLD");
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Piano terra.dwg"}));
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{Message(IDS_DWG_CONVERSION_STOPPED)}));
}

TEST_F(DrawingExportTest, WithoutTheConvertersFolderNothingIsStarted)
{
    // Applies on top of the fixture's own folder setting and ends with this test.
    const ScopedOverride<std::string> unset(CompanionProgramFolder1, std::string());
    EXPECT_FALSE(project.ExportDrawingDwg(0, TREE_INSTALLATION, m_target.string()));
    EXPECT_EQ(ReadWholeFile(m_target), "OLD");
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{Message(IDS_DWG_CONVERTER_NOT_SET)}));
}

TEST_F(DrawingExportTest, AFolderWithoutTheConverterIsReported)
{
    // The folder exists and holds a script, so only the file name can make the lookup fail.
    std::ofstream(m_converter / "Other.sh") << "#!/bin/sh\n";
    EXPECT_FALSE(project.ExportDrawingDwg(0, TREE_INSTALLATION, m_target.string()));
    EXPECT_EQ(ReadWholeFile(m_target), "OLD");
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Texts()[0].starts_with(Message(IDS_DWG_CONVERTER_MISSING)));
}

TEST_F(DrawingExportTest, AConverterThatCannotRunIsReported)
{
    // Found by its name but not executable.
    std::ofstream(m_converter / "AstrelDwgEditor.exe") << "MZ";
    EXPECT_FALSE(project.ExportDrawingDwg(0, TREE_INSTALLATION, m_target.string()));
    EXPECT_EQ(ReadWholeFile(m_target), "OLD");
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Piano terra.dwg"}));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Texts()[0].starts_with(Message(IDS_DWG_CONVERTER_NOT_STARTED)));
}

}  // namespace
