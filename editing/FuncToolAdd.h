#pragma once

#include <memory>
#include <vector>

#include "editing/FuncTool.h"

class CVoAssembly;
class CVoDataCollection;

// Places a new object of AssemblyToAdd at each click, with its symbol as a preview that follows
// the pointer, is caught by walls, channels and the grid, and turns by 90 degrees with Tab.
class CVoFuncToolAdd : public CVoFuncTool {
public:
    explicit CVoFuncToolAdd(CVoDoc& document);
    // Places on the project without an edit transaction, for a caller that keeps its own.
    explicit CVoFuncToolAdd(CVoProject* pProject);
    ~CVoFuncToolAdd() override;

    bool Start(const ToolEvent& event) override;
    void Draw(const ToolView& view) override;
    bool ShowsSelection() const override { return false; }
    void OnLButtonDown(const ToolEvent& event) override;
    void OnMouseMove(const ToolEvent& event) override;
    void OnChar(const ToolEvent& event) override;

    // The PositionOfTags index (0 left, 1 right, 2 top, 3 bottom) of a new object of the
    // assembly placed at the angle.
    static int GetTagPosition(const CVoAssembly& assembly, float angle);

    float GetChosenAngle() const noexcept { return m_fChosenAngle; }
    float GetPreviewAngle() const noexcept { return m_fPreviewAngle; }
    CPoint GetPreviewPosition() const noexcept { return m_ptPreview; }
    std::size_t GetPreviewCount() const noexcept { return m_arrImages.size(); }

protected:
    // The page point of the preview for the client point: on the grid, caught by walls and
    // channels on installation pages (a window or door taking the wall's angle there).
    CPoint GetPreviewPosition(const ToolView& view, CPoint point);
    // The placed object shown, the pages rebuilt and the frame told what changed.
    void AfterPlacement(const ToolView& view);
    void TurnImages(float from, float to);

    CPoint m_ptPreview{0, 0};
    int m_nDeviceType = -1;
    std::vector<std::unique_ptr<CVoDataCollection>> m_arrImages;
    float m_fPreviewAngle = 0.0f;
    float m_fChosenAngle = 0.0f;
    CPoint m_ptSnapMarker{0, 0};
};

// Places a copy of the selected installation object at each click.
class CVoFuncToolCopy : public CVoFuncToolAdd {
public:
    using CVoFuncToolAdd::CVoFuncToolAdd;
    bool Start(const ToolEvent& event) override;
    void OnLButtonDown(const ToolEvent& event) override;
};

// Moves the selected object once, also onto another page shown meanwhile, then gives way to the
// select tool.
class CVoFuncToolCut : public CVoFuncToolCopy {
public:
    using CVoFuncToolCopy::CVoFuncToolCopy;
    bool Start(const ToolEvent& event) override;
    void OnLButtonDown(const ToolEvent& event) override;

private:
    int m_nSourcePage = -1;
};
