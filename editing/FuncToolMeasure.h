#pragma once

#include <memory>

#include "editing/FuncTool.h"
#include "model/Distance.h"

// Measures between two points of a page, each caught by the nearest object vertex where one is
// near; the base of the distance and channel tools, which pick only caught points.
class CVoFuncToolMeasure : public CVoFuncTool {
public:
    explicit CVoFuncToolMeasure(CVoDoc& document);

    bool Start(const ToolEvent& event) override;
    void Draw(const ToolView& view) override;
    bool ShowsSelection() const override { return false; }
    void OnLButtonDown(const ToolEvent& event) override;
    void OnMouseMove(const ToolEvent& event) override;

    // The two points measured last (the first twice after a first click), for the properties bar.
    const CVoPropObjectDistance& GetMeasured() const noexcept { return m_measured; }
    CPoint GetStartPoint() const noexcept { return m_ptStart; }

protected:
    // The dotted line between the points, marked where they caught a vertex, or the caught
    // hover point while idle.
    void DrawMeasureOverlay(const ToolView& view);
    // Back to idle with every point and flag cleared.
    void ResetPoints() noexcept;
    // The first click of the distance and channel tools at the caught point: the object whose
    // vertex the click's client point snaps to is picked and the tool is in progress; -1 when none,
    // and then idle unless the tool starts anywhere a vertex was caught (a room's corner, a line of
    // the imported plan), which picks an object only where its own vertex is the one caught.
    int PickStartObject(const ToolEvent& click, CPoint caught, bool bStartsWithoutObject = false);

    CPoint m_ptStart{0, 0};
    CPoint m_ptEnd{0, 0};
    CPoint m_ptHover{0, 0};
    bool m_bStartSnapped = false;
    bool m_bEndSnapped = false;
    bool m_bHoverSnapped = false;
    CVoPropObjectDistance m_measured;
};
