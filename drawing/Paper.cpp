/*
 * Holds a drawing page: its size, view and grid settings, the primitives it inherits as a
 * collection, and the objects placed on it, which it owns in drawing order. Pointer positions go
 * through PrepareDC, which builds the mapping from the current zoom and view origin, so a change
 * of either must come before the next conversion. Code that changes the object list must update or
 * drop the lookup index, which CurrentIndex rebuilds on demand. The property map may be shared
 * between pages and is copied before a change.
 */
#include "drawing/Paper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "drawing/DataLine.h"
#include "drawing/DataText.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/ProgramData.h"
#include "drawing/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"
#include "platform/OwnedContainers.h"
#include "platform/Text.h"
#include "platform/Xml.h"

IMPLEMENT_SERIAL_CLASS(CVoPaper, CVoDataCollection, 1)

namespace {

// The union of the rectangles of the objects kept, then of the page's own drawing: the union
// takes the first rectangle that is not empty as it is, so the order counts.
template <class Objects, class RectOf, class Keep>
CRect UnionWithObjects(const Objects& objects, const CRect& own, RectOf rectOf, Keep keep)
{
    RectUnion extents;
    for (const auto& object : objects) {
        if (keep(*object))
            extents.Add(rectOf(*object));
    }
    extents.Add(own);
    return extents.Get();
}

constexpr COLORREF kWhite = 0xFFFFFF;
// Start value of the nearest-distance searches: 10 m in units of 1/1000 mm. TakeNearerDistance
// accepts nothing at this distance or beyond it.
constexpr double kFarAway = 10000000.0;
constexpr double kZoomInFactor = 1.5;
constexpr double kZoomOutFactor = 0.6666667;
constexpr COLORREF kOriginMarkColor = RGB(100, 100, 100);
constexpr COLORREF kScaleTextColor = RGB(96, 96, 96);

// The two kinds that form the bottom of a page: new objects can be put directly above them, and
// DrawPage can dim them.
bool IsBackgroundOrBuilding(ObjectKind nKind) { return nKind == KIND_BACKGROUND || nKind == KIND_BUILDING; }

bool IsChannelInstance(const CVoDataCollection& object)
{
    return object.GetDataID() == DATAID_SYMBOL_INSTANCE && object.GetKind() == KIND_CHANNEL;
}

// The area is normalised; so is the object's rectangle before they are compared.
bool MeetsArea(const CVoDataCollection& object, const CRect& area)
{
    CRect bounds = object.GetBoundingRect();
    bounds.NormalizeRect();
    // Disjoint rectangles give a left beyond the right, which counts as empty. So does mere
    // contact: 0..100 and 100..200 share a width of 0 and do not meet, unlike in RectsMeet. An
    // object without width or height is thus not found either.
    const CRect common(std::max(area.left, bounds.left), std::max(area.top, bounds.top),
                       std::min(area.right, bounds.right), std::min(area.bottom, bounds.bottom));
    return !common.IsRectEmpty();
}

double DistanceBetween(CPoint a, CPoint b)
{
    // Starting from the largest double makes the comparison take the distance, which turns the
    // helper into a plain distance function.
    double distance = DBL_MAX;
    TakeNearerDistance(distance, a, b);
    return distance;
}

// The positions origin + k * step of the grid rule (upward while below the limit, downward
// while above 0), only those within [lo, hi]: lines outside the visible part cannot be seen, and
// a far origin must not cost one step per line on the way.
template <class Draw>
void ForEachGridLine(std::int64_t origin, std::int64_t step, std::int64_t limit, std::int64_t lo, std::int64_t hi,
                     Draw draw)
{
    // Moves to the first line at or above lo by rounding the number of steps up: origin 10, step
    // 25 and lo 100 give (90 + 24) / 25 = 4 steps, so 110. The step must be above zero, which
    // DrawGrid checks beforehand.
    std::int64_t x = origin;
    if (x < lo)
        x = origin + (lo - origin + step - 1) / step * step;
    for (; x < limit && x <= hi; x += step)
        draw(x);
    // Begins one step below the origin, which the first loop has already covered. Going down the
    // steps are rounded up as well: origin 1000, step 100 and hi 350 give 7 steps, so 300.
    x = origin - step;
    if (x > hi)
        x = origin - (origin - hi + step - 1) / step * step;
    for (; x > 0 && x >= lo; x -= step)
        draw(x);
}

std::int64_t SnapAxis(std::int64_t origin, std::int64_t step, std::int64_t point)
{
    if (step == 0)
        return point;
    // The remainder carries the sign of the distance, so each side of the origin has its own case,
    // and a half step goes away from the origin. With origin 0 and step 100, 149 gives 100 and 150
    // gives 200, while -149 gives -100 and -150 gives -200.
    const std::int64_t d = point - origin;
    const std::int64_t r = d % step;
    const std::int64_t h = std::llabs(step / 2);
    std::int64_t snapped = 0;
    if (r >= 0)
        snapped = r < h ? d - r : d + step - r;
    else
        snapped = -r < h ? d - r : d - r - step;
    return origin + snapped;
}

// Text keeps its character width: a page pen width would stretch or squeeze the characters.
void SetExportAttributes(CVoDataCollection& collection, int nPenWidth, int nLayer)
{
    for (const auto& data : collection.GetData()) {
        if (data->GetObjectType() != OBJECT_TEXT)
            data->SetPenWidth(nPenWidth);
        data->SetLayer(nLayer);
    }
}

// Overwrites the colours of the primitives it is given, so WriteXml passes it a copy. White is
// kept, and hidden primitives and symbol frames are passed over.
void DimForExport(CVoDataCollection& collection)
{
    for (const auto& data : collection.GetData()) {
        const int dataID = data->GetDataID();
        if (dataID == DATAID_HIDDEN || dataID == DATAID_SYMBOL_FRAME)
            continue;
        if (data->GetPenColor() != kWhite)
            data->SetPenColor(DimmedColor);
        if (data->GetBrushColor() != kWhite)
            data->SetBrushColor(DimmedColor);
    }
}

}  // namespace

// The first symbol instance of each object ID, the channels in drawing order, and the place
// after the last background drawing or building element, so that neither finding an object's
// symbol, nor the channels a cable runs along, nor putting one on the page costs a walk over the
// page. Kept by every addition; a removal, a load, a channel put before others or another data
// ID, component ID or kind given to an object on a sheet (SheetObjectIdGeneration) has it made
// anew.
struct CVoPaper::ObjectIndex {
    // Plain pointers to objects owned by the page's list. They survive growth of the list, because
    // the objects themselves do not move, but not the removal of an object.
    std::unordered_map<int, CVoDataCollection*> symbols;
    std::vector<CVoDataCollection*> channels;
    // The value of SheetObjectIdGeneration when the index was built; a different value now means
    // that it is out of date.
    std::uint64_t generation = 0;
    // A position in the object list, 0 when the page has no background or building.
    std::size_t backgroundEnd = 0;
};

