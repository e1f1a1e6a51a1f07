#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editing/EditTransaction.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "platform/Archive.h"
#include "support/ObjectRecord.h"
#include "support/OpenedExampleTest.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class SetStandardFrontPlateTest : public OpenedExampleTest {
protected:
    SetStandardFrontPlateTest() : OpenedExampleTest("set-standard-front-plate") {}

    // The assembly table, which holds the plates' defaults, and the active panel (through a copy,
    // since storing a panel empties its undo stacks).
    Bytes Store()
    {
        return StoreBytes([this](Archive& ar) {
            ar.SerializeObjectMap(Project().m_mapAssemblies);
            Project().GetActivePanel()->Clone()->Serialize(ar);
        });
    }

    // The first front plate of the active panel that has standard material to choose from.
    bool SelectFrontPlate()
    {
        for (const auto& [id, component] : Project().GetActivePanel()->GetComponents()) {
            if (component->GetDeviceType() != DEVTYPE_FRONT_PLATE)
                continue;
            Project().SetSelectedId(id, TREE_CABINET);
            if (!Project().CollectReplacementIds(TREE_CABINET, true).empty())
                return true;
        }
        return false;
    }

    // As the cabinet view runs the command and the frame its Undo and Redo.
    void SetStandard(int nAssemblyID)
    {
        CVoEditTransaction edit(*m_pDocument, {TREE_CABINET, TREE_CABINET});
        Project().SetDefaultFrontplate(nAssemblyID);
    }
    void Step(bool bRedo)
    {
        CVoEditTransaction edit(*m_pDocument, {std::nullopt, TREE_PROJECT});
        if (bRedo)
            Project().Redo(TREE_CABINET);
        else
            Project().Undo(TREE_CABINET);
    }

    std::string DefaultOf(int nAssemblyID) { return CVoAssembly::Find(nAssemblyID)->GetProperty("FrontplateDefault"); }
};

// Every plate the dialog offers, the current default among them: one undo step gives back the
// bytes of before, the redo those of after.
TEST_F(SetStandardFrontPlateTest, UndoBringsBackTheOldDefaultPlateAndRedoTheNewOne)
{
    ASSERT_TRUE(opened);
    ASSERT_NE(Project().GetActivePanel(), nullptr);
    ASSERT_TRUE(SelectFrontPlate()) << "the example's panel has a plate with standard material";
    const std::vector<std::int32_t> offered = Project().CollectReplacementIds(TREE_CABINET, true);
    for (const std::int32_t chosen : offered) {
        SCOPED_TRACE("plate " + CVoAssembly::Find(chosen)->GetMainPartnumber());
        const std::string kind = CVoAssembly::Find(chosen)->GetFrontPlateType();
        const auto oldDefault = std::find_if(offered.begin(), offered.end(), [&](int id) {
            return CVoAssembly::Find(id)->GetFrontPlateType() == kind && DefaultOf(id) == "On";
        });
        ASSERT_NE(oldDefault, offered.end()) << "one of the offered plates is the default of its kind";
        const Bytes before = Store();
        SetStandard(chosen);
        ASSERT_EQ(DefaultOf(chosen), "On");
        if (chosen != *oldDefault) {
            ASSERT_EQ(DefaultOf(*oldDefault), "Off");
        }
        const Bytes after = Store();

        Step(false);
        EXPECT_EQ(DefaultOf(*oldDefault), "On");
        EXPECT_TRUE(Store() == before) << "Undo leaves the plates' defaults as they were";
        Step(true);
        EXPECT_EQ(DefaultOf(chosen), "On");
        EXPECT_TRUE(Store() == after) << "Redo sets the chosen plate again";
        Step(false);
    }
    EXPECT_TRUE(prompts.Empty());
}

// An undo entry taken before the plate's default was ever written by the project (it reads its
// record's) gives that state back: the plate's own value goes again.
TEST_F(SetStandardFrontPlateTest, UndoDropsADefaultThePlateNeverHadOfItsOwn)
{
    ASSERT_TRUE(opened);
    ASSERT_TRUE(SelectFrontPlate());
    const std::vector<std::int32_t> offered = Project().CollectReplacementIds(TREE_CABINET, true);
    for (const std::int32_t id : offered)
        CVoAssembly::Find(id)->GetPropertyMap().erase("FrontplateDefault");
    const Bytes before = Store();
    SetStandard(offered.back());
    ASSERT_TRUE(CVoAssembly::Find(offered.back())->HasOwnProperty("FrontplateDefault"));
    Step(false);
    for (const std::int32_t id : offered)
        EXPECT_FALSE(CVoAssembly::Find(id)->HasOwnProperty("FrontplateDefault")) << id;
    EXPECT_TRUE(Store() == before);
}

}  // namespace
