#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Geometry.h"
#include "platform/Types.h"

class CDeviceContext;
class CVoDataLine;
class CVoBaseProp;
class CVoPropertyList;

inline constexpr COLORREF GridColor = RGB(215, 215, 215);

// A switch row of a page's property list (data word OBJECT_PAPER) pointing at its owner.
CVoBaseProp* AddPageSwitch(CVoBaseProp& group, std::string strCaption, bool bValue, const char* pszKey,
                           const void* pOwner);

// One sheet of the project: an installation drawing, a circuit diagram, a cabinet drawing or a
// document page. Its own primitives (the collection part) are the page's loose graphics; the
// page objects (symbol instances, title block, cross-reference marks, backgrounds, rooms,
// cables, channels, building elements, legends) are collections of their own, drawn in array
// order after them. The sheet also keeps its size, its view (zoom and the page point at the
// view's bottom-left corner), grid and snap settings, and a map of page properties.
//
// Operations that take a device context and the view's client rectangle map the context onto
// the page first (y up) and read device points through that mapping.
class CVoPaper : public CVoDataCollection {
    DECLARE_SERIAL_CLASS(CVoPaper)

    using ObjectList = std::vector<std::unique_ptr<CVoDataCollection>>;

    // The zoom at which the whole page is in view; ZoomAtPoint and CenterOnPoint stop there.
    static constexpr double kPageViewZoom = 0.96;
    // The zoom of printing the whole page, with a small margin.
    static constexpr double kPrintPageZoom = 0.99;
    // Zooming keeps the window extent (the page's length in units across the view) within these
    // bounds, so that the mapping and every visible page coordinate stay within 32 bits: zooming
    // in stops where the shorter side spans kMinWindowExtent (never below zoom 1), zooming out
    // where the longer side spans kMaxWindowExtent.
    static constexpr int kMinWindowExtent = 100;
    static constexpr int kMaxWindowExtent = 1 << 26;

    CVoPaper();
    ~CVoPaper() override;
    CVoPaper(const CVoPaper&) = delete;
    CVoPaper& operator=(const CVoPaper&) = delete;

    // The collection record, then PageID, PageSize, Zoom, ViewOrigin, GridOn, GridStep,
    // GridFactor, GridOrigin, SnapSize, the page objects and the page properties. Reading takes
    // nothing over unless the whole record was read; values the setters refuse are refused
    // (BadValue), the grid factor and the zoom are brought within their bounds as the setter
    // and zooming do.
    void Serialize(Archive& ar) override;
    ObjectType GetObjectType() const override;

    // Every page object, then the sheet's own primitives and reference point.
    void Offset(int dx, int dy) override;
    void Scale(float factor) override;
    void Rotate(int cx, int cy, float angle) override;
    // A sheet is never stretched or mirrored as a whole.
    void ScaleX(float factor) override;
    void ScaleY(float factor) override;
    void MirrorX() override;
    void MirrorY() override;

    // Sheet fields, clones of the page objects in order, the page properties, then the
    // collection part. ViewCentre is not copied.
    std::unique_ptr<CVoPaper> Clone() const;

    // The sheet takes ownership; the object is returned (null is not taken).
    CVoDataCollection* AddObject(std::unique_ptr<CVoDataCollection> pObject);
    // Directly after the last background drawing or building element; at the front without one.
    CVoDataCollection* InsertObjectAboveBackground(std::unique_ptr<CVoDataCollection> pObject);
    // Removes and deletes a page object; an object that is not on the sheet stays its owner's.
    bool RemoveObject(const CVoDataCollection* pObject);
    // Puts the new object where the old one stood in the drawing order and deletes the old one;
    // null, with the new object dropped, when the old one is not on the sheet.
    CVoDataCollection* ReplaceObject(const CVoDataCollection* pOld, std::unique_ptr<CVoDataCollection> pNew);
    const ObjectList& GetObjects() const noexcept { return m_arrObjects; }
    std::size_t GetObjectCount() const noexcept { return m_arrObjects.size(); }

    // Unions of the page objects' rectangles and then the sheet's own; the content leaves out
    // the title block and legends.
    CRect GetExtents() const;
    CRect GetFrameExtents() const;
    CRect GetContentExtents() const;

    int GetPageID() const noexcept { return m_nPageID; }
    CSize GetPageSize() const noexcept { return m_sizePage; }
    double GetZoom() const noexcept { return m_dZoom; }
    CPoint GetViewOrigin() const noexcept { return m_ptViewOrigin; }
    bool IsGridOn() const noexcept { return m_bGridOn; }
    CSize GetGridStep() const noexcept { return m_sizeGridStep; }
    int GetGridFactor() const noexcept { return m_nGridFactor; }
    CPoint GetGridOrigin() const noexcept { return m_ptGridOrigin; }
    int GetSnapSize() const noexcept { return m_nSnapSize; }
    // Where the document-page builders put a table while they build the page; not stored, and
    // reset to (0, 0) before a built page is kept or printed.
    CPoint GetSnapOffset() const noexcept { return m_ptSnapOffset; }
    void SetSnapOffset(CPoint point) noexcept { m_ptSnapOffset = point; }
    CPoint GetViewCentre() const noexcept { return m_ptViewCentre; }
    // Every page property, the page number's included.
    PropertyMap GetPageProperties() const;