CVoPaper::CVoPaper() = default;

CVoPaper::~CVoPaper()
{
    m_arrObjects.clear();
    m_pProperties.reset();
}

void CVoPaper::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        CVoDataCollection::Serialize(ar);
        const std::int32_t gridOn = m_bGridOn ? 1 : 0;
        // The reading branch takes these fields in exactly this order and with these types; the
        // grid switch travels as a 32-bit number.
        ar << m_nPageID << m_sizePage << m_dZoom << m_ptViewOrigin << gridOn << m_sizeGridStep << m_nGridFactor
           << m_ptGridOrigin << m_nSnapSize;
        ar.SerializeObjects(m_arrObjects);
        // The complete set is written, with the page number as a "PageID" entry if it is kept
        // outside the map.
        ar << GetPageProperties();
        return;
    }

    // The collection part commits itself once read; should the rest of the record fail, its
    // primitives and fields are taken back so that the sheet is as it was.
    const std::size_t oldCount = GetCount();
    const int oldDataID = GetDataID();
    const int oldAuxValue = GetAuxValue();
    const CPoint oldReference = GetReferencePoint();
    const ObjectKind oldKind = GetKind();
    const int oldComponentID = GetComponentID();
    const int oldIndex = GetIndex();
    CVoDataCollection::Serialize(ar);
    try {
        int pageID = 0;
        CSize sizePage;
        double zoom = 0.0;
        CPoint viewOrigin;
        std::int32_t gridOn = 0;
        CSize sizeGridStep;
        int gridFactor = 0;
        CPoint gridOrigin;
        int snapSize = 0;
        ar >> pageID >> sizePage >> zoom >> viewOrigin >> gridOn >> sizeGridStep >> gridFactor >> gridOrigin >>
            snapSize;
        // The file's values pass the setters' checks: a page of no size makes the mapping so
        // anisotropic that text layout breaks the drawing surface, and a step of none never
        // gets across the page.
        CVoPaper checked;
        // Ends the loading with an exception, which the handler below answers by undoing the
        // collection part. No field of the page has been assigned by then.
        auto refuse = [](const std::string& what) {
            throw ArchiveException(ArchiveException::Cause::BadValue, "a page record has " + what + ".");
        };
        if (!checked.SetPageSize(sizePage.cx, sizePage.cy))
            refuse(Format("the page size %d x %d, which is not above zero", sizePage.cx, sizePage.cy));
        if (!checked.SetGridStep(sizeGridStep.cx, sizeGridStep.cy))
            refuse(Format("the grid step %d x %d, which is not above zero", sizeGridStep.cx, sizeGridStep.cy));
        if (!checked.SetSnapSize(snapSize))
            refuse(Format("the snap size %d, which is not above zero", snapSize));
        if (!checked.SetGridOrigin(gridOrigin.x, gridOrigin.y))
            refuse(Format("the grid origin (%d, %d), which is below zero", gridOrigin.x, gridOrigin.y));
        // The one setting that is corrected instead of refused: a factor outside 1 to 100 becomes
        // 1.
        checked.SetGridFactor(gridFactor);
        // Objects and properties are read into locals first, so a record that breaks off in the
        // middle leaves the page's own list and map untouched.
        ObjectList objects;
        ar.SerializeObjects(objects);
        PropertyMap properties;
        ar >> properties;

        // Has to run before m_nPageID is overwritten, since it stores the old number in the map as
        // text. It also ends the numbered state, so that a "PageID" from the record can go into
        // the map below.
        KeepPageIDProperty();
        m_nPageID = pageID;
        m_sizePage = checked.m_sizePage;
        // The limits depend on the page size, so the clamp is asked of the object that already has
        // the loaded size.
        m_dZoom = checked.ClampZoom(zoom);
        m_ptViewOrigin = viewOrigin;
        m_bGridOn = gridOn != 0;
        m_sizeGridStep = checked.m_sizeGridStep;
        m_nGridFactor = checked.m_nGridFactor;
        m_ptGridOrigin = checked.m_ptGridOrigin;
        m_nSnapSize = checked.m_nSnapSize;
        // The objects read are appended to those already on the page, and an index built earlier
        // would not know them. The properties are merged in the same way: keys missing from the
        // record keep their values.
        m_bIndexed = false;
        for (auto& object : objects)
            m_arrObjects.push_back(std::move(object));
        for (auto& [key, value] : properties)
            SetPropertyInMap(key, value);
    } catch (...) {
        // The pointers are gathered first because RemoveData changes the very array that is being
        // walked.
        std::vector<const CVoData*> added;
        for (std::size_t i = oldCount; i < GetCount(); ++i)
            added.push_back(GetData()[i].get());
        for (const CVoData* data : added)
            RemoveData(data);
        SetDataID(oldDataID);
        SetAuxValue(oldAuxValue);
        SetReferencePoint(oldReference);
        SetKind(oldKind);
        SetComponentID(oldComponentID);
        SetIndex(oldIndex);
        throw;
    }
}

ObjectType CVoPaper::GetObjectType() const { return OBJECT_PAPER; }

// Offset, Scale and Rotate treat the objects first and then the page's collection part. The page
// size, the view and the grid settings are not touched.
void CVoPaper::Offset(int dx, int dy)
{
    for (auto& object : m_arrObjects)
        object->Offset(dx, dy);
    CVoDataCollection::Offset(dx, dy);
}

void CVoPaper::Scale(float factor)
{
    for (auto& object : m_arrObjects)
        object->Scale(factor);
    CVoDataCollection::Scale(factor);
}

void CVoPaper::Rotate(int cx, int cy, float angle)
{
    for (auto& object : m_arrObjects)
        object->Rotate(cx, cy, angle);
    CVoDataCollection::Rotate(cx, cy, angle);
}

// On a page, scaling along one axis and mirroring do nothing, neither to the objects nor to the
// page's own primitives.
void CVoPaper::ScaleX(float) {}
void CVoPaper::ScaleY(float) {}
void CVoPaper::MirrorX() {}
void CVoPaper::MirrorY() {}

std::unique_ptr<CVoPaper> CVoPaper::Clone() const
{
    auto clone = std::make_unique<CVoPaper>();
    clone->m_nPageID = m_nPageID;
    clone->m_sizePage = m_sizePage;
    clone->m_dZoom = m_dZoom;
    clone->m_ptViewOrigin = m_ptViewOrigin;
    clone->m_bGridOn = m_bGridOn;
    clone->m_sizeGridStep = m_sizeGridStep;
    clone->m_nGridFactor = m_nGridFactor;
    clone->m_ptGridOrigin = m_ptGridOrigin;
    clone->m_nSnapSize = m_nSnapSize;
    clone->m_ptSnapOffset = m_ptSnapOffset;
    clone->m_arrObjects.reserve(m_arrObjects.size());
    // Each object is copied in depth and in order. The index is not copied, since its pointers
    // lead to the objects of this page.
    for (const auto& object : m_arrObjects)
        clone->m_arrObjects.push_back(object->Clone());
    // Shares the map; whichever page changes a property first makes its own copy in
    // SetPropertyInMap.
    clone->m_pProperties = m_pProperties;
    clone->m_bNumberedPageID = m_bNumberedPageID;
    CopyInto(*clone);
    return clone;
}

