#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Moves the tag texts of a symbol by two clicks: the first catches a tag text, the second puts
// it down, the offset between them added to the object's "OffsetOfTags" as one undo step. The
// object is kept by its ID and its symbol looked up on each use, since an Undo between the
// clicks replaces both.
class CVoFuncToolOffsetTagText : public CVoFuncTool {
public:
    explicit CVoFuncToolOffsetTagText(CVoDoc& document);

    bool Start(const ToolEvent& event) override;
    void Draw(const ToolView& view) override;
    bool ShowsSelection() const override { return false; }
    void OnLButtonDown(const ToolEvent& event) override;
    void OnMouseMove(const ToolEvent& event) override;

private:
    void Reset() noexcept;

    // Page units.
    CPoint m_ptStart{0, 0};
    CPoint m_ptCurrent{0, 0};
    CPoint m_ptHover{0, 0};
    bool m_bHoverSnapped = false;
    // The object whose tag texts are being moved, -1 while idle.
    int m_nObjectID = -1;
};