    // Page properties by key (compared exactly); a missing key reads as the empty text.
    void SetProperty(const std::string& strKey, const std::string& strValue);
    std::string GetProperty(const std::string& strKey) const;
    // The page number, also stored as the property "PageID".
    void SetPageID(int nPageID);
    // The page takes the other's properties but its page number where they hold the same, and
    // the two hold them once: the pages of one panel differ in their number alone. The page
    // properties read the same afterwards; a later change of either reaches only that page.
    void SharePagePropertiesWith(const CVoPaper& other);
    // Stored as the property "NumberOfPagesID".
    void SetNumberOfPages(int nPages);

    // Sizes, steps and the snap radius must be above zero, the grid origin not below zero:
    // anything else is refused (false) and changes nothing.
    bool SetPageSize(int cx, int cy) noexcept;
    bool SetGridStep(int x, int y) noexcept;
    bool SetSnapSize(int nSize) noexcept;
    bool SetGridOrigin(int x, int y) noexcept;
    void SetGridOn(bool bOn) noexcept { m_bGridOn = bOn; }
    // A factor below 1 or above 100 becomes 1.
    void SetGridFactor(int nFactor) noexcept;
    // The zoom bounds of this page size (see kMinWindowExtent and kMaxWindowExtent).
    double GetMinZoom() const noexcept;
    double GetMaxZoom() const noexcept;

    // Isotropic, y up: the client's bottom-left corner shows ViewOrigin and the page fits the
    // view at zoom 1 in its limiting direction.
    void PrepareDC(CDeviceContext& dc, const CRect& client) const;
    // The client rectangle as a normalised page rectangle (top holds the smaller y).
    CRect ClientToPage(CDeviceContext& dc, const CRect& client) const;
    // The page point under a device point.
    CPoint DeviceToPage(CDeviceContext& dc, const CRect& client, CPoint device) const;

    void ZoomToPage(CDeviceContext& dc, const CRect& client);
    void ZoomIn(CDeviceContext& dc, const CRect& client);
    void ZoomOut(CDeviceContext& dc, const CRect& client);
    // Zooms and centres the view on the page point under the device point; out from the page
    // view nothing changes (false). Zooming out to 1 or less gives the page view.
    bool ZoomAtPoint(CDeviceContext& dc, const CRect& client, CPoint device, bool bZoomIn);
    // Fits the page rectangle (normalised) into the view, centred. A degenerate rectangle does
    // nothing; one too large for a whole-number zoom keeps the zoom and is only centred.
    void ZoomToRect(CDeviceContext& dc, const CRect& client, const CRect& rect);
    // Scrolls the page point under the device point to the centre; false in the page view.
    bool CenterOnPoint(CDeviceContext& dc, const CRect& client, CPoint device);
    // Puts back a view saved from GetZoom and GetViewOrigin; the zoom within its bounds.
    void SetView(double dZoom, CPoint ptOrigin) noexcept;

    // Draws the grid seen in the visible page rectangle; nothing when it is off or too dense.
    void DrawGrid(CDeviceContext& dc, const CRect& visible) const;
    // Draws the whole page into the target rectangle: the view's client rectangle, or a
    // printer's printable area, where the page is printed whole unless zoomed in and the view
    // is left as it was. With bDim background drawings and building elements are greyed.
    void DrawPage(CDeviceContext& dc, const CRect& target, bool bDim, bool bFit);

    // The symbol instance to select under the point: the highest Index, then the nearest
    // reference point. Naming the instance selected now continues with the instances behind
    // it, so clicking again cycles through a stack and ends with -1.
    int FindComponentAt(CDeviceContext& dc, const CRect& client, CPoint device, int nCurrentID,
                        bool bExcludeBackground) const;
    // The Index of the first cross-reference mark under the point, -1 when none.
    int FindCrossReferenceAt(CDeviceContext& dc, const CRect& client, CPoint device) const;
    // The topmost of the sheet's own primitives under the point.
    CVoData* HitTestPageData(CDeviceContext& dc, const CRect& client, CPoint device) const;
    // The reference point of the nearest tag text within the snap radius, else the page point.
    // The out values are written only when a tag text is found.
    CPoint FindTagTextAt(CDeviceContext& dc, const CRect& client, CPoint device, int& nComponentID, bool& bFound) const;
    // The first room whose outline contains the page point; the ID is written only then.
    bool FindRoomAt(int x, int y, int& nComponentID) const;
    CVoDataLine* FindBackgroundLineAt(CDeviceContext& dc, const CRect& client, CPoint device) const;
    void CollectBackgroundLinesAt(int x, int y, std::vector<CVoDataLine*>& lines) const;
    // The symbol instances whose bounding rectangle meets the rectangle, in drawing order.
    void CollectObjectsInRect(const CRect& rect, std::vector<CVoDataCollection*>& objects) const;
    // Those of them drawn as channels (KIND_CHANNEL), found without a walk over the page.
    void CollectChannelsInRect(const CRect& rect, std::vector<CVoDataCollection*>& channels) const;
    CVoDataCollection* FindSymbolInstance(int nComponentID) const;
    void GetComponentIDs(std::vector<int>& ids) const;

