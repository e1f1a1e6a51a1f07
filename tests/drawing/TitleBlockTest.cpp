/*
 * Checks how title blocks are built, cached, put on pages and fitted to content. BuildTitleBlock
 * joins an outer frame with a strip, taken from a template file or the default one, and keeps the
 * result in the global SymbolMap; RebuildTitleBlock puts a scaled copy of such a block on a page,
 * and the FitToContent functions centre the page's content in it. The fixture points the
 * application folder, the picture folder and the project's properties at test data. Since a cached
 * block is returned whatever file is named later, a test that changes a setting between builds has
 * to call ClearTitleBlockTemplates first.
 */
#include "drawing/TitleBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/DrawingClasses.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "support/DataOfKind.h"
#include "support/EmfWriter.h"
#include "support/Golden.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "support/WholeFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMm = UnitsPerMm;
// Size of the unscaled frame, 475 x 338 mm. Strips are placed against its right edge, and page
// sizes are derived from its proportions.
constexpr int W = 475 * kMm;
constexpr int H = 338 * kMm;
// The four outer frame lines come before everything else.
constexpr std::size_t kOuterFrameLines = 4;

const fs::path kFixtures = fs::path(PLANTORA_FIXTURES) / "titleblocks";

// The pointers do not own the lines. Those taken from a cached block are not to be used after
// ClearTitleBlockTemplates.
std::vector<const CVoDataLine*> LinesOf(const CVoDataCollection& collection)
{
    return DataOfKind<CVoDataLine>(collection);
}

std::vector<const CVoDataText*> TextsOf(const CVoDataCollection& collection)
{
    return DataOfKind<CVoDataText>(collection);
}

// Returns the first title block in page order, or null if the page has none. The paper owns the
// object and a rebuild replaces it, so look it up again after rebuilding.
const CVoDataCollection* FindTitleBlock(const CVoPaper& paper)
{
    for (const auto& object : paper.GetObjects()) {
        if (object->GetDataID() == DATAID_TITLE_BLOCK)
            return object.get();
    }
    return nullptr;
}

// Shows a duplicate that FindTitleBlock, which stops at the first match, would hide.
int CountTitleBlocks(const CVoPaper& paper)
{
    int count = 0;
    for (const auto& object : paper.GetObjects())
        count += object->GetDataID() == DATAID_TITLE_BLOCK ? 1 : 0;
    return count;
}

class TitleBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawingClasses();
        // Files left by an earlier run must not decide a result, so the folder is emptied before
        // the logo is written into it.
        fs::remove_all(m_output);
        fs::create_directories(m_output / "Settings");
        EmfWriter(CRect(0, 0, 100, 100), CRect(0, 0, 1000, 1000))
            .WriteFile((m_output / "Settings" / "Logo.emf").string());
        // SymbolMap outlives a test, so a block cached by an earlier test in the same process
        // would be returned here with that test's settings.
        ClearTitleBlockTemplates();
    }

    // Runs before the fixture's members are destroyed, so the cache is emptied while the overrides
    // are still in place.
    void TearDown() override { ClearTitleBlockTemplates(); }

    // A folder of its own per test, so that parameterised cases cannot share files.
    static fs::path OutputFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // GoogleTest puts slashes into the names of parameterised tests, and these would turn into
        // nested folders: Suite/Case-Name/0 becomes Suite-Case-Name-0.
        for (char& c : name)
            if (c == '/')
                c = '-';
        return fs::path(PLANTORA_TEST_OUTPUT) / "titleblock" / name;
    }

    // Goes through a file rather than a string, so the drawing stays in the output folder for
    // comparison after a failure. Saving again under the same name replaces it.
    std::string SavedXml(const CVoDataCollection& collection, const std::string& name) const
    {
        const fs::path path = m_output / (name + ".xml");
        collection.SaveXml(path);
        return ReadWholeFile(path);
    }

    // The first primitive of the strip, which follows the outer frame in a plain title block.
    static const CVoData& FirstStripMember(const CVoDataCollection& block)
    {
        // at() throws if the block holds nothing but its outer frame, instead of reading past the
        // end.
        return *block.GetData().at(kOuterFrameLines);
    }

    // Declared before the overrides because m_metaFileFolder is initialised from it; members are
    // initialised in the order of their declaration.
    fs::path m_output = OutputFolder();
    // Has to be declared before m_projectProperties, which stores its address. Destruction runs in
    // reverse, so the override is gone before the map is.
    PropertyMap m_properties;

private:
    ScopedOverride<std::string> m_applicationFolder{ApplicationFolder, (kFixtures / "app").string()};
    // Pictures come from the output folder, where SetUp writes the logo, while templates come from
    // the fixture folder.
    ScopedOverride<std::string> m_metaFileFolder{CVoDataMetaFile::MetaFileFolder, (m_output / "Settings").string()};
    ScopedOverride<PropertyMap*> m_projectProperties{ProjectPropertyMap, &m_properties};
};