CVoDataCollection* CVoPaper::AddObject(std::unique_ptr<CVoDataCollection> pObject)
{
    if (!pObject)
        return nullptr;
    // Must come before the object is moved into the list. It may also drop the index, which is why
    // m_bIndexed is tested again on the next line.
    IndexObject(*pObject, true);
    if (m_bIndexed && IsBackgroundOrBuilding(pObject->GetKind()))
        m_pIndex->backgroundEnd = m_arrObjects.size() + 1;
    return AppendOwned(m_arrObjects, std::move(pObject));
}

CVoDataCollection* CVoPaper::InsertObjectAboveBackground(std::unique_ptr<CVoDataCollection> pObject)
{
    if (!pObject)
        return nullptr;
    // The place after the last background or building element, wherever that lies, or 0 when there
    // is none and the object goes to the very bottom.
    std::size_t position = 0;
    if (const ObjectIndex* index = CurrentIndex()) {
        position = index->backgroundEnd;
    } else {
        for (std::size_t i = 0; i < m_arrObjects.size(); ++i) {
            if (IsBackgroundOrBuilding(m_arrObjects[i]->GetKind()))
                position = i + 1;
        }
    }
    IndexObject(*pObject, position == m_arrObjects.size());
    // Read now, because the insertion moves the object out of pObject.
    const bool background = IsBackgroundOrBuilding(pObject->GetKind());
    const auto it =
        m_arrObjects.insert(m_arrObjects.begin() + static_cast<std::ptrdiff_t>(position), std::move(pObject));
    // Any other object goes in at backgroundEnd itself, behind all backgrounds, so the stored
    // position stays right without a change.
    if (background && m_bIndexed)
        m_pIndex->backgroundEnd = position + 1;
    return it->get();
}

bool CVoPaper::RemoveObject(const CVoDataCollection* pObject)
{
    const auto it = std::find_if(m_arrObjects.begin(), m_arrObjects.end(),
                                 [pObject](const auto& pMember) { return pMember.get() == pObject; });
    if (it == m_arrObjects.end())
        return false;
    // Dropped as a whole, because another instance with the same ID may now be the first one, and
    // because the entry would point to a destroyed object.
    m_bIndexed = false;
    m_arrObjects.erase(it);
    return true;
}

// The new object takes the old one's place in the drawing order, and the old one is destroyed. If
// the old object is not on the page, null is returned and the new object is destroyed with the
// parameter; a null replacement changes nothing.
CVoDataCollection* CVoPaper::ReplaceObject(const CVoDataCollection* pOld, std::unique_ptr<CVoDataCollection> pNew)
{
    const auto it = std::find_if(m_arrObjects.begin(), m_arrObjects.end(),
                                 [pOld](const auto& pMember) { return pMember.get() == pOld; });
    if (it == m_arrObjects.end() || !pNew)
        return nullptr;
    m_bIndexed = false;
    *it = std::move(pNew);
    return it->get();
}

CRect CVoPaper::GetExtents() const
{
    return UnionWithObjects(
        m_arrObjects, CVoDataCollection::GetBoundingRect(),
        [](const CVoDataCollection& object) { return object.GetBoundingRect(); },
        [](const CVoDataCollection&) { return true; });
}

CRect CVoPaper::GetFrameExtents() const
{
    return UnionWithObjects(
        m_arrObjects, CVoDataCollection::GetFrameRect(),
        [](const CVoDataCollection& object) { return object.GetFrameRect(); },
        [](const CVoDataCollection&) { return true; });
}

CRect CVoPaper::GetContentExtents() const
{
    return UnionWithObjects(
        m_arrObjects, CVoDataCollection::GetBoundingRect(),
        [](const CVoDataCollection& object) { return object.GetBoundingRect(); },
        [](const CVoDataCollection& object) {
            // Leaves title blocks and legends out, so the result follows the drawn content. The
            // filter sees just the objects; the page's own primitives are added in any case.
            return object.GetDataID() != DATAID_TITLE_BLOCK && object.GetKind() != KIND_LEGEND;
        });
}

// The page number has two forms. While m_bNumberedPageID is set it lives in m_nPageID and the map
// holds no "PageID"; otherwise it is an ordinary entry. Keeping it outside lets pages that differ
// just in their number share one map.
PropertyMap CVoPaper::GetPageProperties() const
{
    PropertyMap properties = m_pProperties ? *m_pProperties : PropertyMap();
    if (m_bNumberedPageID)
        properties.insert_or_assign("PageID", FormatLong(m_nPageID));
    return properties;
}

void CVoPaper::SetProperty(const std::string& strKey, const std::string& strValue)
{
    if (m_bNumberedPageID && strKey == "PageID") {
        // On numbered page 3, setting "3" changes nothing, while "3a" ends the numbered state and
        // is stored as text.
        if (strValue == FormatLong(m_nPageID))
            return;
        m_bNumberedPageID = false;
    }
    SetPropertyInMap(strKey, strValue);
}

void CVoPaper::SetPropertyInMap(const std::string& strKey, const std::string& strValue)
{
    // An unchanged value returns early, which also keeps a shared map shared.
    if (m_pProperties) {
        const auto it = m_pProperties->find(strKey);
        if (it != m_pProperties->end() && it->second == strValue)
            return;
    }
    // A map that other pages also hold is copied before the change, so that they keep their
    // values.
    if (!m_pProperties)
        m_pProperties = std::make_shared<PropertyMap>();
    else if (m_pProperties.use_count() > 1)
        m_pProperties = std::make_shared<PropertyMap>(*m_pProperties);
    m_pProperties->insert_or_assign(strKey, strValue);
}

void CVoPaper::KeepPageIDProperty()
{
    if (!m_bNumberedPageID)
        return;
    m_bNumberedPageID = false;
    SetPropertyInMap("PageID", FormatLong(m_nPageID));
}

// An unknown key and a key stored with an empty value look the same to the caller.
std::string CVoPaper::GetProperty(const std::string& strKey) const
{
    if (m_bNumberedPageID && strKey == "PageID")
        return FormatLong(m_nPageID);
    if (!m_pProperties)
        return std::string();
    const auto it = m_pProperties->find(strKey);
    return it != m_pProperties->end() ? it->second : std::string();
}