    // The nearest point of the grid; a remainder of half a step or more rounds away from the
    // origin, and an axis of step 0 is left as it is.
    static CPoint SnapToGrid(int ox, int oy, int sx, int sy, int px, int py) noexcept;
    // The nearest vertex within the snap radius, else the page point; the flag is only set.
    CPoint SnapToObjects(CDeviceContext& dc, const CRect& client, CPoint device, bool& bSnapped) const;
    // As SnapToObjects over the symbols only; the ID of the last improving one is written.
    CPoint SnapToSymbols(CDeviceContext& dc, const CRect& client, CPoint device, int& nComponentID) const;

    using CVoDataCollection::WriteXml;
    // Writes the page as a neutral drawing: one nested collection per page object, with the pen
    // width and layer of its kind. The sheet itself is not changed. Throws XmlException.
    void WriteXml(const std::filesystem::path& path, bool bDim) const;

    // The page's own property rows (PaperProperties.cpp); FillPropertyList of
    // model/PaperProperties.h adds the viewpoint's and the categories' rows to them.
    // Empties the list and fills it with the page's general and grid groups; the general group
    // ends with the viewpoint choice. The rows point at the sheet.
    void FillPageRows(CVoPropertyList& list, const std::string& strViewpointName, const CStringArray& viewpointNames);
    // Applies an edited page row; false for any other key, a malformed text or a size, step,
    // snap radius or origin that the setters refuse (nothing is changed then).
    bool OnPropertyChanged(const CVoBaseProp& prop);

private:
    // Saturated to 32 bits; a zero or missing quotient leaves a unit.
    CSize WindowExtent() const noexcept;
    double ClampZoom(double dZoom) const noexcept;
    // Multiplies the zoom by the factor, within its limits, keeping the view's centre.
    void ZoomByFactor(CDeviceContext& dc, const CRect& client, double dFactor);
    void DrawScale(CDeviceContext& dc, const CRect& target) const;
    void DrawOriginMark(CDeviceContext& dc) const;

    // The map's copy of its own first where another page holds the map too.
    void SetPropertyInMap(const std::string& strKey, const std::string& strValue);
    // The page number's property, put into the map: the number is about to change apart from it.
    void KeepPageIDProperty();
    // The object index learns of an object put on the sheet (at the end of the array or not), or
    // is dropped to be made anew when the object shares its ID with one already there (which of
    // them comes first is the array's order) or is a channel put before others.
    void IndexObject(CVoDataCollection& object, bool bAtEnd);
    void IndexObjects() const;
    bool IsIndexCurrent() const noexcept;
    struct ObjectIndex;
    // The index, made anew where it is out of date; null for a page that is looked through.
    const ObjectIndex* CurrentIndex() const;

    // The fields go from the widest to the narrowest, so that a panel's thousands of pages
    // carry no padding.
    ObjectList m_arrObjects;
    // The page properties, changed in place only while no other page holds them; null for none.
    // With m_bNumberedPageID the property "PageID" is not in the map but is the page number, so
    // that numbered pages can hold one map.
    std::shared_ptr<PropertyMap> m_pProperties;
    // Below this many objects a page is looked through rather than indexed.
    static constexpr std::size_t kIndexedFrom = 64;
    // The object index, made when first asked for and kept apart, so that a page never asked
    // carries one word for it.
    mutable std::unique_ptr<ObjectIndex> m_pIndex;
    double m_dZoom = kPageViewZoom;
    int m_nPageID = 0;
    CSize m_sizePage{297 * UnitsPerMm, 210 * UnitsPerMm};
    CPoint m_ptViewOrigin;
    CSize m_sizeGridStep{UnitsPerMm, UnitsPerMm};
    int m_nGridFactor = 10;
    CPoint m_ptGridOrigin;
    int m_nSnapSize = UnitsPerMm;
    CPoint m_ptSnapOffset;
    CPoint m_ptViewCentre;
    bool m_bGridOn = false;
    bool m_bNumberedPageID = false;
    mutable bool m_bIndexed = false;
};