TEST(CircuitLayoutMetricsTest, PageSizeAndDiagramHeightFollowFromTheMetrics)
{
    EXPECT_EQ(GetCircuitPageSize(), CPoint(475000, 338000));
    EXPECT_EQ(CircuitDiagramHeight, 316000);
    // The sum is 450 mm, the x at which the row lines and the earth bus of the circuit frame end.
    EXPECT_EQ(CircuitColumnWidth * CircuitColumnCount + CircuitLabelWidth, 450000);
    EXPECT_EQ(CircuitTextHeight, 3000);
}

TEST_F(TitleBlockTest, DefaultStripMatchesTheGoldenDrawing)
{
    // An empty file name selects the default strip. The row count has no influence on a plain
    // block.
    const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_PLAIN, "", 1.0f, 8);
    ASSERT_NE(pBlock, nullptr);
    const std::string actual = SavedXml(*pBlock, "plain-default-strip");
    ExpectMatchesGoldenBytes(kFixtures / "plain-default-strip.xml", actual,
                             ", actual drawing in " + (m_output / "plain-default-strip.xml").string());
}

TEST_F(TitleBlockTest, BuiltBlockIsATitleBlockCentredAboveTheStrip)
{
    const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_PLAIN, "", 1.0f, 8);
    EXPECT_EQ(pBlock->GetDataID(), DATAID_TITLE_BLOCK);
    // Half the frame width; half the strip's height (30 mm and the lines' one-unit margins)
    // above half the frame height.
    EXPECT_EQ(pBlock->GetReferencePoint(), CPoint(W / 2, 30002 / 2 + H / 2));
    // The default strip has 19 members, which makes 23 with the outer frame. The template tests
    // use the same count to recognise this strip.
    EXPECT_EQ(pBlock->GetCount(), kOuterFrameLines + 19);

    // The strip's texts are formulas to be resolved per page, in the build's language.
    std::vector<std::string> formulas;
    // The comparison below depends on order, so it also fixes the sequence in which the strip's
    // texts are added.
    for (const CVoDataText* pText : TextsOf(*pBlock))
        formulas.push_back(pText->GetFormula());
    EXPECT_EQ(formulas, (std::vector<std::string>{
                            "Data: [Date]", "Revisione: [Revision]", "Pagina: [PageID] di [NumberOfPagesID] Pagine",
                            "[ProjectName]", "[PageLabelID]", "[PageDescriptionID]", "Cliente: [CustomerName]",
                            "Disegnato da: [DesignerContact]", "Numero progetto: [ProjectNumber]"}));
}

TEST_F(TitleBlockTest, LogoIsThePictureWhenItsFileExistsElseItsName)
{
    struct Case {
        const char* logo;
        bool picture;
    };
    // The second case shows that the lookup ignores case. The name is still kept as it was written
    // in the setting, as the check of GetFileName shows.
    const Case cases[] = {
        {"Logo.emf", true},
        {"LOGO.EMF", true},
        {"Missing.emf", false},
        // Names that could leave the Settings folder are never looked for, even where a file is.
        {"../Settings/Logo.emf", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logo);
        // The logo is settled when the block is built. Without clearing, the block of the previous
        // case would come back and the new property would have no effect.
        ClearTitleBlockTemplates();
        m_properties["GeneralLogoFileName"] = c.logo;
        const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_PLAIN, "", 1.0f, 8);
        // The logo is the last member of the strip, whether it is a picture or a text.
        const CVoData& logo = *pBlock->GetData().back();
        if (c.picture) {
            const auto* pMetaFile = dynamic_cast<const CVoDataMetaFile*>(&logo);
            ASSERT_NE(pMetaFile, nullptr);
            EXPECT_EQ(pMetaFile->GetFileName(), c.logo);
            // The strip is shifted sideways until its bounding box ends at the frame's right edge.
            // That box reaches one unit beyond its lines, so x values may be off by one, while y
            // values are not shifted and are compared exactly.
            EXPECT_NEAR(pMetaFile->GetRect().left, 3 * kMm, 1);
            EXPECT_NEAR(pMetaFile->GetRect().right, 97 * kMm, 1);
            EXPECT_EQ(pMetaFile->GetRect().top, 3 * kMm);
            EXPECT_EQ(pMetaFile->GetRect().bottom, 27 * kMm);
        } else {
            const auto* pText = dynamic_cast<const CVoDataText*>(&logo);
            ASSERT_NE(pText, nullptr);
            EXPECT_EQ(pText->GetValue(), c.logo);
            EXPECT_TRUE(pText->GetFormula().empty());
            // The name stands at (50, 15) mm, which is the centre of the picture's rectangle from
            // (3, 3) to (97, 27) mm.
            EXPECT_NEAR(pText->GetReference().x, 50 * kMm, 1);
            EXPECT_EQ(pText->GetReference().y, 15 * kMm);
            EXPECT_EQ(pText->GetHeight(), 7 * kMm);
            EXPECT_EQ(pText->GetPenWidth(), 7 * kMm);
            EXPECT_EQ(pText->GetHorizontal(), HALIGN_CENTER);
            EXPECT_EQ(pText->GetVertical(), VALIGN_MIDDLE);
        }
    }
}