void CVoPaper::SetPageID(int nPageID)
{
    m_nPageID = nPageID;
    if (m_bNumberedPageID)
        return;
    m_bNumberedPageID = true;
    // Removes the entry to keep the rule that a numbered page has no "PageID" in its map, again on
    // a copy of its own if the map is shared.
    if (m_pProperties && m_pProperties->count("PageID") != 0) {
        if (m_pProperties.use_count() > 1)
            m_pProperties = std::make_shared<PropertyMap>(*m_pProperties);
        m_pProperties->erase("PageID");
    }
}

void CVoPaper::SharePagePropertiesWith(const CVoPaper& other)
{
    // The same pointer covers two pages without a map. Past this test at least one map exists,
    // which the comparison below relies on when it dereferences the other page's map. Pages of
    // different numbering state are left apart, as equal maps would not mean the same there.
    if (m_pProperties == other.m_pProperties || m_bNumberedPageID != other.m_bNumberedPageID)
        return;
    // A missing map counts as equal to an empty one.
    const bool same = m_pProperties && other.m_pProperties
                          ? *m_pProperties == *other.m_pProperties
                          : (m_pProperties ? m_pProperties->empty() : other.m_pProperties->empty());
    if (same)
        m_pProperties = other.m_pProperties;
}

void CVoPaper::SetNumberOfPages(int nPages) { SetProperty("NumberOfPagesID", FormatLong(nPages)); }

bool CVoPaper::SetPageSize(int cx, int cy) noexcept
{
    if (cx <= 0 || cy <= 0)
        return false;
    m_sizePage = CSize(cx, cy);
    return true;
}

bool CVoPaper::SetGridStep(int x, int y) noexcept
{
    if (x <= 0 || y <= 0)
        return false;
    m_sizeGridStep = CSize(x, y);
    return true;
}

bool CVoPaper::SetSnapSize(int nSize) noexcept
{
    if (nSize <= 0)
        return false;
    m_nSnapSize = nSize;
    return true;
}

bool CVoPaper::SetGridOrigin(int x, int y) noexcept
{
    if (x < 0 || y < 0)
        return false;
    m_ptGridOrigin = CPoint(x, y);
    return true;
}

void CVoPaper::SetGridFactor(int nFactor) noexcept { m_nGridFactor = nFactor < 1 || nFactor > 100 ? 1 : nFactor; }

double CVoPaper::GetMinZoom() const noexcept
{
    // The window extent is the page size divided by the zoom, so this is the zoom at which the
    // longest side reaches kMaxWindowExtent. The 1 keeps the result above zero.
    const double longest = std::max({m_sizePage.cx, m_sizePage.cy, 1});
    return longest / kMaxWindowExtent;
}

double CVoPaper::GetMaxZoom() const noexcept
{
    // Never below the page views, so that zooming in on a tiny page does not zoom out.
    const double shortest = std::max(std::min(m_sizePage.cx, m_sizePage.cy), 1);
    // GetMinZoom is among the candidates so that the upper limit cannot fall below the lower one.
    return std::max({shortest / kMinWindowExtent, 1.0, GetMinZoom()});
}

double CVoPaper::ClampZoom(double dZoom) const noexcept
{
    const double minimum = GetMinZoom();
    // Written as a negation so that NaN, which fails every comparison, also ends at the minimum.
    if (!(dZoom >= minimum))
        return minimum;
    return std::min(dZoom, GetMaxZoom());
}

CSize CVoPaper::WindowExtent() const noexcept
{
    auto extent = [this](int nSize) {
        // A page 1000000 wide at zoom 2 gives an extent of 500000. Quotients below 1 and NaN
        // become 1, and those beyond the int range its maximum, because converting them directly
        // would be undefined.
        const double q = std::trunc(nSize / m_dZoom);
        if (!(q >= 1.0))
            return 1;
        if (q >= 2147483647.0)
            return std::numeric_limits<int>::max();
        return static_cast<int>(q);
    };
    return CSize(extent(m_sizePage.cx), extent(m_sizePage.cy));
}

// Sets up page coordinates with y pointing up: the origin sits at the bottom of the client area
// and the vertical viewport extent is negative. In isotropic mode GDI needs the window extent
// before the viewport extent, as it adjusts the latter to keep the proportions. Just the right and
// bottom of the client rectangle are used, so it has to start at (0, 0).
void CVoPaper::PrepareDC(CDeviceContext& dc, const CRect& client) const
{
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetViewportOrg(0, client.bottom);
    dc.SetWindowOrg(m_ptViewOrigin.x, m_ptViewOrigin.y);
    const CSize extent = WindowExtent();
    dc.SetWindowExt(extent.cx, extent.cy);
    dc.SetViewportExt(client.right, -client.bottom);
}

CRect CVoPaper::ClientToPage(CDeviceContext& dc, const CRect& client) const
{
    PrepareDC(dc, client);
    CRect rect = client;
    dc.DPtoLP(rect);
    // The upward y axis makes the device's top edge the larger page value, so the corners are put
    // in order. The device context stays prepared for the current view.
    rect.NormalizeRect();
    return rect;
}

CPoint CVoPaper::DeviceToPage(CDeviceContext& dc, const CRect& client, CPoint device) const
{
    PrepareDC(dc, client);
    return dc.DPtoLP(device);
}

// Measures the visible area from origin (0, 0), then splits what exceeds the page between both
// sides. With 1200 units visible on a page 1000 wide the origin becomes (1200 - 1000) / -2 = -100,
// which leaves a margin of 100 on the left and on the right.
void CVoPaper::ZoomToPage(CDeviceContext& dc, const CRect& client)
{
    m_dZoom = kPageViewZoom;
    m_ptViewOrigin = CPoint(0, 0);
    const CRect page = ClientToPage(dc, client);
    m_ptViewOrigin = CPoint(SaturateToInt32((std::int64_t{page.right} - m_sizePage.cx) / -2),
                            SaturateToInt32((std::int64_t{page.bottom} - m_sizePage.cy) / -2));
}

void CVoPaper::SetView(double dZoom, CPoint ptOrigin) noexcept
{
    m_dZoom = ClampZoom(dZoom);
    m_ptViewOrigin = ptOrigin;
}

void CVoPaper::ZoomByFactor(CDeviceContext& dc, const CRect& client, double dFactor)
{
    // The visible area is measured before and after the zoom, and the origin moves by half the
    // difference, which keeps the centre in place. From origin 0 with 1200 visible, zooming in to
    // 800 gives 0 + 600 - 400 = 200, and 600 is still the middle.
    const CRect before = ClientToPage(dc, client);
    m_dZoom = ClampZoom(m_dZoom * dFactor);
    const CRect after = ClientToPage(dc, client);
    m_ptViewOrigin = CPoint(SaturateToInt32(m_ptViewOrigin.x + (std::int64_t{before.right} - before.left) / 2 -
                                            (std::int64_t{after.right} - after.left) / 2),
                            SaturateToInt32(m_ptViewOrigin.y + (std::int64_t{before.bottom} - before.top) / 2 -
                                            (std::int64_t{after.bottom} - after.top) / 2));
}

