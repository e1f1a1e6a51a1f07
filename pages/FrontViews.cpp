// CVoPanel members: device front views in cabinet drawings.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Formatting.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "pages/PageSwitches.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// Builds the front view of one device, cabinet part or front plate as a collection of drawing
// primitives and keeps copies in the shared SymbolMap. DrawDeviceFrontView tries a cached view
// first, then a symbol named by the part's image, and otherwise draws the body from the part's
// sizes, with openings cut out or a device face added by DrawDeviceFace. Coordinates have their
// origin at the lower-left corner of the body and y grows upwards, while the stored vertical
// offsets run down from the top edge. Offline mode bypasses both cache and symbols, and the
// front-plate branch switches it on briefly to get a plainly drawn plate.
constexpr int kMm = UnitsPerMm;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLight = RGB(245, 245, 245);
constexpr COLORREF kLineGrey = RGB(196, 196, 196);
constexpr COLORREF kHandleGrey = RGB(210, 210, 210);
constexpr COLORREF kTerminalGrey = RGB(160, 160, 160);

// A pole count comes from the catalog or a file; no device has more than a few dozen, and each
// pole is a handful of primitives, so a damaged count must not make millions of them.
constexpr int kMaxFrontViewPoles = 48;

// Views and symbols share SymbolMap. Symbol names are lowercased before the lookup, so the capital
// letter here keeps that lookup from hitting a cached view.
const std::string kCachePrefix = "Zoduv";

// The lower-left and upper-right corners of a rectangle in y-up view coordinates.
struct Box {
    int left = 0;
    int lower = 0;
    int right = 0;
    int upper = 0;

    // A default Box counts as empty, and so does one with its edges swapped. DrawDeviceFrontView
    // relies on this to say that a part has no label area.
    bool IsEmpty() const noexcept { return right <= left || upper <= lower; }
};

std::unique_ptr<CVoDataPolygon> Rectangle(const Box& box, bool bFilled, COLORREF pen, COLORREF brush, int nPenWidth)
{
    // Box lists lower before upper, but the upper edge is passed first here, so the arguments
    // can't simply follow the field order.
    return CVoDataPolygon::CreateRectangle(box.left, box.upper, box.right, box.lower, bFilled, pen, brush, nPenWidth);
}

std::unique_ptr<CVoDataLine> Line(int x1, int y1, int x2, int y2, COLORREF color, int nWidth)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    line->SetPenColor(color);
    line->SetPenWidth(nWidth);
    return line;
}

std::unique_ptr<CVoDataEllipse> Circle(int x, int y, int radius, COLORREF pen, int nPenWidth)
{
    auto circle = std::make_unique<CVoDataEllipse>();
    circle->m_ptReference = CPoint(x, y);
    circle->m_nRadiusX = radius;
    circle->m_nRadiusY = radius;
    // The white fill hides what was added before the circle, so the order of adding matters.
    circle->SetFilled(true);
    circle->SetBrushColor(kWhite);
    circle->SetPenColor(pen);
    circle->SetPenWidth(nPenWidth);
    return circle;
}

COLORREF FillColor(DeviceType type, bool bWhitePlate)
{
    switch (type) {
    case DEVTYPE_CABINET:
    case DEVTYPE_CABLE_DUCT_INTERNAL:
    case DEVTYPE_CABLE_DUCT_EXTERNAL:
        return kLight;
    case DEVTYPE_FRONT_PLATE:
        return bWhitePlate ? kWhite : kLight;
    case DEVTYPE_PUSH_BUTTON_IN_DOOR:
    case DEVTYPE_LAMP_IN_DOOR:
        return RGB(196, 212, 196);
    case DEVTYPE_DOOR:
        return RGB(200, 200, 210);
    case DEVTYPE_BUSBAR:
        return RGB(230, 230, 180);
    default:
        return RGB(240, 240, 240);
    }
}

COLORREF StripeColor(const std::string& strManufacturer)
{
    // Names match regardless of case, and a manufacturer not listed here gets the neutral grey at
    // the end.
    if (EqualsNoCase(strManufacturer, "Corvel") || EqualsNoCase(strManufacturer, "Sandor"))
        return RGB(255, 128, 32);
    if (EqualsNoCase(strManufacturer, "Mirelli"))
        return RGB(64, 128, 64);
    if (EqualsNoCase(strManufacturer, "KV"))
        return RGB(33, 68, 130);
    if (EqualsNoCase(strManufacturer, "Ostra"))
        return RGB(239, 24, 24);
    return RGB(128, 128, 128);
}

