#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Connects the object clicked first to the object clicked second, its new source; a second
// click on empty space disconnects the first object. The logical connections are shown while
// the tool is current.
class CVoFuncToolConnect : public CVoFuncTool {
public:
    explicit CVoFuncToolConnect(CVoDoc& document);
    // The logical connections are drawn as the viewpoint's switch says again.
    ~CVoFuncToolConnect() override;

    bool Start(const ToolEvent& event) override;
    void Draw(const ToolView& view) override;
    void OnLButtonDown(const ToolEvent& event) override;
    void OnMouseMove(const ToolEvent& event) override;

private:
    CPoint m_ptStart{0, 0};
    CPoint m_ptEnd{0, 0};
    int m_nFirstId = -1;
    int m_nSecondId = -1;
};