void CVoPaper::ZoomIn(CDeviceContext& dc, const CRect& client) { ZoomByFactor(dc, client, kZoomInFactor); }

void CVoPaper::ZoomOut(CDeviceContext& dc, const CRect& client) { ZoomByFactor(dc, client, kZoomOutFactor); }

bool CVoPaper::ZoomAtPoint(CDeviceContext& dc, const CRect& client, CPoint device, bool bZoomIn)
{
    if (!bZoomIn && m_dZoom == kPageViewZoom)
        return false;
    // Must be converted under the old zoom; afterwards the same pixel would stand for another
    // place on the page.
    const CPoint p = DeviceToPage(dc, client, device);
    m_dZoom = ClampZoom(m_dZoom * (bZoomIn ? kZoomInFactor : kZoomOutFactor));
    const CRect view = ClientToPage(dc, client);
    m_ptViewOrigin = CPoint(SaturateToInt32(p.x - (std::int64_t{view.right} - view.left) / 2),
                            SaturateToInt32(p.y - (std::int64_t{view.bottom} - view.top) / 2));
    // At zoom 1 or below the centring on the pointer is given up and the whole page is shown
    // instead.
    if (m_dZoom <= 1.0)
        ZoomToPage(dc, client);
    return true;
}

void CVoPaper::ZoomToRect(CDeviceContext& dc, const CRect& client, const CRect& rect)
{
    CRect target = rect;
    target.NormalizeRect();
    const std::int64_t width = std::int64_t{target.right} - target.left;
    const std::int64_t height = std::int64_t{target.bottom} - target.top;
    if (width == 0 || height == 0)
        return;
    m_ptViewOrigin = CPoint(target.left, target.top);
    // Whole-number division, and the tighter side decides: a rectangle of 300000 x 300000 on a
    // page of 1000000 x 700000 gives min(3, 2) = 2.
    const std::int64_t quotient = std::min(m_sizePage.cx / width, m_sizePage.cy / height);
    // A rectangle wider or taller than the page gives no whole-number zoom; the view then keeps
    // its zoom and only moves.
    if (quotient > 0)
        m_dZoom = ClampZoom(static_cast<double>(quotient));
    const CRect view = ClientToPage(dc, client);
    m_ptViewOrigin = CPoint(SaturateToInt32(target.left + width / 2 - (std::int64_t{view.right} - view.left) / 2),
                            SaturateToInt32(target.top + height / 2 - (std::int64_t{view.bottom} - view.top) / 2));
}

bool CVoPaper::CenterOnPoint(CDeviceContext& dc, const CRect& client, CPoint device)
{
    // At page-view zoom the view is not moved, and false tells the caller so.
    if (m_dZoom == kPageViewZoom)
        return false;
    const CPoint p = DeviceToPage(dc, client, device);
    const CRect view = ClientToPage(dc, client);
    m_ptViewOrigin = CPoint(SaturateToInt32(p.x - (std::int64_t{view.right} - view.left) / 2),
                            SaturateToInt32(p.y - (std::int64_t{view.bottom} - view.top) / 2));
    return true;
}

void CVoPaper::DrawGrid(CDeviceContext& dc, const CRect& visible) const
{
    if (!m_bGridOn)
        return;
    const std::int64_t sx = m_sizeGridStep.cx;
    const std::int64_t sy = m_sizeGridStep.cy;
    // A step of zero or below would never get across the page.
    if (sx <= 0 || sy <= 0)
        return;
    CRect view = visible;
    view.NormalizeRect();
    // No grid is drawn once the view spans 100 or more steps in either direction. With a step of
    // 10000, a view of 999999 still shows it (99 steps) and one of 1000000 does not.
    if ((std::int64_t{view.right} - view.left) / sx >= 100 || (std::int64_t{view.bottom} - view.top) / sy >= 100)
        return;

    const std::int64_t factor = std::max(m_nGridFactor, 1);
    const std::int64_t majorX = sx * factor;
    const std::int64_t majorY = sy * factor;
    const int width = m_sizePage.cx;
    const int height = m_sizePage.cy;
    auto vertical = [&dc, height](std::int64_t x) {
        dc.MoveTo(static_cast<int>(x), 0);
        dc.LineTo(static_cast<int>(x), height);
    };
    auto horizontal = [&dc, width](std::int64_t y) {
        dc.MoveTo(0, static_cast<int>(y));
        dc.LineTo(width, static_cast<int>(y));
    };

    // Despite its name, minorPen holds the pen that was selected before; the last line of the
    // method puts it back.
    const CPen minorPen = dc.SelectPen(CPen(PS_DOT, 1, GridColor));
    ForEachGridLine(m_ptGridOrigin.x, sx, width, view.left, view.right, [&](std::int64_t x) {
        if (std::llabs(x) % majorX > 0)
            vertical(x);
    });
    ForEachGridLine(m_ptGridOrigin.y, sy, height, view.top, view.bottom, [&](std::int64_t y) {
        if (std::llabs(y) % majorY > 0)
            horizontal(y);
    });
    dc.SelectPen(CPen(PS_SOLID, 1, GridColor));
    ForEachGridLine(m_ptGridOrigin.x, majorX, width, view.left, view.right, vertical);
    ForEachGridLine(m_ptGridOrigin.y, majorY, height, view.top, view.bottom, horizontal);
    dc.SelectPen(minorPen);
}

