// CVoProject: snapping of walls, windows, doors and channel pieces onto each other.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "drawing/Data.h"
#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Project.h"

namespace {

// A wall, channel piece or room of the page that the moving element may catch on.
struct Catcher {
    const CVoDataCollection* symbol;
    const CVoComponent* object;
    CRect bounds;  // normalised: top holds the smaller y
};

bool IsWallOrChannel(DeviceType type) { return type == DEVTYPE_BUILDING_WALL || IsChannelPieceType(type); }

// Edges count as inside: a vertex on a wall's face is near it.
bool Contains(const CRect& rect, CPoint point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

CRect Grown(CRect rect, int by)
{
    rect.InflateRect(by, by);
    return rect;
}

bool AnyInside(const CRect& rect, const std::vector<CPoint>& points)
{
    return std::any_of(points.begin(), points.end(), [&rect](CPoint p) { return Contains(rect, p); });
}

// Whether the rectangles, both normalised, share a point, edges included.
bool Meet(const CRect& a, const CRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// One walk over the page's objects: the symbol instances that may catch and the background
// drawings. Only instances the page marks as building, channel or room are looked up, so that
// a page full of devices costs little more than the walk; what they stand for is then checked
// on the object. Catchers come in object-ID order, the order in which later ones win.
template <typename Keep>
std::vector<Catcher> CollectCatchers(const CVoPaper& page, const ComponentMap& objects, int nOwnId, Keep keep,
                                     std::vector<const CVoDataCollection*>* pBackgrounds)
{
    std::vector<Catcher> catchers;
    for (const auto& item : page.GetObjects()) {
        const CVoDataCollection& symbol = *item;
        const ObjectKind kind = symbol.GetKind();
        if (kind == KIND_BACKGROUND) {
            if (pBackgrounds != nullptr)
                pBackgrounds->push_back(&symbol);
            continue;
        }
        if ((kind != KIND_BUILDING && kind != KIND_CHANNEL && kind != KIND_ROOM) ||
            symbol.GetDataID() != DATAID_SYMBOL_INSTANCE)
            continue;
        const int id = symbol.GetComponentID();
        if (id == nOwnId || id < 0 || id > 0xFFFF)
            continue;
        CRect bounds = symbol.GetBoundingRect();
        bounds.NormalizeRect();
        if (!keep(bounds))
            continue;
        const auto found = objects.find(static_cast<std::uint16_t>(id));
        if (found == objects.end() || !found->second)
            continue;
        catchers.push_back({&symbol, found->second.get(), bounds});
    }
    std::sort(catchers.begin(), catchers.end(), [](const Catcher& a, const Catcher& b) {
        return a.symbol->GetComponentID() < b.symbol->GetComponentID();
    });
    return catchers;
}

struct Catch {
    CPoint offset;
    int nObjectID = -1;
    CPoint caught;
};

// A vertex of the moving outline on a corner of a wall, channel piece or room.
bool CatchVertices(const std::vector<Catcher>& catchers, const std::vector<CPoint>& vertices, int snap, Catch& result)
{
    bool caught = false;
    for (const Catcher& catcher : catchers) {
        const DeviceType type = catcher.object->GetDeviceType();
        if (!IsWallOrChannel(type) && type != DEVTYPE_ROOM)
            continue;
        const CRect near = Grown(catcher.bounds, snap);
        for (const CPoint& v : vertices) {
            if (!Contains(near, v))
                continue;
            CPoint w;
            double best = std::numeric_limits<double>::max();
            if (catcher.symbol->SnapToVertices(v.x, v.y, w, best, snap)) {
                result = {CPoint(w.x - v.x, w.y - v.y), catcher.symbol->GetComponentID(), w};
                caught = true;
            }
        }
    }
    return caught;
}

// A vertex of the moving outline near an edge of an upright wall or channel piece: one axis
// lines up with that edge.
bool AlignToEdges(const std::vector<Catcher>& catchers, const std::vector<CPoint>& vertices, int snap, Catch& result,
                  bool& bAlongX)
{
    for (const Catcher& catcher : catchers) {
        if (!IsWallOrChannel(catcher.object->GetDeviceType()) || !IsAxisAligned(catcher.object->GetAngle()))
            continue;
        const CRect& b = catcher.bounds;
        const CRect near = Grown(b, snap);
        for (const CPoint& v : vertices) {
            if (!Contains(near, v))
                continue;
            const int dl = std::abs(v.x - b.left);
            const int dr = std::abs(v.x - b.right);
            const int db = std::abs(v.y - b.top);
            const int dt = std::abs(v.y - b.bottom);
            CPoint offset;
            if (dl < snap) {
                offset.x = b.left - v.x;
                bAlongX = true;
            } else if (dr < snap && dr < dl) {
                offset.x = b.right - v.x;
                bAlongX = true;
            } else if (db < snap) {
                offset.y = b.top - v.y;
                bAlongX = false;
            } else if (dt < snap && dt < db) {
                offset.y = b.bottom - v.y;
                bAlongX = false;
            } else {
                continue;
            }
            result = {offset, catcher.symbol->GetComponentID(), CPoint(v.x + offset.x, v.y + offset.y)};
            return true;
        }
    }
    return false;
}

bool IsVerticalLine(const CVoDataLine& line) { return line.m_ptStart.x == line.m_ptEnd.x; }

// The upright wall lines of the backgrounds under the point that lie nearer to it, along their
// axis, than the proposed position does: each one nearer than those before it is handed on,
// a vertical line with its x, a horizontal one with its y.
template <typename Take>
void TakeNearerWallLines(const std::vector<const CVoDataCollection*>& backgrounds, CPoint point, CPoint proposed,
                         int snap, Take take)
{
    std::vector<CVoDataLine*> lines;
    for (const CVoDataCollection* background : backgrounds)
        background->CollectHitLines(point.x, point.y, snap, lines);
    double bestX = std::abs(proposed.x - point.x);
    double bestY = std::abs(proposed.y - point.y);
    for (const CVoDataLine* line : lines) {
        const bool vertical = IsVerticalLine(*line);
        const int at = vertical ? line->m_ptStart.x : line->m_ptStart.y;
        const double distance = std::abs(at - (vertical ? point.x : point.y));
        double& best = vertical ? bestX : bestY;
        if (distance < best) {
            best = distance;
            take(vertical, at);
        }
    }
}

// The line along the middle of a rotated wall, from one end of the wall to the other.
void WallCentreLine(const CVoDataCollection& wall, double angle, CPoint& start, CPoint& end)
{
    const CPoint reference = wall.GetReferencePoint();
    std::unique_ptr<CVoDataCollection> upright = wall.Clone();
    upright->Rotate(reference.x, reference.y, static_cast<float>(-angle));
    CRect bounds = upright->GetBoundingRect();
    bounds.NormalizeRect();
    const int middle = Midpoint(bounds.top, bounds.bottom);
    start = RotatePoint(reference, CPoint(bounds.left, middle), angle);
    end = RotatePoint(reference, CPoint(bounds.right, middle), angle);
}

}  // namespace

CPoint CVoProject::SnapToWallsAndChannels(const CVoDataCollection& moving, int nDeviceType, int nOwnId, int nPage,
                                          TreeType nTreeType, CPoint pointer, CPoint proposed, int* pSnappedId,
                                          CPoint* pCaught)
{
    const auto type = static_cast<DeviceType>(nDeviceType);
    const bool window = type == DEVTYPE_BUILDING_WINDOW || type == DEVTYPE_BUILDING_DOOR;
    const bool joining = IsWallOrChannel(type) || type == DEVTYPE_BUILDING_WALL_DUCT;
    const CVoPaper* page = nTreeType == TREE_INSTALLATION ? GetPaper(nPage, nTreeType) : nullptr;
    if (page == nullptr || (!window && !joining))
        return proposed;
    const int snap = page->GetSnapSize();
    // A wall line of a background drawing is no object to report (nObjectID -1).
    const auto report = [pSnappedId, pCaught](int nObjectID, CPoint caught) {
        if (pSnappedId != nullptr && nObjectID >= 0)
            *pSnappedId = nObjectID;
        if (pCaught != nullptr)
            *pCaught = caught;
    };

    if (window) {
        // On the centre line of the wall under the pointer.
        const auto under = [pointer](const CRect& bounds) { return Contains(bounds, pointer); };
        CPoint position = proposed;
        for (const Catcher& wall : CollectCatchers(*page, m_mapInstallationObjects, nOwnId, under, nullptr)) {
            if (wall.object->GetDeviceType() != DEVTYPE_BUILDING_WALL)
                continue;
            const CRect& b = wall.bounds;
            if (IsAxisAligned(wall.object->GetAngle())) {
                if (b.Height() >= b.Width())
                    position.x = Midpoint(b.left, b.right);
                else
                    position.y = Midpoint(b.top, b.bottom);
                report(wall.symbol->GetComponentID(), position);
                continue;
            }
            CPoint start;
            CPoint end;
            WallCentreLine(*wall.symbol, wall.object->GetAngle(), start, end);
            CPoint meeting;
            if (IntersectSegments(start, end, CPoint(SaturatingSubtract(position.x, snap), position.y),
                                  CPoint(SaturatingAdd(position.x, snap), position.y), meeting)) {
                position = meeting;
                report(wall.symbol->GetComponentID(), position);
            }
        }
        return position;
    }

    const CPoint reference = moving.GetReferencePoint();
    std::vector<CPoint> vertices;
    moving.GetPolygonPoints(vertices);
    // Most walls lie away from the whole outline; only those near it have their vertices tried.
    const CRect reach = Grown(GetPointsBoundingRect(vertices), snap);
    const auto near = [&vertices, &reach, snap](const CRect& bounds) {
        return Meet(reach, bounds) && AnyInside(Grown(bounds, snap), vertices);
    };
    std::vector<const CVoDataCollection*> backgrounds;
    const std::vector<Catcher> catchers =
        CollectCatchers(*page, m_mapInstallationObjects, nOwnId, near, joining ? &backgrounds : nullptr);

    Catch found;
    if (CatchVertices(catchers, vertices, snap, found)) {
        report(found.nObjectID, found.caught);
        return CPoint(reference.x + found.offset.x, reference.y + found.offset.y);
    }
    bool alongX = false;
    if (AlignToEdges(catchers, vertices, snap, found, alongX)) {
        report(found.nObjectID, found.caught);
        return alongX ? CPoint(reference.x + found.offset.x, proposed.y)
                      : CPoint(proposed.x, reference.y + found.offset.y);
    }
    if (type == DEVTYPE_BUILDING_WALL || type == DEVTYPE_BUILDING_WALL_DUCT)
        return proposed;

    if (type == DEVTYPE_CHANNEL_INNER_CORNER || type == DEVTYPE_CHANNEL_OUTER_CORNER) {
        // A corner piece follows the wall lines under the pointer, each axis on its own.
        CPoint position = proposed;
        TakeNearerWallLines(backgrounds, pointer, proposed, snap,
                            [&position](bool vertical, int at) { (vertical ? position.x : position.y) = at; });
        if (position != proposed)
            report(-1, position);
        return position;
    }

    // The straight pieces, elbows, tees and end caps lay an outline vertex on a wall line.
    bool foundX = false;
    bool foundY = false;
    CPoint offset;
    CPoint caught;
    for (const CPoint& v : vertices) {
        TakeNearerWallLines(backgrounds, v, proposed, snap, [&](bool vertical, int at) {
            if (vertical) {
                offset.x = at - v.x;
                caught = CPoint(at, v.y);
                foundX = true;
            } else {
                offset.y = at - v.y;
                caught = CPoint(v.x, at);
                foundY = true;
            }
        });
    }
    if (!foundX && !foundY)
        return proposed;
    report(-1, caught);
    return CPoint(foundX ? reference.x + offset.x : proposed.x, foundY ? reference.y + offset.y : proposed.y);
}

CPoint CVoProject::SnapResizeToWallsAndChannels(int nDeviceType, int nOwnId, int nPage, TreeType nTreeType,
                                                CPoint first, CPoint second)
{
    const auto type = static_cast<DeviceType>(nDeviceType);
    const CVoPaper* page = nTreeType == TREE_INSTALLATION ? GetPaper(nPage, nTreeType) : nullptr;
    if (page == nullptr || !(IsWallOrChannel(type) || type == DEVTYPE_BUILDING_WALL_DUCT))
        return second;
    const int snap = page->GetSnapSize();
    const auto near = [first, second, snap](const CRect& bounds) {
        const CRect grown = Grown(bounds, snap);
        return Contains(grown, first) || Contains(grown, second);
    };
    CPoint result = second;
    for (const Catcher& catcher : CollectCatchers(*page, m_mapInstallationObjects, nOwnId, near, nullptr)) {
        if (!IsWallOrChannel(catcher.object->GetDeviceType()) || !IsAxisAligned(catcher.object->GetAngle()))
            continue;
        const CRect& b = catcher.bounds;
        const int dl = std::abs(first.x - b.left);
        const int dr = std::abs(first.x - b.right);
        const int db = std::abs(first.y - b.top);
        const int dt = std::abs(first.y - b.bottom);
        if (dl < snap)
            result.x = b.left;
        if (dr < snap && dr < dl)
            result.x = b.right;
        if (db < snap)
            result.y = b.top;
        if (dt < snap && dt < db)
            result.y = b.bottom;
    }
    return result;
}
