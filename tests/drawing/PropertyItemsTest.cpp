/*
 * Checks property rows and the list that holds them: the fields each kind of row reports, how an
 * edit changes its value text, and who deletes what. The tests build rows, change them through
 * their setters and read them back, often as text. The category row gets its new value from a
 * replaceable picker function, which ScriptedPicker swaps for a list of prepared answers so that
 * no dialog has to open. CountedProp counts deletions for the ownership test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "drawing/BaseProp.h"
#include "drawing/BooleanProp.h"
#include "drawing/CategoryProp.h"
#include "drawing/ColorProp.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "platform/CategoryPicker.h"
#include "support/ScopedOverride.h"

namespace {

// Installs a scripted category dialog for one test and puts the previous picker back afterwards.
class ScriptedPicker {
public:
    explicit ScriptedPicker(std::vector<CategoryPickResult> answers)
        : m_answers(std::move(answers)), m_install(SetCategoryPicker, [this] {
              // Counted before the check for remaining answers, so a click beyond the script still
              // shows up in Runs().
              ++m_nRuns;
              if (m_answers.empty())
                  return CategoryPickResult{};
              CategoryPickResult answer = m_answers.front();
              m_answers.erase(m_answers.begin());
              return answer;
          })
    {
    }
    // The installed function holds this object's address, so a copy would leave it pointing at the
    // wrong object. Deleting the copy operations also suppresses the implicit moves.
    ScriptedPicker(const ScriptedPicker&) = delete;
    ScriptedPicker& operator=(const ScriptedPicker&) = delete;

    int Runs() const { return m_nRuns; }

private:
    std::vector<CategoryPickResult> m_answers;
    int m_nRuns = 0;
    // Declared last, so it is built after the answers and the counter and destroyed before them;
    // the function it installs uses both.
    ScopedOverride<CategoryPicker> m_install;
};

// A row that reports its own deletion, to see who owns it.
class CountedProp : public CVoStringProp {
public:
    explicit CountedProp(int* pDeleted) : CVoStringProp("Counted", "x", 0, "Counted"), m_pDeleted(pDeleted) {}
    ~CountedProp() override { ++*m_pDeleted; }

private:
    // Borrowed; the counter must outlive the row because the destructor writes to it.
    int* m_pDeleted;
};

}  // namespace

TEST(PropertyItems, GroupCaptionHasKindZeroDataWordZeroAndNoKey)
{
    CVoGroupProp group("Informazioni generali");
    EXPECT_TRUE(group.IsGroup());
    EXPECT_EQ(group.GetKindCode(), 0);
    EXPECT_EQ(group.GetDataWord(), 0);
    EXPECT_EQ(group.GetKey(), "");
    EXPECT_EQ(group.GetName(), "Informazioni generali");
    EXPECT_EQ(group.GetData(), 0u);
    // A caption holds no value at all, not even an empty text.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(group.GetValue()));
    EXPECT_EQ(group.GetValueText(), "");
    EXPECT_FALSE(group.HasButton());
}

TEST(PropertyItems, EachRowKindCarriesItsFieldsAndValueText)
{
    struct Case {
        const char* name;
        std::unique_ptr<CVoBaseProp> row;
        int kind;
        int dataWord;
        const char* key;
        const char* text;
    };
    // The class fixes the kind, except in the last case, where CVoBaseProp takes the data word 12
    // and then the kind 2. A yes/no value reads as -1 or 0.
    Case cases[] = {
        {"text", std::make_unique<CVoStringProp>("PenWidth", "0.35mm", 1, "PenWidth"), 1, 1, "PenWidth", "0.35mm"},
        {"yes", std::make_unique<CVoBooleanProp>("Filled", true, 3, "Filled"), 2, 3, "Filled", "-1"},
        {"no", std::make_unique<CVoBooleanProp>("Filled", false, 3, "Filled"), 2, 3, "Filled", "0"},
        {"category", std::make_unique<CVoCategoryProp>("Categoria", "Cucina", 11, "Category"), 1, 11, "Category",
         "Cucina"},
        {"colour", std::make_unique<CVoColorProp>("PenColor", RGB(255, 0, 0), 6, "PenColor"), 3, 6, "PenColor", "255"},
        {"selection", std::make_unique<CVoStringProp>("Manufacturer", "", 17, "Manufacturer"), 1, 17, "Manufacturer",
         ""},
        {"base value form", std::make_unique<CVoBaseProp>("Grid", PropVariant(true), 12, 2, "Grid"), 2, 12, "Grid",
         "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.row->IsGroup());
        EXPECT_EQ(c.row->GetKindCode(), c.kind);
        EXPECT_EQ(c.row->GetDataWord(), c.dataWord);
        EXPECT_EQ(c.row->GetKey(), c.key);
        EXPECT_EQ(c.row->GetValueText(), c.text);
        EXPECT_EQ(c.row->GetData(), 0u);
        EXPECT_EQ(c.row->GetDescription(), "");
        EXPECT_TRUE(c.row->IsEnabled());
        EXPECT_TRUE(c.row->IsAllowEdit());
        EXPECT_EQ(c.row->GetOptionCount(), 0u);
    }
}

TEST(PropertyItems, YesNoRowValueTextFollowsEdits)
{
    CVoBooleanProp row("Griglia", false, 12, "Grid");
    EXPECT_FALSE(row.GetBool());
    row.SetValue(true);
    EXPECT_TRUE(row.GetBool());
    EXPECT_EQ(row.GetValueText(), "-1");
    row.SetValue(false);
    EXPECT_EQ(row.GetValueText(), "0");
}

TEST(PropertyItems, YesNoRowRefusesTextLiteral)
{
    // A literal would otherwise turn into "yes" whatever it says.
    static_assert(!std::is_constructible_v<CVoBooleanProp, const char*, const char*, int, const char*>);
    // Without this line the check above would also pass if the constructor took no such arguments
    // at all.
    static_assert(std::is_constructible_v<CVoBooleanProp, const char*, bool, int, const char*>);
}

TEST(PropertyItems, ColourRowKeepsTheEditedColour)
{
    CVoColorProp row("BrushColor", RGB(1, 2, 3), 3, "BrushColor");
    EXPECT_EQ(row.GetColor(), RGB(1, 2, 3));
    row.SetColor(RGB(0, 128, 255));
    EXPECT_EQ(row.GetColor(), RGB(0, 128, 255));
    // RGB puts red in the lowest byte, then green, then blue: 255 * 65536 + 128 * 256 + 0 =
    // 16744448.
    EXPECT_EQ(row.GetValueText(), "16744448");
    EXPECT_EQ(row.GetKindCode(), 3);
}

TEST(PropertyItems, CategoryPickerOutcomes)
{
    struct Case {
        const char* name;
        std::vector<CategoryPickResult> answers;
        const char* expected;
    };
    // A confirmed answer replaces the value, a cancelled one leaves it as it stood. In the last
    // case the first click stores 7 and the second keeps it, although the dialog returned 9.
    const Case cases[] = {
        {"confirmed on the root", {{true, "-1"}}, "-1"},
        {"confirmed on a node", {{true, "42"}}, "42"},
        {"cancelled", {{false, "42"}}, "Cucina"},
        {"cancelled after a confirm", {{true, "7"}, {false, "9"}}, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on its own copy of the answers, which it uses up, while c.answers still gives the
        // number of clicks.
        ScriptedPicker picker(c.answers);
        CVoCategoryProp row("Categoria", "Cucina", 11, "Category");
        EXPECT_TRUE(row.HasButton());
        for (std::size_t i = 0; i < c.answers.size(); ++i)
            row.OnClickButton();
        EXPECT_EQ(picker.Runs(), static_cast<int>(c.answers.size()));
        EXPECT_EQ(row.GetValueText(), c.expected);
        // The picked id stays text even when it looks like a number, such as 42.
        EXPECT_TRUE(std::holds_alternative<std::string>(row.GetValue()));
        EXPECT_EQ(row.GetKey(), "Category");
        EXPECT_EQ(row.GetKindCode(), 1);
    }
}

TEST(PropertyItems, CategoryRowWithoutInstalledPickerKeepsItsValue)
{
    // With an empty picker there is nothing to call, so the click below must leave the row alone.
    ScopedOverride noPicker(SetCategoryPicker, {});
    CVoCategoryProp row("Categoria", "Cucina", 11, "Category");
    row.OnClickButton();
    EXPECT_EQ(row.GetValueText(), "Cucina");
}

TEST(PropertyItems, ChoiceListKeepsOrderAndEmptyEntry)
{
    CVoStringProp row("Voltage", "230.00V", 11, "Voltage");
    for (const char* option : {"230.00V", "400.00V", ""})
        row.AddOption(option);
    // This sets a flag that the row reports; SetValue further down still accepts a value.
    row.AllowEdit(false);
    EXPECT_FALSE(row.IsAllowEdit());
    ASSERT_EQ(row.GetOptionCount(), 3u);
    EXPECT_EQ(row.GetOptions(), (CStringArray{"230.00V", "400.00V", ""}));
    // A value outside the choices stays as it was given.
    row.SetValue(std::string("115V"));
    EXPECT_EQ(row.GetValueText(), "115V");
    row.RemoveAllOptions();
    EXPECT_EQ(row.GetOptionCount(), 0u);
}

TEST(PropertyItems, DisabledRowsAndDescriptions)
{
    CVoStringProp row("Numero di foglio", "3", 12, "PageID");
    row.Enable(false);
    row.SetDescription("Numero della pagina");
    EXPECT_FALSE(row.IsEnabled());
    // Enabled and editable are separate flags, so disabling the row leaves this one set.
    EXPECT_TRUE(row.IsAllowEdit());
    EXPECT_EQ(row.GetDescription(), "Numero della pagina");
    row.Enable();
    EXPECT_TRUE(row.IsEnabled());
}

TEST(PropertyItems, RowReachesTheObjectBehindIt)
{
    struct Owner {
        int n = 5;
    } owner;
    CVoStringProp row("Name", "A", 15, "ViewpointName");
    // The caller names the type again when it reads the pointer back, so both sides must agree on
    // Owner.
    row.SetDataPtr(&owner);
    EXPECT_EQ(row.GetDataPtr<Owner>(), &owner);
    EXPECT_EQ(row.GetDataPtr<Owner>()->n, 5);
    row.SetData(7);
    EXPECT_EQ(row.GetData(), 7u);
}

TEST(PropertyItems, GroupsOwnTheirRowsAndTheListOwnsGroups)
{
    // Declared before the list, so it is still alive when the rows are deleted, even if an
    // assertion leaves the test early.
    int deleted = 0;
    CVoPropertyList list;
    auto group = std::make_unique<CVoGroupProp>("Data");
    CVoBaseProp* pFirst = group->AddSubItem(std::make_unique<CountedProp>(&deleted));
    group->AddSubItem(std::make_unique<CountedProp>(&deleted));
    EXPECT_EQ(group->AddSubItem(nullptr), nullptr);
    // After the move group is null, and the group is reached through the returned pointer.
    CVoBaseProp* pGroup = list.AddProperty(std::move(group));
    // A filler may still add rows to a group that is already in the list.
    pGroup->AddSubItem(std::make_unique<CountedProp>(&deleted));
    list.AddProperty(std::make_unique<CVoGroupProp>("Informazioni varie"));

    ASSERT_EQ(list.GetPropertyCount(), 2u);
    EXPECT_EQ(list.GetProperty(0), pGroup);
    // With two groups the last index is 1; an index past the end gives null.
    EXPECT_EQ(list.GetProperty(2), nullptr);
    ASSERT_EQ(pGroup->GetSubItemsCount(), 3u);
    EXPECT_EQ(pGroup->GetSubItem(0), pFirst);
    EXPECT_EQ(pGroup->GetSubItem(3), nullptr);
    EXPECT_EQ(pFirst->GetParent(), pGroup);
    EXPECT_EQ(pGroup->GetParent(), nullptr);
    EXPECT_EQ(list.AddProperty(nullptr), nullptr);
    EXPECT_EQ(list.GetPropertyCount(), 2u);

    EXPECT_EQ(deleted, 0);
    // Deletes the groups and through them the three rows, two added before the group joined the
    // list and one after. pGroup and pFirst dangle from here on.
    list.RemoveAll();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(list.GetPropertyCount(), 0u);
}

TEST(PropertyItems, GroupsStartExpanded)
{
    CVoGroupProp group("Informazioni griglia");
    EXPECT_TRUE(group.IsExpanded());
    group.Expand(false);
    EXPECT_FALSE(group.IsExpanded());
}