// Draws from bottom to top: paper and grid, the page's own primitives, then the objects in list
// order. Printing changes zoom and origin for the time of the call and restores them, whereas on
// the screen a view centred here stays centred.
void CVoPaper::DrawPage(CDeviceContext& dc, const CRect& target, bool bDim, bool bFit)
{
    const double savedZoom = m_dZoom;
    const CPoint savedOrigin = m_ptViewOrigin;
    const bool printing = dc.IsPrinting();
    const int width = m_sizePage.cx;
    const int height = m_sizePage.cy;

    // A page printed to fit, or from page view or a smaller zoom, gets the fixed print zoom; any
    // other zoom prints the part that is shown.
    if (printing && (bFit || m_dZoom <= kPageViewZoom)) {
        m_dZoom = kPrintPageZoom;
        // Begins the view half a percent of the page size outside the page: 420000 wide gives
        // -2100.
        m_ptViewOrigin = CPoint(width / -200, height / -200);
    } else if (m_ptViewOrigin == CPoint(0, 0) && m_dZoom == kPageViewZoom) {
        // Just screen drawing gets here, since printing at this zoom takes the branch above. An
        // origin still at (0, 0) is replaced by the centred one.
        ZoomToPage(dc, target);
    }
    PrepareDC(dc, target);

    // The white sheet, the grid and the record of the view's centre belong to the screen; a print
    // gets none of them.
    if (!printing) {
        const CPen oldPen = dc.SelectPen(WhitePen);
        const CBrush oldBrush = dc.SelectBrush(WhiteBrush);
        dc.Rectangle(0, 0, width, height);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
        CRect visible = target;
        dc.DPtoLP(visible);
        visible.NormalizeRect();
        DrawGrid(dc, visible);
        m_ptViewCentre = visible.CenterPoint();
    }

    CVoDataCollection::Draw(dc);
    for (auto& object : m_arrObjects) {
        const ObjectKind kind = object->GetKind();
        // Tested before the kinds below. The dimming is done with a pen selected for the call, so
        // the colours stored in the object need no change and no restoring.
        if (bDim && IsBackgroundOrBuilding(kind)) {
            const CPen oldPen = dc.SelectPen(CPen(PS_SOLID, 0, DimmedColor));
            object->DrawOutline(dc);
            dc.SelectPen(oldPen);
        } else if (kind == KIND_CHANNEL) {
            const CPen oldPen = dc.SelectPen(ChannelPen);
            const CBrush oldBrush = dc.SelectBrush(ChannelBrush);
            object->DrawOutline(dc);
            dc.SelectBrush(oldBrush);
            dc.SelectPen(oldPen);
        } else {
            object->Draw(dc);
        }
    }

    if (m_ptGridOrigin != CPoint(0, 0))
        DrawOriginMark(dc);

    if (printing) {
        // Has to come before the zoom is put back, because the scale is computed from the zoom
        // used for this print.
        if (PrintScaleBar)
            DrawScale(dc, target);
        m_dZoom = savedZoom;
        m_ptViewOrigin = savedOrigin;
    }
}

void CVoPaper::DrawOriginMark(CDeviceContext& dc) const
{
    const std::int64_t x = m_ptGridOrigin.x;
    const std::int64_t y = m_ptGridOrigin.y;
    // The cross reaches 100 mm to each side and the circles have radii of 75 and 50 mm. The sums
    // are taken in 64 bits, since an origin near the end of the range would overflow an int.
    constexpr std::int64_t kArm = 100 * UnitsPerMm;
    const CPen oldPen = dc.SelectPen(CPen(PS_SOLID, UnitsPerMm / 2, kOriginMarkColor));
    dc.MoveTo(SaturateToInt32(x - kArm), SaturateToInt32(y));
    dc.LineTo(SaturateToInt32(x + kArm), SaturateToInt32(y));
    dc.MoveTo(SaturateToInt32(x), SaturateToInt32(y - kArm));
    dc.LineTo(SaturateToInt32(x), SaturateToInt32(y + kArm));
    for (const std::int64_t r : {std::int64_t{75 * UnitsPerMm}, std::int64_t{50 * UnitsPerMm}}) {
        // Equal start and end rays: the whole circle, unfilled.
        dc.Arc(SaturateToInt32(x - r), SaturateToInt32(y + r), SaturateToInt32(x + r), SaturateToInt32(y - r),
               SaturateToInt32(x + r), SaturateToInt32(y), SaturateToInt32(x + r), SaturateToInt32(y));
    }
    dc.SelectPen(oldPen);
}

void CVoPaper::DrawScale(CDeviceContext& dc, const CRect& target) const
{
    const CSize printableMm = dc.GetDeviceSizeMm();
    // A printer that reports no printable size has no scale to tell.
    if (printableMm.cx <= 0 || printableMm.cy <= 0)
        return;
    // Page units times 0.001 are millimetres; divided by the zoom and the printable size they give
    // the reduction. A page of 42000000 units at zoom 1 on 420 mm of paper gives 42000 / 420 =
    // 100, shown as "1:100".
    const double sx = (1.0 / m_dZoom) * m_sizePage.cx * 0.001 / printableMm.cx;
    const double sy = (1.0 / m_dZoom) * m_sizePage.cy * 0.001 / printableMm.cy;
    // The mapping keeps proportions, so the axis that needs the stronger reduction sets the scale
    // for both.
    const double scale = sx > sy ? sx : sy;
    const std::string text = Format("1:%.0f", scale);

    CRect area = target;
    dc.DPtoLP(area);
    area.NormalizeRect();
    const int L = area.left;
    // With y pointing up, the top of the normalised rectangle is its smallest y and so the lower
    // edge of the paper.
    const int B = area.top;
    const int R = area.right;
    const int h = area.Height();
    int I = 0;
    int F = 0;
    int D = 0;
    if (m_dZoom == kPrintPageZoom) {
        I = SaturateToInt32((std::int64_t{R} - L) / 50);
        F = SaturatingAdd(L, h / 10);
        D = SaturatingAdd(B, h / 10 + h / 15);
    } else {
        I = SaturateToInt32((std::int64_t{R} - L) / 25);
        F = SaturatingAdd(L, h / 20 + h / 10);
        D = SaturatingAdd(B, h / 10 + h / 40);
    }
    auto part = [I](double factor) { return static_cast<int>(factor * I); };

    // Taken in 64 bits: on a page drawn far from the origin the box stops at the range's end.
    const std::int64_t halfWidth = std::int64_t{I} + part(0.5);
    const std::int64_t lift = part(0.2);
    const std::int64_t low = std::int64_t{D} - I - lift;
    const std::int64_t high = std::int64_t{D} + I - lift;
    const CPoint corners[] = {
        {SaturateToInt32(F - halfWidth), SaturateToInt32(low)},
        {SaturateToInt32(F + halfWidth), SaturateToInt32(low)},
        {SaturateToInt32(F + halfWidth), SaturateToInt32(high)},
        {SaturateToInt32(F - halfWidth), SaturateToInt32(high)},
    };
    const CPen oldPen = dc.SelectPen(WhitePen);
    const CBrush oldBrush = dc.SelectBrush(WhiteBrush);
    dc.Polygon(corners, 4);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);

    DrawTextString(dc, text, F, D, part(0.8), kScaleTextColor, HALIGN_CENTER, VALIGN_MIDDLE, "Times");

    const int barLeft = SaturatingSubtract(F, part(1.25));
    const int barRight = SaturatingAdd(F, part(1.25));
    const int barY = SaturatingSubtract(D, part(0.75));
    const int tickTop = SaturatingSubtract(D, part(0.5));
    const int tickBottom = SaturatingSubtract(D, I);
    CVoDataLine bar;
    bar.SetStart(barLeft, barY);
    bar.SetEnd(barRight, barY);
    bar.Draw(dc);
    CVoDataLine left;
    left.SetStart(barLeft, tickTop);
    left.SetEnd(barLeft, tickBottom);
    left.Draw(dc);
    CVoDataLine right;
    right.SetStart(barRight, tickTop);
    right.SetEnd(barRight, tickBottom);
    right.Draw(dc);
}