bool HasHandles(DeviceType type)
{
    return type == DEVTYPE_CIRCUIT_BREAKER || type == DEVTYPE_DISCONNECTOR || type == DEVTYPE_SWITCH_DISCONNECTOR ||
           type == DEVTYPE_FUSE_SWITCH || type == DEVTYPE_AUXILIARY_CONTACT;
}

int LengthProperty(const CVoAssembly& assembly, const std::string& strKey)
{
    // Starts at 0, so a text from which ParseLengthMm stores nothing counts as a zero length.
    int length = 0;
    ParseLengthMm(assembly.GetProperty(strKey), length);
    return length;
}

// The sizes of a view: the assembly's when one is given, else the record's.
struct PartSizes {
    int width = 0;
    int height = 0;
    // The inner rectangle is the label area of a device, but the opening of a cabinet, duct or
    // front plate.
    int innerWidth = 0;
    int innerHeight = 0;
    int innerOffsetX = 0;
    // Measured down from the top edge: to the middle of a device's label or a plate's opening, but
    // to the upper edge of a cabinet's opening.
    int innerOffsetY = 0;
    std::string image;
};

template <class Source>
PartSizes ReadSizes(const Source& source)
{
    // The values fill PartSizes by position, so this order must follow its fields; two swapped
    // integers would still compile. Lowercasing the image here lets the later search for ".dwg"
    // and the symbol lookup ignore case.
    return {source.GetWidth(),        source.GetHeight(),       source.GetInnerWidth(),      source.GetInnerHeight(),
            source.GetInnerOffsetX(), source.GetInnerOffsetY(), MakeLower(source.GetImage())};
}

// A view depends on the part, on the assembly whose sizes it takes, and (ducts) on the door and
// front-plate switches; the plain key of the part number is kept as well, so that rebuilding an
// assembly's symbols, which removes that key, also ends the views cached under the others.
std::string VariantKey(const std::string& strKey, const CVoAssembly* pAssembly, const PageSwitches& switches)
{
    // For key K, an assembly with ID 12, doors off and front plates on, this gives "K|12|01";
    // without an assembly and with both switches off it gives "K|-|00".
    return strKey + "|" + (pAssembly != nullptr ? FormatLong(pAssembly->GetID()) : std::string("-")) + "|" +
           (switches.doors ? "1" : "0") + (switches.frontPlates ? "1" : "0");
}

// The views under the variant keys of a part whose plain key is gone are left from before its
// symbols were rebuilt.
void DropStaleVariants(const std::string& strKey)
{
    // The closing bar keeps part A1 from matching the entries of A10. The map is sorted, so all
    // variants of one part lie together and the loop can stop at the first key without the prefix.
    const std::string prefix = strKey + "|";
    auto it = SymbolMap.lower_bound(prefix);
    while (it != SymbolMap.end() && it->first.starts_with(prefix))
        it = SymbolMap.erase(it);
}

void StoreInCache(const std::string& strKey, const std::string& strVariant, const CVoDataCollection& view)
{
    // Each entry gets its own clone, so the caller may go on changing its view. The plain entry is
    // overwritten by whichever variant was stored last; the lookup tests just its presence and
    // returns the variant's entry.
    SymbolMap[strKey] = view.Clone();
    SymbolMap[strVariant] = view.Clone();
}

