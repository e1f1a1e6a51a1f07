/*
 * Checks how WithChosenExtension completes the path picked in a file dialog, using a table of save
 * cases and one open case. Only paths and options go in and a path comes out, so no dialog is
 * shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/DocumentWindow.h"

namespace {

struct ExtensionCase {
    const char* label;
    const char* path;
    int nFilterIndex;
    const char* chosen;
};

class ChosenExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

// A save dialog's name without extension takes the chosen filter's; "*.*" and a name with its
// own extension keep the default or what was typed.
TEST_P(ChosenExtensionTest, GivesTheNameTheExtensionOfTheChosenFilter)
{
    FileDialogOptions options;
    options.bOpen = false;
    // The string alternates label and pattern, and the filter index counts these pairs from 0:
    // index 1 is the CSV pair. Index 9 has no pair and falls back to the default extension.
    options.strFilter =
        "File Excel XML (*.xml)|*.xml| File delimitati  (*.csv)|*.csv|Tab (*.txt)|*.txt|Tutti i file(*.*)|*.*|";
    options.strDefaultExtension = "xml";
    EXPECT_EQ(WithChosenExtension(GetParam().path, options, GetParam().nFilterIndex),
              std::filesystem::path(GetParam().chosen));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChosenExtensionTest,
                         ::testing::Values(ExtensionCase{"Xml", "/p/Distinta", 0, "/p/Distinta.xml"},
                                           ExtensionCase{"Csv", "/p/Distinta", 1, "/p/Distinta.csv"},
                                           ExtensionCase{"Txt", "/p/Distinta", 2, "/p/Distinta.txt"},
                                           ExtensionCase{"AllFiles", "/p/Distinta", 3, "/p/Distinta.xml"},
                                           ExtensionCase{"OutOfRange", "/p/Distinta", 9, "/p/Distinta.xml"},
                                           ExtensionCase{"Typed", "/p/Distinta.txt", 1, "/p/Distinta.txt"}),
                         [](const ::testing::TestParamInfo<ExtensionCase>& info) {
                             // The label becomes part of the test's name, so it must be unique and
                             // free of spaces and punctuation.
                             return std::string(info.param.label);
                         });

TEST(ChosenExtension, AnOpenDialogsPathStaysAsChosen)
{
    FileDialogOptions options;
    // The only filter would supply .vop, yet the path must come back without it.
    options.strFilter = "Progetti(*.vop)|*.vop|";
    EXPECT_EQ(WithChosenExtension("/p/Casa", options, 0), std::filesystem::path("/p/Casa"));
}

}  // namespace