// Among the objects hit, the highest GetIndex wins, and among equal ones the nearest reference
// point; -1 means none. Passing the component found last as nCurrentID makes the search go on
// behind it, so repeated calls can step through overlapping objects.
int CVoPaper::FindComponentAt(CDeviceContext& dc, const CRect& client, CPoint device, int nCurrentID,
                              bool bExcludeBackground) const
{
    const CPoint p = DeviceToPage(dc, client, device);
    const int tolerance = m_nSnapSize / 2;
    int result = -1;
    int bestIndex = -1;
    double best = kFarAway;
    for (const auto& object : m_arrObjects) {
        const ObjectKind kind = object->GetKind();
        if (object->GetDataID() != DATAID_SYMBOL_INSTANCE || !object->IsSelectable())
            continue;
        if (ExcludeRoomsFromPick && kind == KIND_ROOM)
            continue;
        if (bExcludeBackground && IsBackgroundOrBuilding(kind))
            continue;
        if (object->GetIndex() < bestIndex)
            continue;

        bool hit = false;
        // Cables, backgrounds and rooms are tested by their shape, since their rectangles can
        // cover much that is not part of them. The other kinds are hit anywhere in the ink
        // rectangle.
        if (kind == KIND_CABLE || kind == KIND_BACKGROUND || kind == KIND_ROOM) {
            hit = object->HitTest(p.x, p.y, tolerance);
        } else {
            CRect ink = object->GetInkRect();
            ink.NormalizeRect();
            hit = ink.PtInRect(p);
        }
        if (!hit)
            continue;

        // Cables are all measured from the page origin, so two of them with the same index tie and
        // the earlier one in the list stays.
        const CPoint reference = kind == KIND_CABLE ? CPoint(0, 0) : object->GetReferencePoint();
        if (object->GetIndex() > bestIndex) {
            result = object->GetComponentID();
            bestIndex = object->GetIndex();
            best = DistanceBetween(p, reference);
        } else if (TakeNearerDistance(best, p, reference)) {
            result = object->GetComponentID();
        }

        // When the current component is itself hit, everything found up to it is discarded. With
        // A, B and C under the point and B current, C is the result; with C current it is -1.
        if (nCurrentID != -1 && nCurrentID == object->GetComponentID()) {
            result = -1;
            bestIndex = -1;
            best = kFarAway;
        }
    }
    return result;
}

int CVoPaper::FindCrossReferenceAt(CDeviceContext& dc, const CRect& client, CPoint device) const
{
    const CPoint p = DeviceToPage(dc, client, device);
    for (const auto& object : m_arrObjects) {
        if (object->GetDataID() != DATAID_CROSS_REFERENCE)
            continue;
        CRect bounds = object->GetBoundingRect();
        bounds.NormalizeRect();
        if (bounds.PtInRect(p))
            return object->GetIndex();
    }
    return -1;
}

CVoData* CVoPaper::HitTestPageData(CDeviceContext& dc, const CRect& client, CPoint device) const
{
    const CPoint p = DeviceToPage(dc, client, device);
    // Searches the page's own primitives; the objects placed on the page are not looked at.
    return HitTestData(p.x, p.y, m_nSnapSize / 2);
}

// Returns the pointer's page position when no text is found. The method sets bFound but does not
// clear it, so the caller has to start with false.
CPoint CVoPaper::FindTagTextAt(CDeviceContext& dc, const CRect& client, CPoint device, int& nComponentID,
                               bool& bFound) const
{
    const CPoint p = DeviceToPage(dc, client, device);
    CPoint found = p;
    double best = kFarAway;
    for (const auto& object : m_arrObjects) {
        if (object->GetDataID() != DATAID_SYMBOL_INSTANCE || !object->IsSelectable())
            continue;
        if (object->FindTagTextAt(p.x, p.y, nComponentID, found, best, m_nSnapSize))
            bFound = true;
    }
    return found;
}

bool CVoPaper::FindRoomAt(int x, int y, int& nComponentID) const
{
    std::vector<CPoint> vertices;
    for (const auto& object : m_arrObjects) {
        if (object->GetKind() != KIND_ROOM)
            continue;
        // The vector is reused from room to room; emptying it keeps the corners of one room out of
        // the next polygon. The first room in list order that contains the point wins, and without
        // one nComponentID keeps its value.
        vertices.clear();
        object->GetPolygonPoints(vertices);
        if (IsPointInPolygon(x, y, vertices)) {
            nComponentID = object->GetComponentID();
            return true;
        }
    }
    return false;
}

CVoDataLine* CVoPaper::FindBackgroundLineAt(CDeviceContext& dc, const CRect& client, CPoint device) const
{
    const CPoint p = DeviceToPage(dc, client, device);
    for (const auto& object : m_arrObjects) {
        // The first background decides, even when it has no line near the point.
        // CollectBackgroundLinesAt asks all of them.
        if (object->GetKind() == KIND_BACKGROUND)
            return object->FindNearestLine(p.x, p.y, m_nSnapSize);
    }
    return nullptr;
}

void CVoPaper::CollectBackgroundLinesAt(int x, int y, std::vector<CVoDataLine*>& lines) const
{
    for (const auto& object : m_arrObjects) {
        if (object->GetKind() == KIND_BACKGROUND)
            object->CollectHitLines(x, y, m_nSnapSize, lines);
    }
}

void CVoPaper::CollectObjectsInRect(const CRect& rect, std::vector<CVoDataCollection*>& objects) const
{
    CRect area = rect;
    area.NormalizeRect();
    for (const auto& object : m_arrObjects) {
        // Matches are added to what the caller's vector already holds, in drawing order.
        if (object->GetDataID() == DATAID_SYMBOL_INSTANCE && MeetsArea(*object, area))
            objects.push_back(object.get());
    }
}

void CVoPaper::CollectChannelsInRect(const CRect& rect, std::vector<CVoDataCollection*>& channels) const
{
    CRect area = rect;
    area.NormalizeRect();
    auto take = [&](CVoDataCollection& object) {
        if (IsChannelInstance(object) && MeetsArea(object, area))
            channels.push_back(&object);
    };
    // Both ways yield the channels in drawing order, because the index lists them in that order.
    if (const ObjectIndex* index = CurrentIndex()) {
        for (CVoDataCollection* channel : index->channels)
            take(*channel);
    } else {
        for (const auto& object : m_arrObjects)
            take(*object);
    }
}

