#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/DataAttributes.h"
#include "drawing/Geometry.h"

// Alignment codes of a text: where the reference point lies on the text.
enum TextHorizontalAlign : int {
    HALIGN_LEFT = 0,
    HALIGN_CENTER = 1,
    HALIGN_RIGHT = 2,
};
enum TextVerticalAlign : int {
    VALIGN_BOTTOM = 0,
    VALIGN_MIDDLE = 1,
    VALIGN_TOP = 2,
};

// One line of text at a reference point. Besides the text shown (the value) it keeps a formula
// with placeholders in square brackets ("[Key]", "[Key*factor]") that ResolveFormula fills from
// property maps, so that symbols, title blocks and tags show the properties of their object.
//
// The colour is the primitive's pen colour and the nominal character width its pen width.
// Angles are in degrees; drawing turns the text by the angle through the font's escapement,
// which on a y-up page turns clockwise, so Rotate subtracts the rotation to keep a text
// parallel to the geometry that turns with it.
class ResolvedTextCache;

// A value of one page alone, resolved when it is first read: its formula with copies of the maps
// it resolves against as they were when the page resolved, so that it reads as it would have
// then. A title block's long text that shows the page number would otherwise be held once for
// each page, whether or not that page is ever drawn.
struct DeferredTextValue {
    std::shared_ptr<const std::string> formula;
    bool bFunctionLocation = false;
    // The maps before the page's own, shared by the pages of one cache.
    std::shared_ptr<const std::vector<PropertyMap>> before;
    std::shared_ptr<const PropertyMap> own;

    std::string Resolve() const;
};

// A value as a cache gives it: the value itself, or the way to it when deferred is set.
struct ResolvedText {
    std::shared_ptr<const std::string> value;
    std::shared_ptr<const DeferredTextValue> deferred;
};

class CVoDataText final : public CVoCodedData {
    DECLARE_SERIAL_CLASS(CVoDataText)

    CVoDataText() = default;
    ~CVoDataText() override = default;

    // The default text with this value, reference and alignment; width = height, angle 0.
    static std::unique_ptr<CVoDataText> CreateText(const std::string& strValue, int x, int y, int nHeight,
                                                   TextHorizontalAlign nHorizontal, TextVerticalAlign nVertical);

    // A clone copies every field, the layer included; the bounding rectangle is a 2 x 2 square
    // around the reference point, whatever the text's extent.
    DECLARE_DATA_SHAPE()

    void SetPenColor(COLORREF color) override;
    COLORREF GetPenColor() const override;
    void SetFormula(const std::string& strFormula) override;
    void SetPenWidth(int nWidth) override;
    int GetPenWidth() const override;
    void FillPropertyList(CVoPropertyList& list) override;
    // The base keys, and "Color" for the text's colour.
    bool SetColorProperty(const CVoColorProp& prop) override;
    // An empty formula leaves the value as it is.
    void ResolveFormula(PropertyMapStack maps, bool bFunctionLocation) override;
    // As ResolveFormula, taking the value from the cache where another text had it already.
    void ResolveFormula(PropertyMapStack maps, bool bFunctionLocation, ResolvedTextCache& cache);
    // The value a cache gave, held as the cache holds it.
    void SetResolvedValue(std::shared_ptr<const std::string> pValue) noexcept
    {
        m_pValue = std::move(pValue);
        m_pDeferred.reset();
    }
    void SetResolvedValue(ResolvedText value) noexcept
    {
        m_pValue = std::move(value.value);
        m_pDeferred = std::move(value.deferred);
    }
    // Whether the text already shows that resolved value (null: the empty text); it then holds
    // the cache's copy, which changes nothing it shows, also while it is shared. Pages that share
    // a long value are then told apart by the pointer alone, not by reading the value each time.
    bool HoldIfShown(const std::shared_ptr<const std::string>& pValue) noexcept;
    // As above; a deferred value is the one shown only when the text holds that same one, so
    // that telling pages apart resolves none of them.
    bool HoldIfShown(const ResolvedText& value) noexcept;

    // The rectangle the value covers when drawn on the device, in page units, normalised; for a
    // turned text the rectangle around the turned one. The bounding rectangle for an empty value.
    CRect GetTextBox(CDeviceContext& dc) const;

    // The formula, unresolved, becomes the value, also when it is empty.
    virtual void SetValueFromFormula();

    void SetValue(const std::string& strValue);
    const std::string& GetValue() const noexcept;
    const std::string& GetFormula() const noexcept;
    // The formula as the text holds it; null for none.
    const std::shared_ptr<const std::string>& FormulaHeld() const noexcept { return m_pFormula; }
    // Empty means the default face.
    void SetFont(const std::string& strFont) { m_strFont = strFont; }
    const std::string& GetFont() const noexcept { return m_strFont; }

