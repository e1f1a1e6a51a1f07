#pragma once

#include "model/TreeType.h"
#include "platform/Types.h"

class CDeviceContext;
class CVoProject;

// The tools the document's tool switch creates; the page views read the current one for their
// checks and right-click rules.
enum ToolId {
    TOOL_SELECT = 0,
    TOOL_PAN = 1,
    TOOL_MEASURE = 2,
    TOOL_ORIGIN = 3,
    TOOL_BUSBAR = 4,
    TOOL_ZOOM = 5,
    TOOL_DRAW_LINE = 6,
    TOOL_DRAW_ELLIPSE = 7,
    TOOL_DRAW_POLYGON = 8,
    TOOL_DRAW_POLYLINE = 9,
    TOOL_DRAW_SPLINE = 10,
    TOOL_DRAW_TEXT = 11,
    TOOL_DRAW_DIMENSION = 12,
    TOOL_ROTATE_RIGHT = 13,
    TOOL_ROTATE_LEFT = 14,
    TOOL_MIRROR_VERTICAL = 15,
    TOOL_MIRROR_HORIZONTAL = 16,
    TOOL_DRAW_CHANNEL = 17,
    TOOL_DRAW_ROOM = 18,
    TOOL_DRAW_ROOM_BY_VECTORS = 19,
    TOOL_CONNECT = 20,
    TOOL_UNCONNECT = 21,
    TOOL_CABLE_LINEAR = 22,
    TOOL_CABLE_ORTHOGONAL = 23,
    TOOL_CABLE_CURVED = 24,
    TOOL_CABLE_SPLINE = 25,
    TOOL_CUT = 26,
    TOOL_COPY = 27,
    TOOL_ADD = 28,
    TOOL_OFFSET_TAG_TEXT = 29,
    TOOL_DISTANCE = 30,
    TOOL_BACKGROUND = 31,
    TOOL_GROUP = 32,
    TOOL_UNGROUP = 33,
};

// The base of the interactive tools of the page views: one is current per document, and every
// page event goes to it.
class CVoFuncTool {
public:
    explicit CVoFuncTool(CVoProject* pProject) noexcept : m_pProject(pProject) {}
    virtual ~CVoFuncTool() = default;
    CVoFuncTool(const CVoFuncTool&) = delete;
    CVoFuncTool& operator=(const CVoFuncTool&) = delete;

    // Prepares the tool on the view; false when it has nothing to work on, which makes the
    // document fall back to the select tool.
    virtual bool Start(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point);

    CVoProject* GetProject() const noexcept { return m_pProject; }

protected:
    CVoProject* m_pProject;
};