void CVoPaper::IndexObject(CVoDataCollection& object, bool bAtEnd)
{
    // Done even without an index, so that an index built later can notice a new ID or kind through
    // the generation counter.
    object.MarkOnSheet();
    if (!m_bIndexed || object.GetDataID() != DATAID_SYMBOL_INSTANCE)
        return;
    // With a second instance of an ID, or a channel that is not put at the end, a simple append
    // could break the order the index promises. Dropping it costs one rebuild at the next query.
    if (m_pIndex->symbols.count(object.GetComponentID()) != 0 || (IsChannelInstance(object) && !bAtEnd)) {
        m_bIndexed = false;
        return;
    }
    m_pIndex->symbols.emplace(object.GetComponentID(), &object);
    if (IsChannelInstance(object))
        m_pIndex->channels.push_back(&object);
}

bool CVoPaper::IsIndexCurrent() const noexcept { return m_bIndexed && m_pIndex->generation == SheetObjectIdGeneration; }

void CVoPaper::IndexObjects() const
{
    if (!m_pIndex)
        m_pIndex = std::make_unique<ObjectIndex>();
    m_pIndex->symbols.clear();
    m_pIndex->channels.clear();
    m_pIndex->backgroundEnd = 0;
    for (std::size_t i = 0; i < m_arrObjects.size(); ++i) {
        const CVoDataCollection& object = *m_arrObjects[i];
        object.MarkOnSheet();
        // emplace leaves an existing entry alone, so the first instance of an ID in the list is
        // the one kept.
        if (object.GetDataID() == DATAID_SYMBOL_INSTANCE)
            m_pIndex->symbols.emplace(object.GetComponentID(), m_arrObjects[i].get());
        if (IsChannelInstance(object))
            m_pIndex->channels.push_back(m_arrObjects[i].get());
        if (IsBackgroundOrBuilding(object.GetKind()))
            m_pIndex->backgroundEnd = i + 1;
    }
    m_pIndex->generation = SheetObjectIdGeneration;
    m_bIndexed = true;
}

// The pointer returned holds good until the object list changes. Null means that the caller has to
// walk the list itself, with the same result.
const CVoPaper::ObjectIndex* CVoPaper::CurrentIndex() const
{
    // A page of a few objects is looked through: an index of its own would cost more memory than
    // the page (a project of many pages of a few symbols each) and save nothing.
    if (!m_bIndexed && m_arrObjects.size() < kIndexedFrom)
        return nullptr;
    if (!IsIndexCurrent())
        IndexObjects();
    return m_pIndex.get();
}

CVoDataCollection* CVoPaper::FindSymbolInstance(int nComponentID) const
{
    if (const ObjectIndex* index = CurrentIndex()) {
        const auto found = index->symbols.find(nComponentID);
        return found != index->symbols.end() ? found->second : nullptr;
    }
    for (const auto& object : m_arrObjects) {
        if (object->GetDataID() == DATAID_SYMBOL_INSTANCE && object->GetComponentID() == nComponentID)
            return object.get();
    }
    return nullptr;
}

// IDs are appended in drawing order, and a component with several instances on the page appears
// once for each.
void CVoPaper::GetComponentIDs(std::vector<int>& ids) const
{
    for (const auto& object : m_arrObjects) {
        if (object->GetDataID() == DATAID_SYMBOL_INSTANCE)
            ids.push_back(object->GetComponentID());
    }
}

CPoint CVoPaper::SnapToGrid(int ox, int oy, int sx, int sy, int px, int py) noexcept
{
    // Each axis is snapped on its own, and a step of 0 leaves that coordinate as it is.
    return CPoint(SaturateToInt32(SnapAxis(ox, sx, px)), SaturateToInt32(SnapAxis(oy, sy, py)));
}

CPoint CVoPaper::SnapToObjects(CDeviceContext& dc, const CRect& client, CPoint device, bool& bSnapped) const
{
    const CPoint p = DeviceToPage(dc, client, device);
    CPoint snapped = p;
    double best = kFarAway;
    for (const auto& object : m_arrObjects) {
        if (object->SnapToVertices(p.x, p.y, snapped, best, m_nSnapSize))
            bSnapped = true;
    }
    // The page's own vertices are tried last, against the best distance the objects have left.
    // Without any hit the unsnapped point is returned and bSnapped keeps the caller's value.
    if (SnapToVertices(p.x, p.y, snapped, best, m_nSnapSize))
        bSnapped = true;
    return snapped;
}

CPoint CVoPaper::SnapToSymbols(CDeviceContext& dc, const CRect& client, CPoint device, int& nComponentID) const
{
    const CPoint p = DeviceToPage(dc, client, device);
    CPoint snapped = p;
    double best = kFarAway;
    for (const auto& object : m_arrObjects) {
        const ObjectKind kind = object->GetKind();
        // Cables, backgrounds and rooms offer no snap points here, in contrast to SnapToObjects.
        // nComponentID is written just when an object snaps, so the caller gives it a start value.
        if (kind == KIND_CABLE || kind == KIND_BACKGROUND || kind == KIND_ROOM)
            continue;
        if (object->SnapToVertices(p.x, p.y, snapped, best, m_nSnapSize))
            nComponentID = object->GetComponentID();
    }
    return snapped;
}

void CVoPaper::WriteXml(const std::filesystem::path& path, bool bDim) const
{
    XmlDocument document;
    document.AppendProcessingInstruction("xml", "version='1.0' encoding='UTF-8'");
    const XmlNode root = AppendXmlElement(document, document.GetRoot(), "Drawing");

    // The qualified call copies just the collection part, not the objects, which follow one by
    // one. Copies are needed because the export attributes overwrite pen widths and layers.
    const std::unique_ptr<CVoDataCollection> own = CVoDataCollection::Clone();
    SetExportAttributes(*own, UnitsPerMm / 4, 5);
    own->WriteXml(document, root);

    for (const auto& object : m_arrObjects) {
        const std::unique_ptr<CVoDataCollection> clone = object->Clone();
        // The defaults of 0.25 mm and layer 5 hold for all kinds the switch does not name.
        int penWidth = UnitsPerMm / 4;
        int layer = 5;
        // Tested before the kind, so a title block goes to layer 0 whatever its kind.
        if (clone->GetDataID() == DATAID_TITLE_BLOCK) {
            layer = 0;
        } else {
            switch (clone->GetKind()) {
            case KIND_BACKGROUND:
                penWidth = 0;
                layer = 1;
                break;
            case KIND_ROOM:
                // 0.35 mm in page units, the same as for cables.
                penWidth = 350;
                layer = 2;
                break;
            case KIND_CHANNEL:
                layer = 3;
                break;
            case KIND_CABLE:
                penWidth = 350;
                layer = 4;
                break;
            default:
                break;
            }
        }
        SetExportAttributes(*clone, penWidth, layer);
        // Dims backgrounds but not buildings, while DrawPage dims both.
        if (bDim && clone->GetKind() == KIND_BACKGROUND)
            DimForExport(*clone);
        clone->WriteXml(document, root);
    }
    document.SaveFile(path);
}
