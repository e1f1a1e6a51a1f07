/*
 * Brings a page's symbol instances in line with the project's components and resolves the page's
 * texts. Both jobs find an instance's component by the id the instance carries; an id that finds
 * none leaves the instance as it is. Updating drops the old tag texts and builds new ones that
 * hold formulas, so resolving has to follow before they are resolved against the properties.
 * Resolving works on a stack of property maps that is extended for the page, then for each symbol
 * instance, and cut back by a scope object.
 */
#include "model/SymbolInstances.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "drawing/Data.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Viewpoint.h"

namespace {

constexpr int kTagLinePitch = 10 * UnitsPerMm;
constexpr int kTagAnchorMargin = 10 * UnitsPerMm;

const CVoComponent* FindComponent(const ComponentMap& components, int nComponentID)
{
    // The map has 16-bit keys: without the range test the cast would turn 65537 into 1 and -1 into
    // 65535 and could find a foreign component.
    if (nComponentID < 0 || nComponentID > 0xFFFF)
        return nullptr;
    const auto it = components.find(static_cast<std::uint16_t>(nComponentID));
    return it != components.end() ? it->second.get() : nullptr;
}

bool GetTagKind(const CVoComponent& component, TagKind& nKind)
{
    // The first match decides, so references and connection points are sorted out before the
    // broader consumer test. On false, nKind is left as it was.
    const DeviceType deviceType = component.GetDeviceType();
    if (deviceType == DEVTYPE_REFERENCE || deviceType == DEVTYPE_CONNECTION_POINT)
        nKind = TAG_REFERENCE;
    else if (component.IsPanelConsumerOrReference())
        nKind = TAG_CONSUMER;
    else if (component.IsChannel())
        nKind = TAG_TRUNKING;
    else if (deviceType == DEVTYPE_CABLE)
        nKind = TAG_CABLE;
    else if (deviceType == DEVTYPE_ROOM)
        nKind = TAG_ROOM;
    else
        return false;
    return true;
}

struct Anchor {
    int l, b, r, t;
};

Anchor AroundPoint(int x, int y, int nMargin)
{
    return {SaturatingSubtract(x, nMargin), SaturatingSubtract(y, nMargin), SaturatingAdd(x, nMargin),
            SaturatingAdd(y, nMargin)};
}

void AddTagTexts(CVoDataCollection& object, const CVoComponent& component, const CVoViewpoint& viewpoint, TagKind nKind)
{
    const DeviceType deviceType = component.GetDeviceType();
    const CRect body = object.GetBodyRect();
    // The body's corners may come in either order; from here on l <= r and b <= t hold, with t the
    // larger y.
    Anchor r{std::min(body.left, body.right), std::min(body.top, body.bottom), std::max(body.left, body.right),
             std::max(body.top, body.bottom)};
    const int cx = Midpoint(r.l, r.r);
    const int cy = Midpoint(r.b, r.t);
    // A horizontal channel is anchored around its middle, not at its ends: a body from 0 to 1000
    // with width 60 gives 440 to 560.
    if (deviceType == DEVTYPE_CHANNEL_HORIZONTAL)
        r = AroundPoint(cx, cy, component.GetWidth());
    else if (deviceType == DEVTYPE_CABLE)
        r = AroundPoint(object.GetReferencePoint().x, object.GetReferencePoint().y, kTagAnchorMargin);
    else if (deviceType == DEVTYPE_ROOM)
        r = AroundPoint(cx, cy, kTagAnchorMargin);

    const int h = viewpoint.GetTagSize(nKind);
    // The step between lines is 10 mm less the text height. At a height of 100 mm it is -90 mm, so
    // the lines run towards smaller y.
    const int t = SaturatingSubtract(kTagLinePitch, h);
    const CStringArray& formulas = viewpoint.GetTagFormulas(nKind);
    const int n = static_cast<int>(formulas.size());
    const int position = component.GetPositionOfTags();

    CPoint first;
    switch (position) {
    case 0:
        first = CPoint(SaturatingSubtract(r.l, h / 2), r.t);
        break;
    case 1:
        first = CPoint(SaturatingAdd(r.r, h / 2), r.t);
        break;
    case 2:
        // Moves up by the whole block so that the last line still lies above the body: with height
        // 100 mm and three lines, they start 50 + 270 = 320, 230 and 140 mm over the top.
        first = CPoint(r.l, SaturatingSubtract(SaturatingAdd(r.t, h / 2), SaturatingMultiply(n, t)));
        break;
    case 3:
        first = CPoint(r.l, SaturatingSubtract(r.b, h / 2));
        break;
    default:
        first = CPoint(r.r, r.t);
        break;
    }
    first = first + GetOffsetOfTags(component);

    TextHorizontalAlign horizontal = position == 0 ? HALIGN_RIGHT : HALIGN_LEFT;
    TextVerticalAlign vertical = VALIGN_TOP;
    if (deviceType == DEVTYPE_ROOM) {
        horizontal = HALIGN_CENTER;
        vertical = VALIGN_MIDDLE;
    }

    const COLORREF color = viewpoint.GetTagColor(nKind);
    for (int i = 0; i < n; ++i) {
        int y = SaturatingAdd(first.y, SaturatingMultiply(i, t));
        int height = h;
        // The first line is a quarter taller and raised by that quarter: at height 100 it becomes
        // 125 and starts 25 higher, so a top-aligned line keeps its lower edge.
        if (i == 0) {
            height = SaturateToInt32(1.25 * h);
            y = SaturatingAdd(y, static_cast<int>(0.25 * h));
        }
        // A default text keeps the 1 mm character width; CreateText would make it the tag height.
        auto text = std::make_unique<CVoDataText>();
        text->SetReference(CPoint(first.x, y));
        text->SetHeight(height);
        text->SetHorizontal(horizontal);
        text->SetVertical(vertical);
        const std::string& formula = formulas[static_cast<std::size_t>(i)];
        // On a panel only a formula that is exactly [Partnumber] is exchanged, not one that
        // contains it among other text.
        text->SetFormula(deviceType == DEVTYPE_PANEL && formula == "[Partnumber]" ? "[PanelLabel]" : formula);
        if (i == 0) {
            text->SetItalic(true);
            text->SetBold(true);
        }
        // The mark by which UpdateSymbolInstances finds the texts to remove; without it each
        // update would add another set.
        text->SetDataID(DATAID_TAG_TEXT);
        text->SetPenColor(color);
        object.AddData(std::move(text));
    }
}

// Gives the stack back at the size it had, also when resolving throws.
class StackRestorer {
public:
    explicit StackRestorer(PropertyMapArray& stack) : m_stack(stack), m_nSize(stack.size()) {}
    ~StackRestorer() { m_stack.resize(m_nSize); }
    StackRestorer(const StackRestorer&) = delete;
    StackRestorer& operator=(const StackRestorer&) = delete;

private:
    PropertyMapArray& m_stack;
    std::size_t m_nSize;
};

void ResolveSymbolInstance(CVoDataCollection& object, PropertyMapArray& stack, const ComponentMap& components,
                           bool bFunctionLocation)
{
    const CVoComponent* component = FindComponent(components, object.GetComponentID());
    if (component == nullptr)
        return;
    // Lacking an assembly or a part, the instance's texts are not resolved at all, not even from
    // the component's own map.
    const CVoAssembly* assembly = component->GetAssembly();
    if (assembly == nullptr)
        return;
    const CVoEquipment* part = assembly->GetMainRecord();
    if (part == nullptr)
        return;
    // Set up before the first push, since it cuts the stack back to the size found here.
    StackRestorer restore(stack);
    stack.push_back(&component->GetPropertyMap());
    stack.push_back(&assembly->GetPropertyMap());
    stack.push_back(&part->GetPropertyMap());
    object.ResolveFormulas(stack, bFunctionLocation);
}

}  // namespace