    void SetReference(CPoint reference) noexcept { m_ptReference = reference; }
    CPoint GetReference() const noexcept { return m_ptReference; }
    void SetHeight(int nHeight) noexcept { m_nHeight = nHeight; }
    int GetHeight() const noexcept { return m_nHeight; }
    void SetAngle(float fAngle) noexcept { m_fAngle = fAngle; }
    float GetAngle() const noexcept { return m_fAngle; }
    void SetHorizontal(TextHorizontalAlign nHorizontal) noexcept { m_nHorizontal = nHorizontal; }
    TextHorizontalAlign GetHorizontal() const noexcept { return static_cast<TextHorizontalAlign>(m_nHorizontal); }
    void SetVertical(TextVerticalAlign nVertical) noexcept { m_nVertical = nVertical; }
    TextVerticalAlign GetVertical() const noexcept { return static_cast<TextVerticalAlign>(m_nVertical); }
    void SetItalic(bool bItalic) noexcept { m_bItalic = bItalic; }
    bool IsItalic() const noexcept { return m_bItalic; }
    void SetBold(bool bBold) noexcept { m_bBold = bBold; }
    bool IsBold() const noexcept { return m_bBold; }
    void SetStrikeout(bool bStrikeout) noexcept { m_bStrikeout = bStrikeout; }
    bool IsStrikeout() const noexcept { return m_bStrikeout; }
    void SetUnderline(bool bUnderline) noexcept { m_bUnderline = bUnderline; }
    bool IsUnderline() const noexcept { return m_bUnderline; }
    // Transparent leaves the background untouched; otherwise it is filled behind the characters.
    void SetTransparent(bool bTransparent) noexcept { m_bTransparent = bTransparent; }
    bool IsTransparent() const noexcept { return m_bTransparent; }

protected:
    CVoDataText(const CVoDataText&) = default;
    CVoDataText& operator=(const CVoDataText&) = default;

private:
    CFont DrawingFont(const CDeviceContext& dc) const;
    CPoint DrawingAnchor() const;

    CPoint m_ptReference;
    COLORREF m_crColor = 0;
    int m_nHeight = 3 * UnitsPerMm;
    int m_nWidth = UnitsPerMm;
    float m_fAngle = 0.0f;
    int m_nHorizontal = HALIGN_LEFT;
    int m_nVertical = VALIGN_BOTTOM;
    // Shared, never changed in place: the texts of many pages that show one value hold it once.
    // Filled from m_pDeferred when first read.
    mutable std::shared_ptr<const std::string> m_pValue;
    mutable std::shared_ptr<const DeferredTextValue> m_pDeferred;
    // Shared as the value is: the copies of a text, one on each page, hold its formula once.
    std::shared_ptr<const std::string> m_pFormula;
    std::string m_strFont;
    bool m_bItalic = false;
    bool m_bBold = false;
    bool m_bStrikeout = false;
    bool m_bUnderline = false;
    bool m_bTransparent = true;
};

// The primitive as a text, or null: the kind's own word, as the class has no heirs, in place of
// a dynamic_cast, which a page's texts would pay for every member of every symbol.
inline CVoDataText* AsText(CVoData* data) noexcept
{
    return data != nullptr && data->GetObjectType() == OBJECT_TEXT ? static_cast<CVoDataText*>(data) : nullptr;
}

// Fills the placeholders of the text from the maps (the first map holding a key wins). With
// bFunctionLocation a text that is exactly "[DeviceName]" shows function and location before
// the name. A placeholder that no map resolves cuts the text before it, except placeholders of
// the optional keys (CableCode, MountingMode, Placement, Function, Location), which are just
// removed. Values may bring placeholders of their own, which later passes resolve, however many
// there are. Values that refer to themselves or to each other end: when the text comes back to a
// form it had (a pass that changes nothing included), that form is the result; when a pass grows
// it past kMaxResolvedTextLength, the grown text is.
// The keys looked up on the way are added to pConsulted, when given.
std::string ResolvePlaceholders(std::string_view text, PropertyMapStack maps, bool bFunctionLocation,
                                std::set<std::string>* pConsulted = nullptr);
// Far beyond any one-line text, and small enough that a text growing by a character a pass
// reaches it quickly: each pass reads the whole text.
inline constexpr std::size_t kMaxResolvedTextLength = 8 * 1024;

// The values of the texts of pages resolved one after another against the same maps, each
// page's own map last: a formula whose placeholders the page's own map does not reach resolves
// the same on every page, so it is resolved once and the pages share the value. A title block
// shows the project's properties on every page; without this, each page would copy each of them
// and resolve it again. Valid while the maps before the page's own stay as they are.
class ResolvedTextCache {
public:
    std::shared_ptr<const std::string> Resolve(const std::string& strFormula, PropertyMapStack maps,
                                               bool bFunctionLocation);
    // As Resolve, but a long value that took the page's own map in, once a page before showed
    // that the formula's value does, is left deferred: it is resolved when the text is read. The
    // page's own map is the one BeginPage last named, at the end of the maps.
    ResolvedText ResolveForPage(const std::shared_ptr<const std::string>& pFormula, PropertyMapStack maps,
                                bool bFunctionLocation);
    // The own map of the page whose texts resolve next, which stays as it is until the next
    // call; null once the page is done.
    void BeginPage(const PropertyMap* pOwn);

private:
    // The length from which a page's own value is deferred: far more than what the deferral holds.
    static constexpr std::size_t kDeferredLength = 256;

    struct Entry {
        std::set<std::string> consulted;
        std::shared_ptr<const std::string> value;
    };
    std::map<std::pair<std::string, bool>, Entry> m_entries;
    // The formulas whose long values took a page's own map in.
    std::set<std::pair<std::string, bool>> m_pageOwn;
    const PropertyMap* m_pOwn = nullptr;
    std::shared_ptr<const PropertyMap> m_pOwnCopy;
    std::vector<const PropertyMap*> m_before;
    std::shared_ptr<const std::vector<PropertyMap>> m_pBeforeCopy;
};

// A plain upright italic string with an opaque background, aligned as a text's codes say.
void DrawTextString(CDeviceContext& dc, std::string_view text, int x, int y, int nHeight, COLORREF color,
                    TextHorizontalAlign nHorizontal, TextVerticalAlign nVertical, const std::string& strFont);