// Poles, stripe, terminals, handles and buttons of a device's face (the label area).
void DrawDeviceFace(CVoDataCollection& view, const CVoEquipment& record, const PartSizes& sizes, const Box& label)
{
    const DeviceType type = record.GetDeviceType();
    const bool auxiliary = type == DEVTYPE_AUXILIARY_CONTACT;
    // An auxiliary contact is drawn as one pole whatever its record says. A count of zero or less
    // ends the method before anything is added, even the label's outline.
    const int poles = std::min(auxiliary ? 1 : record.GetPoleCount(), kMaxFrontViewPoles);
    if (poles <= 0)
        return;
    const int W = sizes.width;
    const int H = sizes.height;
    // Poles divide the body's width, not the label's. A 54 mm body with 3 poles has a pitch of 18
    // mm and terminal centres at 9, 27 and 45 mm from the left edge.
    const int pitch = W / poles;
    const int half = pitch / 2;

    // A door device has no face: only its terminals are drawn.
    const bool face = !label.IsEmpty();
    const COLORREF stripe = StripeColor(record.GetManufacturer());
    // The band fills the top 4 mm of the label, drawn in by 50 units on every side. Its middle
    // lies 2 mm below the label's upper edge, which is the height given to the manufacturer's
    // text.
    const Box band{label.left + 50, label.upper - 4 * kMm + 50, label.right - 50, label.upper - 50};
    if (face)
        view.AddData(Rectangle(band, true, stripe, stripe, 0));
    if (face && !auxiliary) {
        auto maker = CVoDataText::CreateText(record.GetManufacturer(), label.left + kMm, label.upper - 2 * kMm, 2500,
                                             HALIGN_LEFT, VALIGN_MIDDLE);
        maker->SetPenWidth(2 * kMm);
        maker->SetPenColor(RGB(250, 250, 250));
        maker->SetBold(true);
        view.AddData(std::move(maker));
    }

    CStringArray numbers;
    const std::string connections = record.GetProperty("ConnectionNumbers");
    if (!connections.empty())
        SplitString(numbers, connections, ';');
    // Runs on across the poles, upper terminal first: "1;2;3;4" puts 1 above and 2 below on the
    // first pole, then 3 and 4 on the second. Once the list is used up, the remaining terminals
    // are drawn without a number, and surplus numbers are ignored.
    std::size_t next = 0;
    // A residual current device gets one button after the loop in place of a handle per pole.
    const bool handles = face && HasHandles(type) && !record.IsResidualCurrentDevice();
    for (int k = 0; k < poles; ++k) {
        const int x = half + k * pitch;
        view.AddData(Circle(x, H - 10 * kMm, 3 * kMm, kTerminalGrey, 200));
        view.AddData(Circle(x, 10 * kMm, 3 * kMm, kTerminalGrey, 200));
        for (const int y : {H - 14 * kMm, 14 * kMm}) {
            if (next >= numbers.size())
                break;
            auto number =
                CVoDataText::CreateText(numbers[next++], x - 4 * kMm, y, 4 * kMm, HALIGN_CENTER, VALIGN_MIDDLE);
            number->SetPenColor(kTerminalGrey);
            view.AddData(std::move(number));
        }
        if (handles) {
            // The line stands on the border between this pole and the next, so the last pole has
            // none.
            if (type == DEVTYPE_FUSE_SWITCH && k + 1 < poles)
                view.AddData(Line(x + half, label.lower, x + half, label.upper, kLineGrey, 1));
            // The handle is one and a half times half wide and centred on the pole: with half at 8
            // mm it runs from x - 6 mm to x + 6 mm, which leaves a gap to the neighbouring handle.
            const int quarter = half / 4;
            const Box handle{x - 3 * quarter, label.lower + 3 * kMm, x - 3 * quarter + half + half / 2,
                             label.lower + 21 * kMm};
            view.AddData(Rectangle(handle, true, kBlack, kHandleGrey, 10));
        } else if (face && type == DEVTYPE_FUSE_CARTRIDGE) {
            // The radius is about five sixths of half, for example 5 mm when half is 6 mm, so
            // circles of neighbouring poles don't touch.
            auto fuse = Circle(x, H / 2 - 2500, half / 3 + half / 2, kBlack, 100);
            view.AddData(std::move(fuse));
        }
    }

    if (!face)
        return;
    if (record.IsResidualCurrentDevice()) {
        const int y = label.upper - 15 * kMm;
        view.AddData(Line(label.left, y, label.right, y, kLineGrey, 1));
        const int labelWidth = label.right - label.left;
        // From 21 mm label width on, the button is 15 mm wide and starts 3 mm in, which leaves at
        // least 3 mm on the right. A narrower label gets a button that keeps 1 mm clear on both
        // sides.
        const Box button = labelWidth < 21 * kMm ? Box{label.left + kMm, label.lower + 3 * kMm,
                                                       label.left + kMm + labelWidth - 2 * kMm, label.lower + 21 * kMm}
                                                 : Box{label.left + 3 * kMm, label.lower + 3 * kMm,
                                                       label.left + 18 * kMm, label.lower + 21 * kMm};
        view.AddData(Rectangle(button, true, kBlack, kHandleGrey, 10));
    }
    if (type == DEVTYPE_SWITCH || type == DEVTYPE_CONTACTOR || type == DEVTYPE_CONTACTOR_NC) {
        const Box coil{label.left + 3 * kMm, label.lower + 3 * kMm, label.right - 3 * kMm, label.upper - 9500};
        view.AddData(Rectangle(coil, false, kLineGrey, kLineGrey, 10));
    }
    // Added last so that the outline lies over the edges of the band and the other parts of the
    // face.
    view.AddData(Rectangle(label, false, kBlack, kBlack, 10));
}

}  // namespace