TEST_F(TitleBlockTest, CircuitFrameHasOneLabelRowLinePerRowAndTheColumnBand)
{
    for (int rows : {8, 5, 1, 0}) {
        SCOPED_TRACE(rows);
        const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_CIRCUIT, "", 1.0f, rows);
        // The rows stand on a fixed bottom line at 40 mm and are 7 mm high, so fewer rows lower
        // the top: 8 rows give 96 mm, 5 give 75, 1 gives 47 and 0 gives 40.
        const int top = 96 * kMm - 7 * kMm * (8 - rows);
        std::vector<int> rowLines;
        int columnLines = 0;
        for (const CVoDataLine* pLine : LinesOf(*pBlock)) {
            // A row line is recognised by its exact ends and by being level, which leaves out the
            // other horizontal lines of the block.
            if (pLine->m_ptStart.x == 25 * kMm && pLine->m_ptEnd.x == 450 * kMm &&
                pLine->m_ptStart.y == pLine->m_ptEnd.y)
                rowLines.push_back(pLine->m_ptStart.y);
            // The comparison demands a vertical line that starts at the top row line. With 0 rows
            // the top is itself 40 mm, so these lines have no length but are still counted.
            if (pLine->m_ptStart == CPoint(pLine->m_ptEnd.x, top) && pLine->m_ptEnd.y == 40 * kMm)
                ++columnLines;
        }
        std::vector<int> expected;
        // There is one line more than there are rows, because the bottom edge counts too. With 0
        // rows a single line remains at 40 mm.
        for (int j = 0; j <= rows; ++j)
            expected.push_back(top - 7 * kMm * j);
        EXPECT_EQ(rowLines, expected);
        EXPECT_EQ(rowLines.back(), 40 * kMm);
        // The label column's left edge and the eight column borders.
        EXPECT_EQ(columnLines, 9);

        std::vector<std::string> numbers;
        for (const CVoDataText* pText : TextsOf(*pBlock)) {
            // The column numbers are told from the other texts by their height on the page, 3.5 mm
            // below the frame's top edge.
            if (pText->GetReference().y == H - 3500) {
                numbers.push_back(pText->GetValue());
                // The number has just been added, so its index is the size less one: the first
                // stands at 125 mm and the seventh at 125 + 6 * 50 = 425 mm, each in the middle of
                // a column 50 mm wide.
                EXPECT_EQ(pText->GetReference().x, 125 * kMm + 50 * kMm * (static_cast<int>(numbers.size()) - 1));
                EXPECT_EQ(pText->GetHeight(), 6 * kMm);
                EXPECT_EQ(pText->GetPenWidth(), 2 * kMm);
                EXPECT_TRUE(pText->GetFormula().empty());
            }
        }
        EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    }
}

TEST_F(TitleBlockTest, CircuitFrameEarthBusIsDashDotWithTheEarthSymbolAtItsEnd)
{
    const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_CIRCUIT, "", 1.0f, 8);
    const CVoDataLine* pBus = nullptr;
    std::vector<int> halfHeights;
    for (const CVoDataLine* pLine : LinesOf(*pBlock)) {
        // The bus is found by its exact ends, and pBus stays null if no line has them.
        if (pLine->m_ptStart == CPoint(100 * kMm, 106 * kMm) && pLine->m_ptEnd == CPoint(450 * kMm, 106 * kMm))
            pBus = pLine;
        // The strokes of the earth symbol are vertical and centred on the bus at 106 mm, so their
        // two y values add up to 212 mm. A stroke from 109 down to 103 mm passes and gives a half
        // height of 3000.
        if (pLine->m_ptStart.x == pLine->m_ptEnd.x && pLine->m_ptStart.x >= 450 * kMm &&
            pLine->m_ptStart.x <= 454 * kMm && pLine->m_ptStart.y + pLine->m_ptEnd.y == 2 * 106 * kMm)
            halfHeights.push_back(pLine->m_ptStart.y - 106 * kMm);
    }
    ASSERT_NE(pBus, nullptr);
    EXPECT_EQ(pBus->GetPenStyle(), PS_DASHDOT);
    EXPECT_EQ(pBus->GetPenWidth(), 1);
    EXPECT_EQ(halfHeights, (std::vector<int>{3000, 2000, 1000, 500, 250}));
}

