#pragma once

#include <memory>
#include <vector>

#include "editing/FuncTool.h"

class CVoAssembly;
class CVoDataCollection;

// The default tool of every page view, and the one every other tool returns to: it picks
// objects, toggles them into the multiple selection with Ctrl, selects by a band with Shift,
// resizes walls, horizontal channels and scalable wall ducts by four handles, drags the picked
// object (an object-ID payload the views turn into a move or a copy), follows a cross reference
// of a circuit diagram, and shows an assembly dragged in over the page as a snapped preview.
class CVoFuncToolSelect : public CVoFuncTool {
public:
    // A press that moves no more than this in x and y is a click.
    static constexpr int kDragThreshold = 5;

    explicit CVoFuncToolSelect(CVoDoc& document);
    explicit CVoFuncToolSelect(CVoProject* pProject);
    ~CVoFuncToolSelect() override;

    bool Start(const ToolEvent& event) override;
    void Draw(const ToolView& view) override;
    // Not while a resize is under way.
    bool ShowsSelection() const override { return !m_bResizing; }
    void OnLButtonDown(const ToolEvent& event) override;
    void OnLButtonUp(const ToolEvent& event) override;
    void OnMouseMove(const ToolEvent& event) override;
    void OnDragEnter(const ToolEvent& event) override;
    void OnDragOver(const ToolEvent& event) override;

    bool IsResizing() const noexcept { return m_bResizing; }
    bool IsBand() const noexcept { return m_bBand; }
    // The four handles in client coordinates once drawn (right, larger y, left, smaller y).
    const std::vector<CRect>& GetHandleRects() const noexcept { return m_arrHandles; }
    const CVoAssembly* GetDraggedAssembly() const noexcept { return m_pDraggedAssembly; }
    std::size_t GetPreviewCount() const noexcept { return m_arrImages.size(); }
    float GetPreviewAngle() const noexcept { return m_fPreviewAngle; }

private:
    void UpdateHandles(int nPage, TreeType nPageKind);
    void DrawHandles(const ToolView& view);
    bool HitTestHandles(CPoint point);
    bool SetHandleCursor(CPoint point);
    void TrackResize(const ToolView& view, CPoint point);
    CPoint SnapResizePoint(const ToolView& view, CPoint point);
    void FinishResize(int nPage, TreeType nPageKind);
    // The selected object resized to the dragged frame; false when it or its symbol is gone.
    bool ApplyResize(int nPage, TreeType nPageKind);
    void DrawPreview(const ToolView& view, CPoint position);
    void PrepareDragImages(int nPage, TreeType nPageKind, int nID);
    void DeleteImages();
    // The press turned into a drag of the selected object, as far as it may start.
    void StartDrag(const ToolView& view, CPoint point);
    void SelectInBand(const ToolView& view);
    void ToggleAt(const ToolView& view, CPoint point);
    void ClickAt(const ToolView& view, CPoint point);
    // Turns the preview images about their reference points to the angle.
    void TurnImagesTo(float angle);

    bool m_bButtonDown = false;
    CPoint m_ptPress{0, 0};
    std::vector<std::unique_ptr<CVoDataCollection>> m_arrImages;
    float m_fPreviewAngle = 0.0f;
    float m_fStartAngle = 0.0f;
    CPoint m_ptBandStart{0, 0};
    CPoint m_ptBandEnd{0, 0};
    CRect m_rectHandleFrame;
    CPoint m_ptFrameCentre{0, 0};
    CRect m_rectInitialFrame;
    int m_nHitHandle = -1;
    std::vector<CRect> m_arrHandles;
    bool m_bResizing = false;
    const CVoAssembly* m_pDraggedAssembly = nullptr;
    CPoint m_ptSnapMarker{0, 0};
    bool m_bBand = false;
};