// The caller owns the result, which is separate from the cached copies. Null means that no record
// was found for the part number. Without an assembly the sizes come from the record, and no
// front-plate openings are cut.
std::unique_ptr<CVoDataCollection> CVoPanel::DrawDeviceFrontView(const CVoAssembly* pAssembly,
                                                                 const std::string& strPartnumber,
                                                                 const PageSwitches& switches) const
{
    // Read once, before the front-plate branch changes the global mode, so that branch can restore
    // this value.
    const bool offline = GetOfflineMode();
    const std::string key = kCachePrefix + "-" + strPartnumber;
    const std::string variant = VariantKey(key, pAssembly, switches);
    if (!offline) {
        // The plain key acts as the sign that the cached variants are still valid. A variant that
        // isn't found, or whose entry is null, is drawn anew.
        if (!SymbolMap.contains(key))
            DropStaleVariants(key);
        else if (const auto cached = SymbolMap.find(variant); cached != SymbolMap.end() && cached->second)
            return cached->second->Clone();
    }

    const CVoEquipment* record = FindPartRecord(strPartnumber);
    if (record == nullptr) {
        // A counter of zero or more means that misses are being counted, so no message appears; a
        // negative one makes each miss show the message at once.
        if (m_nMissingPartnumbers >= 0)
            ++m_nMissingPartnumbers;
        else
            MessageBox(LoadResString(IDS_ERR_PART_RECORDS_MISSING));
        return nullptr;
    }
    const PartSizes sizes = pAssembly != nullptr ? ReadSizes(*pAssembly) : ReadSizes(*record);
    const int W = sizes.width;
    const int H = sizes.height;
    const DeviceType type = record->GetDeviceType();
    const bool cabinetPart = IsCabinetPartType(type);

    std::vector<Box> openings;
    if (pAssembly != nullptr && pAssembly->GetDeviceType() == DEVTYPE_FRONT_PLATE) {
        // The clamp turns a negative count into no openings and bounds the number of property
        // lookups.
        const int count = std::clamp(pAssembly->GetNumberOfCutOuts(), 0, MaxFrontPlateOpenings);
        for (int i = 0; i < count; ++i) {
            const int left = LengthProperty(*pAssembly, OpeningKey(Key::InnerOffsetX, static_cast<std::size_t>(i)));
            const int middle =
                H - LengthProperty(*pAssembly, OpeningKey(Key::InnerOffsetY, static_cast<std::size_t>(i)));
            const int halfHeight = sizes.innerHeight / 2;
            // Adding the full height to the lower edge keeps odd heights exact: a middle of 140
            // and a height of 45 units give 118 to 163, still 45 high.
            openings.push_back(
                {left, middle - halfHeight, left + sizes.innerWidth, middle - halfHeight + sizes.innerHeight});
        }
    }
    if (type == DEVTYPE_CABINET) {
        // With a height of 300, an offset of 40 and an inner height of 200, the opening runs from
        // 60 to 260, so its top is 40 below the body's upper edge.
        const int lower = H - sizes.innerOffsetY - sizes.innerHeight;
        openings.push_back(
            {sizes.innerOffsetX, lower, sizes.innerOffsetX + sizes.innerWidth, lower + sizes.innerHeight});
    } else if ((type == DEVTYPE_CABLE_DUCT_INTERNAL || type == DEVTYPE_CABLE_DUCT_EXTERNAL) && !switches.doors &&
               !switches.frontPlates) {
        // The duct's opening is centred and the stored offsets aren't used. With doors or front
        // plates switched on, this branch is skipped and the duct becomes a plain filled
        // rectangle.
        const int left = (W - sizes.innerWidth) / 2;
        const int lower = (H - sizes.innerHeight) / 2;
        openings.push_back({left, lower, left + sizes.innerWidth, lower + sizes.innerHeight});
    }

    const COLORREF fill = FillColor(type, !offline && !sizes.image.empty());
    const bool outline = type == DEVTYPE_RAIL || !cabinetPart;
    // Stays empty for cabinet parts and door devices, which stops the label rectangle and the face
    // from being drawn.
    Box label;
    if (!cabinetPart && !IsDoorDeviceType(type)) {
        const int middle = H - sizes.innerOffsetY;
        const int lower = middle - sizes.innerHeight / 2;
        label = {sizes.innerOffsetX, lower, sizes.innerOffsetX + sizes.innerWidth, lower + sizes.innerHeight};
    }

    auto view = std::make_unique<CVoDataCollection>();
    if (const std::size_t at = sizes.image.find(".dwg"); !offline && at != std::string::npos) {
        std::string name = sizes.image;
        name.erase(at, 4);
        // If no symbol is held under the image's name, control falls through to the drawn view
        // below.
        if (const auto symbol = SymbolMap.find(name); symbol != SymbolMap.end() && symbol->second) {
            if (type == DEVTYPE_FRONT_PLATE && pAssembly != nullptr) {
                // Offline mode makes the nested call skip the cache and this symbol branch, so it
                // draws the plate with its openings and can't recurse again. The mode must be
                // restored right after, because it is global. If the nested call returns null, the
                // symbol goes into the empty view instead.
                OfflineMode = true;
                auto plate = DrawDeviceFrontView(pAssembly, pAssembly->GetMainPartnumber(), switches);
                OfflineMode = offline;
                if (plate) {
                    plate->SetColor(kWhite);
                    view = std::move(plate);
                }
                for (const auto& data : symbol->second->GetData())
                    view->AddData(data->Clone());
            } else {
                view = symbol->second->Clone();
            }
            view->SetPenWidth(50);
            if (outline) {
                const CRect bounds = view->GetBoundingRect();
                // Put at the head so that it lies behind the symbol as a white background; added
                // at the end it would cover the symbol.
                view->AddDataHead(CVoDataPolygon::CreateRectangle(bounds.left, bounds.top, bounds.right, bounds.bottom,
                                                                  true, kWhite, kWhite, 10));
            }
            view->SetReferencePoint(CPoint(W / 2, H / 2));
            StoreInCache(key, variant, *view);
            return view;
        }
    }

    const Box whole{0, 0, W, H};
    if (!openings.empty()) {
        // The gap filling below pairs each opening with the one before it, so it needs this order:
        // columns from left to right and, within a column, from top to bottom.
        std::stable_sort(openings.begin(), openings.end(), [](const Box& a, const Box& b) {
            return a.left < b.left || (a.left == b.left && a.upper > b.upper);
        });
        Box bounds = openings.front();
        for (const Box& opening : openings) {
            bounds.left = std::min(bounds.left, opening.left);
            bounds.lower = std::min(bounds.lower, opening.lower);
            bounds.right = std::max(bounds.right, opening.right);
            bounds.upper = std::max(bounds.upper, opening.upper);
        }
        // Four strips fill the body around the common bounds of all openings. The openings
        // themselves get no fill, so what lies behind the view can show through. Pen and brush
        // share one colour, which hides the seams where strips overlap.
        for (const Box& frame : {Box{0, 0, bounds.left, H}, Box{0, bounds.upper, W, H}, Box{bounds.right, 0, W, H},
                                 Box{0, 0, W, bounds.lower}})
            view->AddData(Rectangle(frame, true, fill, fill, 100));
        for (std::size_t i = 1; i < openings.size(); ++i) {
            const Box& before = openings[i - 1];
            const Box& after = openings[i];
            // Covers the gap between two neighbours. Side by side at 10 to 50 and 70 to 110, it
            // spans 50 to 70 across their height; stacked with the upper one starting at 100 and
            // the lower one ending at 65, it spans 65 to 100 across their width.
            view->AddData(Rectangle({std::min(before.right, after.left), std::min(before.lower, after.upper),
                                     std::max(before.right, after.left), std::max(before.lower, after.upper)},
                                    true, fill, fill, 100));
        }
        // Outlined after all the fills, which would otherwise paint over the edges.
        for (const Box& opening : openings)
            view->AddData(Rectangle(opening, false, kBlack, kBlack, 200));
    } else {
        view->AddData(Rectangle(whole, true, kBlack, fill, 100));
        if (!label.IsEmpty())
            view->AddData(Rectangle(label, true, kBlack, kLight, 200));
    }
    view->AddData(Rectangle(whole, false, kBlack, kBlack, 200));
    view->SetReferencePoint(CPoint(W / 2, H / 2));

    if (!cabinetPart) {
        if (record->IsGenericPart()) {
            view->AddData(Line(label.left, label.lower, label.right, label.upper, kLineGrey, 1));
            view->AddData(Line(label.left, label.upper, label.right, label.lower, kLineGrey, 1));
        } else {
            DrawDeviceFace(*view, *record, sizes, label);
        }
    }

    // Parts without a number would all share one key. Offline views are kept out because a later
    // online call would get them in place of the symbol.
    if (!strPartnumber.empty() && !offline)
        StoreInCache(key, variant, *view);
    return view;
}