TEST_F(TitleBlockTest, CacheIsKeptPerKindAndRowCount)
{
    // The pointers are compared for identity. SymbolMap holds its blocks by unique_ptr, so adding
    // further blocks does not move those already there.
    CVoDataCollection* pEight = BuildTitleBlock(TITLEBLOCK_CIRCUIT, "", 1.0f, 8);
    CVoDataCollection* pFive = BuildTitleBlock(TITLEBLOCK_CIRCUIT, "", 1.0f, 5);
    CVoDataCollection* pPlain = BuildTitleBlock(TITLEBLOCK_PLAIN, "", 1.0f, 8);
    EXPECT_NE(pEight, pFive);
    EXPECT_NE(pEight, pPlain);
    EXPECT_LT(pFive->GetCount(), pEight->GetCount());
    EXPECT_EQ(BuildTitleBlock(TITLEBLOCK_CIRCUIT, "", 1.0f, 8), pEight);
    EXPECT_EQ(BuildTitleBlock(TITLEBLOCK_CIRCUIT, "", 1.0f, 5), pFive);
    // The plain frame has no label rows, so every row count shares it.
    EXPECT_EQ(BuildTitleBlock(TITLEBLOCK_PLAIN, "", 1.0f, 3), pPlain);
    // A cached block is reused until cleared, whatever file the later call names.
    EXPECT_EQ(BuildTitleBlock(TITLEBLOCK_PLAIN, "frame", 1.0f, 8), pPlain);
    // The map owns the block and BuildTitleBlock hands out a plain pointer to it.
    EXPECT_EQ(SymbolMap.at(GetTitleBlockKey(TITLEBLOCK_CIRCUIT, 5)).get(), pFive);
}

TEST_F(TitleBlockTest, ClearingRemovesEveryTitleBlockAndNothingElse)
{
    BuildTitleBlock(TITLEBLOCK_CIRCUIT, "", 1.0f, 8);
    BuildTitleBlock(TITLEBLOCK_CIRCUIT, "", 1.0f, 5);
    BuildTitleBlock(TITLEBLOCK_PLAIN, "", 1.0f, 8);
    SymbolMap["socket"] = std::make_unique<CVoDataCollection>();
    // A key that reads like a template's but is not a title block key has to survive, so clearing
    // may not go by a loose match of names.
    SymbolMap["CabinetDiagramTemplateX"] = std::make_unique<CVoDataCollection>();
    ClearTitleBlockTemplates();
    EXPECT_EQ(SymbolMap.count(GetTitleBlockKey(TITLEBLOCK_CIRCUIT, 8)), 0u);
    EXPECT_EQ(SymbolMap.count(GetTitleBlockKey(TITLEBLOCK_CIRCUIT, 5)), 0u);
    EXPECT_EQ(SymbolMap.count(GetTitleBlockKey(TITLEBLOCK_PLAIN, 8)), 0u);
    EXPECT_EQ(SymbolMap.count("socket"), 1u);
    EXPECT_EQ(SymbolMap.count("CabinetDiagramTemplateX"), 1u);
    // Clearing leaves these two entries in the global map by design, so the test has to take them
    // out itself or later tests would find them.
    SymbolMap.erase("socket");
    SymbolMap.erase("CabinetDiagramTemplateX");
}

TEST_F(TitleBlockTest, TemplateFileIsFoundIgnoringCaseAndUnsafeNamesGiveTheDefaultStrip)
{
    // The height of the first strip line tells which template was used: 20 mm for frame, 40 for
    // right-box, 12 for nested/strip and 30 for the default strip.
    struct Case {
        const char* file;
        int firstLineY;  // mm; the default strip starts with its top line at 30 mm
    };
    // The extension may be missing, repeated or in another case, and both kinds of slash separate
    // folders. Names that climb to a parent folder, start at a root or a drive, or contain an
    // empty part end at the default strip, as do empty and unknown names.
    const Case cases[] = {
        {"Frame.XML", 20},
        {"frame", 20},
        {"FRAME.xml.XML", 20},
        {"right-box", 40},
        {"NESTED\\Strip.xml", 12},
        {"nested/strip", 12},
        {"", 30},
        {"missing", 30},
        {"../outside", 30},
        {"..\\outside.xml", 30},
        {"/nested/strip", 30},
        {"\\nested\\strip", 30},
        {"C:\\nested\\strip", 30},
        {"nested//strip", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new recorder for each case, so that a prompt is reported under the name that raised
        // it. Falling back to the default strip has to happen without a prompt here.
        RecordingPrompt prompts;
        ClearTitleBlockTemplates();
        const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_PLAIN, c.file, 1.0f, 8);
        const auto* pLine = dynamic_cast<const CVoDataLine*>(&FirstStripMember(*pBlock));
        ASSERT_NE(pLine, nullptr);
        EXPECT_EQ(pLine->m_ptStart.y, c.firstLineY * kMm);
        EXPECT_TRUE(prompts.Empty());
    }
}

