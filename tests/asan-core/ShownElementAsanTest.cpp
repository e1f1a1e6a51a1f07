#include <memory>

#include <gtest/gtest.h>

#include "drawing/DataLine.h"
#include "drawing/Paper.h"
#include "drawing/StringProp.h"
#include "editing/ProjectProperties.h"
#include "model/Project.h"
#include "support/ProjectFixture.h"
#include "support/PropertyListDump.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingListWindow.h"

namespace {

// A drawing element shown in the properties bar, then its page replaced by Undo: the edit of
// its row and the Delete that follow must not reach the freed element.
class ShownElementAsanTest : public ProjectFixture {
protected:
    CVoData* ShowLine()
    {
        auto line = std::make_unique<CVoDataLine>();
        line->SetEnd(2000, 1000);
        CVoData* element = Page().AddData(std::move(line));
        project.ShowObjectProperties(element, PROPKIND_DRAWING_ELEMENT, &list, TREE_INSTALLATION);
        return element;
    }

    RecordingDocumentWindow window;
    RecordingListWindow list;
};

TEST_F(ShownElementAsanTest, ShowUndoDeleteTouchesNoFreedElement)
{
    ShowLine();
    ASSERT_GT(list.list.GetPropertyCount(), 0u);
    project.PushUndo(TREE_INSTALLATION);
    project.Undo(TREE_INSTALLATION);

    EXPECT_FALSE(project.DeleteShownDrawingElement());
    // The stale rows still name the freed element: applying one changes nothing.
    CVoBaseProp* row = list.list.GetProperty(0);
    while (row != nullptr && row->GetSubItemsCount() > 0)
        row = row->GetSubItem(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ApplyProperty(document, *row), PROPAPPLY_DONE);
    EXPECT_EQ(project.GetShownDrawingElement(), nullptr);
}

}  // namespace