void MarkSymbolKind(CVoDataCollection& symbol, DeviceType type)
{
    if (IsChannelPieceType(type))
        symbol.SetKind(KIND_CHANNEL);
    else if (IsBuildingElementType(type))
        symbol.SetKind(KIND_BUILDING);
}

void UpdateSymbolInstances(CVoPaper& paper, const ComponentMap& components, const CVoViewpoint* pViewpoint)
{
    for (const auto& object : paper.GetObjects()) {
        if (object->GetDataID() != DATAID_SYMBOL_INSTANCE)
            continue;
        const CVoComponent* component = FindComponent(components, object->GetComponentID());
        if (component == nullptr)
            continue;
        // Old tags go before the tests below, so they vanish also when tags are switched off, the
        // viewpoint is null or the component is hidden.
        while (object->RemoveDataByID(DATAID_TAG_TEXT)) {
        }
        object->SetVisible(component->IsVisible());
        object->SetSelectable(component->IsVisible());
        TagKind kind = TAG_CONSUMER;
        // A hidden instance gets no tags: they would stay pickable while nothing of it is drawn.
        if (pViewpoint == nullptr || !pViewpoint->m_bTags || !component->IsVisible() || !GetTagKind(*component, kind) ||
            IsExcludeTags(*component))
            continue;
        AddTagTexts(*object, *component, *pViewpoint, kind);
    }
}

void ResolveTexts(CVoPaper& paper, PropertyMapArray& stack, const ComponentMap& components, bool bFunctionLocation)
{
    // Lives for this page alone, so nothing is shared with other pages.
    ResolvedTextCache cache;
    ResolveTexts(paper, stack, components, bFunctionLocation, cache);
}

void ResolveTexts(CVoPaper& paper, PropertyMapArray& stack, const ComponentMap& components, bool bFunctionLocation,
                  ResolvedTextCache& cache)
{
    // The page's own map, its number's property included, for as long as its texts resolve.
    const PropertyMap own = paper.GetPageProperties();
    // Declared after own and so destroyed before it: the stack loses its pointer while the map
    // still exists.
    StackRestorer restore(stack);
    stack.push_back(&own);
    cache.BeginPage(&own);
    for (const auto& object : paper.GetObjects()) {
        // Goes without the cache, because the result depends on the maps of the instance's own
        // component.
        if (object->GetDataID() == DATAID_SYMBOL_INSTANCE)
            ResolveSymbolInstance(*object, stack, components, bFunctionLocation);
        else
            object->ResolveFormulas(stack, bFunctionLocation, cache);
    }
    paper.ResolveFormulas(stack, bFunctionLocation, cache);
    // The cache is the caller's and outlives own, so its page is reset before that map ends.
    cache.BeginPage(nullptr);
}