TEST_F(TitleBlockTest, UnreadableTemplateGivesTheDefaultStrip)
{
    // Recorded so that a prompt about the unreadable file does not reach the user interface. The
    // test makes no demand on whether one appears.
    RecordingPrompt prompts;
    const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_PLAIN, "broken", 1.0f, 8);
    EXPECT_EQ(pBlock->GetCount(), kOuterFrameLines + 19);
    const auto* pLine = dynamic_cast<const CVoDataLine*>(&FirstStripMember(*pBlock));
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->m_ptStart.y, 30 * kMm);
}

// Texts of a template that show nothing are not kept one by one: those at the extremes keep the
// strip's bounds, so the frame lies where all of them would put it, and every text that shows
// something, or has a DataID, is kept in its order.
TEST_F(TitleBlockTest, BlankTemplateTextsKeepOnlyTheStripsBounds)
{
    // The template is also loaded directly, with all its blank texts, to learn the bounds that the
    // reduced strip must still have.
    CVoDataCollection whole;
    ASSERT_TRUE(whole.LoadXml(kFixtures / "app" / "Symbols" / "TitleBlocks" / "blanks.xml"));
    const CRect bounds = whole.GetBoundingRect();
    const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_PLAIN, "blanks", 1.0f, 8);
    EXPECT_EQ(pBlock->GetReferencePoint(), CPoint(W / 2, bounds.Height() / 2 + H / 2));
    CRect strip;
    std::vector<std::string> shown;
    int blank = 0;
    for (std::size_t i = kOuterFrameLines; i < pBlock->GetCount(); ++i) {
        const CVoData& member = *pBlock->GetData()[i];
        const CRect rect = member.GetBoundingRect();
        // The first member sets the rectangle. Starting the union from an empty one would pull in
        // the point (0, 0) and falsify the bounds.
        strip = i == kOuterFrameLines ? rect
                                      : CRect(std::min(strip.left, rect.left), std::min(strip.top, rect.top),
                                              std::max(strip.right, rect.right), std::max(strip.bottom, rect.bottom));
        const auto* text = dynamic_cast<const CVoDataText*>(&member);
        // A text counts as blank only if value, formula and DataID are all empty or zero. The
        // entry #7 in the expected list is such a case: it shows nothing but has a DataID, so it
        // is kept.
        if (text == nullptr)
            shown.push_back("line");
        else if (text->GetValue().empty() && text->GetFormula().empty() && text->GetDataID() == 0)
            ++blank;
        else
            shown.push_back(text->GetFormula() + text->GetValue() + "#" + std::to_string(text->GetDataID()));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"line", "[CustomerName]#0", "#7", "x#0"}));
    // One text for each side of the bounds is enough to hold them, hence four at most; a text
    // lying in a corner can serve two sides.
    EXPECT_LE(blank, 4);
    // The strip moves sideways only, by what brings its right bound to the frame's right edge. Its
    // height on the page stays as in the template.
    const int dx = W - bounds.right;
    EXPECT_EQ(strip, CRect(bounds.left + dx, bounds.top, bounds.right + dx, bounds.bottom));
}

TEST_F(TitleBlockTest, TemplateNotStartingAtTheLeftKeepsItsPlaceAtTheRightEdge)
{
    const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_PLAIN, "Right-Box", 1.0f, 8);
    ASSERT_EQ(pBlock->GetCount(), kOuterFrameLines + 3);
    const auto* pTop = dynamic_cast<const CVoDataLine*>(&FirstStripMember(*pBlock));
    ASSERT_NE(pTop, nullptr);
    // The box is 175 mm wide and ends at the frame's right edge, so it begins at 475 - 175 = 300
    // mm.
    EXPECT_NEAR(pTop->m_ptStart.x, 300 * kMm, 1);
    EXPECT_NEAR(pTop->m_ptEnd.x, W, 1);
    const CVoDataText* pText = TextsOf(*pBlock).at(0);
    EXPECT_NEAR(pText->GetReference().x, 305 * kMm, 1);
    EXPECT_LE(pBlock->GetBoundingRect().right, W + 1);
    // Centred above a 40 mm strip.
    EXPECT_EQ(pBlock->GetReferencePoint(), CPoint(W / 2, 40002 / 2 + H / 2));
}

TEST_F(TitleBlockTest, StripReachingTheTopOfTheRangeGivesAnUprightFrameCentredOnIt)
{
    // 3003 m is read as the largest coordinate; the strip's box then spans the upper half of the range.
    const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_PLAIN, "Reaching", 1.0f, 8);
    const auto* pLine = dynamic_cast<const CVoDataLine*>(&FirstStripMember(*pBlock));
    ASSERT_NE(pLine, nullptr);
    // The strip's box ends one unit to the right of this line, so aligning the box with the
    // frame's edge puts the line at W - 1. The y value stays at the limit and must not wrap round
    // to a negative number.
    EXPECT_EQ(pLine->m_ptStart, CPoint(W - 1, INT32_MAX));
    EXPECT_EQ(pLine->m_ptEnd, CPoint(W - 1, 3000));
    // The box runs from 2999, one unit below the line's lower end, to INT32_MAX, where the upper
    // margin has no room left. Half of that height plus half the frame gives 1073909324, which
    // still fits into an int.
    EXPECT_EQ(pBlock->GetReferencePoint(), CPoint(W / 2, (INT32_MAX - 2999) / 2 + H / 2));
    const CRect box = pBlock->GetBoundingRect();
    EXPECT_EQ(box, CRect(-1, -1, W + 1, INT32_MAX));
}

