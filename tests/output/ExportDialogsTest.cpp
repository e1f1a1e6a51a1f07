/*
 * Runs the export functions against a window that answers file dialogs from a queue and records
 * the options each dialog was opened with. A test queues its answer first, runs the export, then
 * checks window.dialogs and the output folder. The parameterised test takes one DialogCase per
 * export; two plain tests cover a cancelled dialog and a page index with no page.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editing/Document.h"
#include "model/Project.h"
#include "output/ExportDialogs.h"
#include "output/ExportFixture.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/RecordingDocumentWindow.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

class ExportDialogsTest : public ExportFixture {
protected:
    ExportDialogsTest()
    {
        AddObject(100, kSocket);
        // GetInstallationPage(0) below needs at least one page, so one is added only when the
        // project has none.
        if (project.m_arrInstallationPages.empty())
            project.AddInstallationPage();
        // The Drawing case expects this text as its initial name, so the two must change together.
        project.GetInstallationPage(0)->SetProperty("PageLabelID", "Piano terra");
    }

    RecordingDocumentWindow window;
};

struct DialogCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* label;
    // A plain function pointer: the lambdas can capture nothing, so each writes its scope, list or
    // page into its own call.
    bool (*run)(CVoProject&);
    int nTitleId;
    int nFilterId;
    const char* extension;
    std::string initialName;
    // File name below m_folder. Its extension may differ from the default one: the PartList case
    // answers Cavi.txt where the default is xml, and exactly that file must exist afterwards.
    const char* chosen;
};

class ExportDialogCaseTest : public ExportDialogsTest, public ::testing::WithParamInterface<DialogCase> {};

// Each export asks in save mode in a folder for the project's files with its title, filter and initial name,
// and writes the chosen path.
TEST_P(ExportDialogCaseTest, AsksWithTheExportsDialogAndWritesTheChosenPath)
{
    const fs::path chosen = m_folder / GetParam().chosen;
    window.QueueDialogAnswer(chosen);
    EXPECT_TRUE(GetParam().run(project));
    // Fatal on a mismatch, because dialogs[0] would read past the end of an empty list.
    ASSERT_EQ(window.dialogs.size(), 1u);
    const FileDialogOptions& options = window.dialogs[0];
    EXPECT_FALSE(options.bOpen);
    EXPECT_EQ(options.strTitle, LoadResString(GetParam().nTitleId));
    EXPECT_EQ(options.strFilter, LoadResString(GetParam().nFilterId));
    EXPECT_EQ(options.strDefaultExtension, GetParam().extension);
    EXPECT_EQ(options.start, FileDialogStart::ProjectToWrite);
    EXPECT_EQ(options.strInitialName, GetParam().initialName);
    EXPECT_TRUE(fs::exists(chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportDialogCaseTest,
    ::testing::Values(
        DialogCase{"BillOfMaterials", [](CVoProject& p) { return RunBillOfMaterialsExport(p, CVoProject::kAllScopes); },
                   IDS_EXPORT_BOM_TITLE, IDS_EXPORT_BOM_FILTER, "xml", "Distinta", "Distinta.csv"},
        DialogCase{"PartList", [](CVoProject& p) { return RunPartListExport(p, TREE_INSTALLATION, LIST_CABLES); },
                   IDS_EXPORT_LIST_TITLE, IDS_EXPORT_BOM_FILTER, "xml", "Lista Cavi", "Cavi.txt"},
        DialogCase{"Categorised", [](CVoProject& p) { return RunCategorisedExport(p); }, IDS_EXPORT_CATEGORISED_TITLE,
                   IDS_EXPORT_XML_FILE_FILTER, "xml", "Categorised", "Categorised.xml"},
        DialogCase{"Neutral", [](CVoProject& p) { return RunBillOfMaterialsXmlExport(p); }, IDS_EXPORT_BOM_XML_TITLE,
                   IDS_EXPORT_XML_FILE_FILTER, "xml", "Neutral", "Neutral.xml"},
        DialogCase{"Report", [](CVoProject& p) { return RunBillOfMaterialsReportExport(p, TREE_INSTALLATION); },
                   IDS_EXPORT_REPORT_TITLE, IDS_EXPORT_XML_FILE_FILTER, "xml", "Distinta", "Report.xml"},
        DialogCase{"Drawing", [](CVoProject& p) { return RunDrawingXmlExport(p, 0, TREE_INSTALLATION); },
                   IDS_EXPORT_XML_TITLE, IDS_EXPORT_XML_FILTER, "xml", "Piano terra", "Piano terra.xml"}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.label); });

TEST_F(ExportDialogsTest, ACancelledDialogWritesNothing)
{
    window.QueueDialogAnswer(std::nullopt);
    EXPECT_FALSE(RunBillOfMaterialsExport(project, CVoProject::kAllScopes));
    // Holds because the fixture creates the folder and puts nothing in it.
    EXPECT_TRUE(fs::is_empty(m_folder));
    EXPECT_TRUE(launches.Launches().empty());
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(ExportDialogsTest, APageThatIsNotThereAsksNothing)
{
    // No answer is queued, since the export has to return false before it opens a dialog.
    EXPECT_FALSE(RunDrawingDwgExport(project, 4, TREE_INSTALLATION));
    EXPECT_TRUE(window.dialogs.empty());
}

}  // namespace