TEST_F(TitleBlockTest, HalfScaleHalvesTheStripAndPlacesItAtTheRightEdge)
{
    const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_PLAIN, "", 0.5f, 8);
    const auto* pTop = dynamic_cast<const CVoDataLine*>(&FirstStripMember(*pBlock));
    ASSERT_NE(pTop, nullptr);
    // The strip scaled by one half is 237.5 mm wide, so it begins in the middle of the frame.
    EXPECT_NEAR(pTop->m_ptStart.x, W / 2, 1);
    EXPECT_NEAR(pTop->m_ptEnd.x, W, 1);
    EXPECT_EQ(pTop->m_ptStart.y, 15 * kMm);
    EXPECT_EQ(TextsOf(*pBlock).at(0)->GetHeight(), 2500);
    // The margins of one unit on either side are not scaled: 15000 + 2 units, not half of 30002.
    EXPECT_EQ(pBlock->GetReferencePoint(), CPoint(W / 2, 15002 / 2 + H / 2));
    // The outer frame keeps its size.
    EXPECT_EQ(LinesOf(*pBlock).at(1)->m_ptEnd, CPoint(W, 0));
}

TEST_F(TitleBlockTest, ScalingFactorOfZeroOrBelowCountsAsOne)
{
    // Kept as text, and the reference point below as a value, because clearing the cache in the
    // loop destroys the block they come from.
    const std::string normal = SavedXml(*BuildTitleBlock(TITLEBLOCK_PLAIN, "", 1.0f, 8), "normal");
    const CPoint normalReference = BuildTitleBlock(TITLEBLOCK_PLAIN, "", 1.0f, 8)->GetReferencePoint();
    // NaN is in the list because it compares false with every number, so a check for zero or below
    // alone would let it through into the coordinates.
    for (float factor : {0.0f, -0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(factor);
        // The cache key is made from kind and row count without the factor. Without clearing, the
        // block built at full size would be returned and the comparison would prove nothing.
        ClearTitleBlockTemplates();
        const CVoDataCollection* pBlock = BuildTitleBlock(TITLEBLOCK_PLAIN, "", factor, 8);
        EXPECT_EQ(SavedXml(*pBlock, "scaled"), normal);
        EXPECT_EQ(pBlock->GetReferencePoint(), normalReference);
    }
}

TEST_F(TitleBlockTest, StoredScalingFactorOfZeroIsReadAsStoredAndRebuildsAtFullSize)
{
    CVoPaper reference;
    m_properties["GeneralTitleBlockScalingFactor"] = "1";
    RebuildTitleBlock(reference, TITLEBLOCK_PLAIN, 8);

    ClearTitleBlockTemplates();
    m_properties["GeneralTitleBlockScalingFactor"] = "0";
    // The getter passes on the stored zero unchanged; it counts as one only when the block is
    // built.
    EXPECT_EQ(GetGeneralTitleBlockScalingFactor(), 0.0);
    CVoPaper paper;
    RebuildTitleBlock(paper, TITLEBLOCK_PLAIN, 8);
    EXPECT_EQ(paper.GetPageSize(), reference.GetPageSize());
    EXPECT_EQ(SavedXml(*FindTitleBlock(paper), "zero"), SavedXml(*FindTitleBlock(reference), "one"));
}

TEST_F(TitleBlockTest, RebuildScalesTheFrameSoThatTheWholePageFitsInside)
{
    CVoPaper paper;
    // The larger of the two ratios decides: 12000 / 475 is about 25.26 and the height's is higher,
    // so the frame becomes about 475 * 29.59 = 14053 mm wide and covers the page both ways.
    ASSERT_TRUE(paper.SetPageSize(12000 * kMm, 10000 * kMm));
    RebuildTitleBlock(paper, TITLEBLOCK_PLAIN, 8);
    // The height limits: 10,000 / 338 is about 29.59.
    EXPECT_NEAR(paper.GetPageSize().cx, 14053 * kMm, kMm);
    EXPECT_NEAR(paper.GetPageSize().cy, 10000 * kMm, 100);
    const CVoDataCollection* pBlock = FindTitleBlock(paper);
    ASSERT_NE(pBlock, nullptr);
    // On the page the block ends exactly at the page's edge, whereas the cached block checked
    // below reaches one unit beyond its frame.
    EXPECT_EQ(pBlock->GetBoundingRect().right, paper.GetPageSize().cx);
    EXPECT_EQ(pBlock->GetBoundingRect().bottom, paper.GetPageSize().cy);
    // Pen widths follow the scaled page, about 7026 units here, rather than keeping the 250 units
    // of the cached lines.
    for (const CVoDataLine* pLine : LinesOf(*pBlock))
        EXPECT_EQ(pLine->GetPenWidth(), paper.GetPageSize().cx / 2000);
    // The cache keeps its own unscaled block; the page has a copy.
    const CVoDataCollection* pCached = BuildTitleBlock(TITLEBLOCK_PLAIN, "", 1.0f, 8);
    EXPECT_NE(pCached, pBlock);
    EXPECT_EQ(pCached->GetBoundingRect().right, W + 1);
    EXPECT_EQ(LinesOf(*pCached).at(0)->GetPenWidth(), UnitsPerMm / 4);
}

TEST_F(TitleBlockTest, RebuildingAgainKeepsThePageSize)
{
    CVoPaper paper;
    ASSERT_TRUE(paper.SetPageSize(12000 * kMm, 10000 * kMm));
    RebuildTitleBlock(paper, TITLEBLOCK_PLAIN, 8);
    // The first rebuild has already given the page the frame's proportions, so from here on the
    // size must not change. Even one unit of upward rounding would add up over repeated rebuilds.
    const CSize size = paper.GetPageSize();
    // Each open of a project rebuilds the title blocks of its pages.
    for (int i = 0; i < 5; ++i)
        RebuildTitleBlock(paper, TITLEBLOCK_PLAIN, 8);
    EXPECT_EQ(paper.GetPageSize(), size);
}

TEST_F(TitleBlockTest, RebuildReplacesTheTitleBlockAboveTheBackground)
{
    CVoPaper paper;
    auto background = std::make_unique<CVoDataCollection>();
    background->SetKind(KIND_BACKGROUND);
    paper.AddObject(std::move(background));
    // An ordinary object behind the background. The title block has to be placed between the two,
    // at index 1.
    paper.AddObject(std::make_unique<CVoDataCollection>());
    RebuildTitleBlock(paper, TITLEBLOCK_PLAIN, 8);
    // The second rebuild changes kind and row count, so the member count checked below shows that
    // the new block is in place and not the old one.
    RebuildTitleBlock(paper, TITLEBLOCK_CIRCUIT, 6);
    ASSERT_EQ(paper.GetObjectCount(), 3u);
    EXPECT_EQ(CountTitleBlocks(paper), 1);
    EXPECT_EQ(paper.GetObjects()[1]->GetDataID(), DATAID_TITLE_BLOCK);
    EXPECT_EQ(paper.GetObjects()[1]->GetCount(), BuildTitleBlock(TITLEBLOCK_CIRCUIT, "", 1.0f, 6)->GetCount());

    // The result tells whether there was a block to remove, so the second call returns false and
    // leaves the other objects alone.
    EXPECT_TRUE(RemoveTitleBlock(paper));
    EXPECT_EQ(CountTitleBlocks(paper), 0);
    EXPECT_EQ(paper.GetObjectCount(), 2u);
    EXPECT_FALSE(RemoveTitleBlock(paper));
}

TEST_F(TitleBlockTest, RebuildReadsTheTemplateSettingOfTheProject)
{
    m_properties["GeneralTitleBlockFile"] = "Frame.XML";
    CVoPaper paper;
    RebuildTitleBlock(paper, TITLEBLOCK_PLAIN, 8);
    const CVoDataCollection* pBlock = FindTitleBlock(paper);
    ASSERT_NE(pBlock, nullptr);
    // Fatal on failure, since the next check takes the first text and needs the template's two
    // members to be there.
    ASSERT_EQ(pBlock->GetCount(), kOuterFrameLines + 2);
    EXPECT_EQ(TextsOf(*pBlock).at(0)->GetFormula(), "[ProjectName]");
}

// Builds a collection holding one rectangular polygon. The page's y axis points up, so bottom is
// the smaller y. The caller owns the result until AddObject takes it over.
std::unique_ptr<CVoDataCollection> MakeContent(int left, int bottom, int right, int top)
{
    auto content = std::make_unique<CVoDataCollection>();
    auto polygon = std::make_unique<CVoDataPolygon>();
    polygon->AddVertex(left, bottom);
    polygon->AddVertex(right, bottom);
    polygon->AddVertex(right, top);
    polygon->AddVertex(left, top);
    content->AddData(std::move(polygon));
    return content;
}

TEST_F(TitleBlockTest, FitToContentCentresTheContentInWholeGridStepsOnAPageOfOneAndAQuarterItsSize)
{
    for (int step : {1 * kMm, 5 * kMm}) {
        SCOPED_TRACE(step);
        CVoPaper paper;
        ASSERT_TRUE(paper.SetGridStep(step, step));
        // The paper owns the content from here on. The pointer stays in use after fitting, because
        // the content is moved and not replaced.
        CVoDataCollection* pContent = paper.AddObject(MakeContent(10 * kMm, 10 * kMm, 110 * kMm, 60 * kMm));
        FitToContent(paper);

        // The frame was fitted to a 125 x 62.5 mm page: its width limits.
        const CSize page = paper.GetPageSize();
        // The content of 100 x 50 mm asks for 125 x 62.5 mm. The ratios are 125 / 475 = 0.263 and
        // 62.5 / 338 = 0.185, so the width decides and the height becomes about 88.9 mm.
        EXPECT_NEAR(page.cx, 125 * kMm, 2);
        EXPECT_NEAR(page.cy, 125.0 * kMm * 338 / 475, 2);
        ASSERT_EQ(CountTitleBlocks(paper), 1);

        const CRect content = pContent->GetFrameRect();
        // Fitting shifts the content but does not scale it, so its size is compared exactly.
        EXPECT_EQ(content.Width(), 100 * kMm);
        EXPECT_EQ(content.Height(), 50 * kMm);
        EXPECT_EQ(content.left % step, 0);
        EXPECT_EQ(content.top % step, 0);
        // Within a step of the centre of the drawing area above the strip.
        const CPoint centre = FindTitleBlock(paper)->GetReferencePoint();
        // Rounding to the grid can move the content by up to a step. The two extra units allow for
        // integer halving of the sizes.
        EXPECT_LT(std::abs(centre.x - content.CenterPoint().x), step + 2);
        EXPECT_LT(std::abs(centre.y - content.CenterPoint().y), step + 2);
        EXPECT_GT(content.left, 0);
        EXPECT_GT(content.top, 0);
    }
}

TEST_F(TitleBlockTest, FitToContentKeepScaleStartsFromThePageSize)
{
    CVoPaper paper;
    // The page size is left at its default here, because this variant takes the frame from the
    // page and not from the content.
    CVoDataCollection* pContent = paper.AddObject(MakeContent(10 * kMm, 10 * kMm, 110 * kMm, 60 * kMm));
    FitToContentKeepScale(paper);
    // The 297 x 210 mm page limits by its width.
    EXPECT_NEAR(paper.GetPageSize().cx, 297 * kMm, 2);
    const CPoint centre = FindTitleBlock(paper)->GetReferencePoint();
    EXPECT_LE(std::abs(centre.x - pContent->GetFrameRect().CenterPoint().x), kMm);
    EXPECT_LE(std::abs(centre.y - pContent->GetFrameRect().CenterPoint().y), kMm);
}

TEST_F(TitleBlockTest, FitToContentOnAnEmptyPageOnlyRebuildsTheTitleBlock)
{
    CVoPaper reference;
    RebuildTitleBlock(reference, TITLEBLOCK_PLAIN, 8);

    CVoPaper paper;
    FitToContent(paper);
    // Without content there is nothing to derive a page size from, so the result equals that of a
    // plain rebuild.
    EXPECT_EQ(paper.GetPageSize(), reference.GetPageSize());
    EXPECT_EQ(CountTitleBlocks(paper), 1);
    EXPECT_EQ(paper.GetObjectCount(), 1u);
}

TEST_F(TitleBlockTest, FitToContentReplacesAnOldTitleBlock)
{
    CVoPaper paper;
    // The page is 2000 mm wide, so its frame is far larger than the content added below. Were that
    // frame measured as content, the new page would be at least 2500 mm wide instead of 125.
    ASSERT_TRUE(paper.SetPageSize(2000 * kMm, 1000 * kMm));
    RebuildTitleBlock(paper, TITLEBLOCK_PLAIN, 8);
    CVoDataCollection* pContent = paper.AddObject(MakeContent(500 * kMm, 500 * kMm, 600 * kMm, 550 * kMm));
    FitToContent(paper);
    // The old, much larger frame was no content to fit.
    EXPECT_NEAR(paper.GetPageSize().cx, 125 * kMm, 2);
    EXPECT_EQ(CountTitleBlocks(paper), 1);
    EXPECT_EQ(pContent->GetFrameRect().Width(), 100 * kMm);
}

// A page read from a file with a grid step of zero is refused; the finest step is one unit.
TEST_F(TitleBlockTest, FitToContentWithTheFinestGridStepCentresWithoutRounding)
{
    CVoPaper paper;
    // The two steps differ, so the test also shows that each axis is rounded by its own step.
    ASSERT_TRUE(paper.SetGridStep(1, 5 * kMm));
    CVoDataCollection* pContent = paper.AddObject(MakeContent(10 * kMm, 10 * kMm, 110 * kMm, 60 * kMm));
    FitToContent(paper);
    const CPoint centre = FindTitleBlock(paper)->GetReferencePoint();
    const CRect content = pContent->GetFrameRect();
    // With a step of one unit, rounding to the grid changes nothing in x, and what remains is at
    // most one unit from integer halving.
    EXPECT_LE(std::abs(centre.x - content.CenterPoint().x), 1);
    EXPECT_EQ(content.top % (5 * kMm), 0);
}

}  // namespace
