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
    if (nComponentID < 0 || nComponentID > 0xFFFF)
        return nullptr;
    const auto it = components.find(static_cast<std::uint16_t>(nComponentID));
    return it != components.end() ? it->second.get() : nullptr;
}

bool GetTagKind(const CVoComponent& component, TagKind& nKind)
{
    const DeviceType nDeviceType = component.GetDeviceType();
    if (nDeviceType == DEVTYPE_REFERENCE || nDeviceType == DEVTYPE_CONNECTION_POINT)
        nKind = TAG_REFERENCE;
    else if (component.IsPanelConsumerOrReference())
        nKind = TAG_CONSUMER;
    else if (component.IsChannel())
        nKind = TAG_TRUNKING;
    else if (nDeviceType == DEVTYPE_CABLE)
        nKind = TAG_CABLE;
    else if (nDeviceType == DEVTYPE_ROOM)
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
    return {x - nMargin, y - nMargin, x + nMargin, y + nMargin};
}

void AddTagTexts(CVoDataCollection& object, const CVoComponent& component, const CVoViewpoint& viewpoint,
                 TagKind nKind)
{
    const DeviceType nDeviceType = component.GetDeviceType();
    const CRect body = object.GetBodyRect();
    Anchor r{std::min(body.left, body.right), std::min(body.top, body.bottom), std::max(body.left, body.right),
             std::max(body.top, body.bottom)};
    const int cx = (r.l + r.r) / 2;
    const int cy = (r.b + r.t) / 2;
    if (nDeviceType == DEVTYPE_CHANNEL_HORIZONTAL)
        r = AroundPoint(cx, cy, component.GetWidth());
    else if (nDeviceType == DEVTYPE_CABLE)
        r = AroundPoint(object.GetReferencePoint().x, object.GetReferencePoint().y, kTagAnchorMargin);
    else if (nDeviceType == DEVTYPE_ROOM)
        r = AroundPoint(cx, cy, kTagAnchorMargin);

    const int h = viewpoint.GetTagSize(nKind);
    const int t = kTagLinePitch - h;
    const CStringArray& formulas = viewpoint.GetTagFormulas(nKind);
    const int n = static_cast<int>(formulas.size());
    const int nPosition = component.GetPositionOfTags();

    CPoint first;
    switch (nPosition) {
    case 0: first = CPoint(r.l - h / 2, r.t); break;
    case 1: first = CPoint(r.r + h / 2, r.t); break;
    case 2: first = CPoint(r.l, r.t + h / 2 - n * t); break;
    case 3: first = CPoint(r.l, r.b - h / 2); break;
    default: first = CPoint(r.r, r.t); break;
    }
    const CPoint offset = GetOffsetOfTags(component);
    first.x += offset.x;
    first.y += offset.y;

    TextHorizontalAlign nHorizontal = nPosition == 0 ? HALIGN_RIGHT : HALIGN_LEFT;
    TextVerticalAlign nVertical = VALIGN_TOP;
    if (nDeviceType == DEVTYPE_ROOM) {
        nHorizontal = HALIGN_CENTER;
        nVertical = VALIGN_MIDDLE;
    }

    const COLORREF color = viewpoint.GetTagColor(nKind);
    for (int i = 0; i < n; ++i) {
        int y = first.y + i * t;
        int nHeight = h;
        if (i == 0) {
            nHeight = static_cast<int>(1.25 * h);
            y += static_cast<int>(0.25 * h);
        }
        // A default text keeps the 1 mm character width; CreateText would make it the tag height.
        auto pText = std::make_unique<CVoDataText>();
        pText->SetReference(CPoint(first.x, y));
        pText->SetHeight(nHeight);
        pText->SetHorizontal(nHorizontal);
        pText->SetVertical(nVertical);
        const std::string& strFormula = formulas[static_cast<std::size_t>(i)];
        pText->SetFormula(nDeviceType == DEVTYPE_PANEL && strFormula == "[Partnumber]" ? "[PanelLabel]" : strFormula);
        if (i == 0) {
            pText->SetItalic(true);
            pText->SetBold(true);
        }
        pText->SetDataID(DATAID_TAG_TEXT);
        pText->SetPenColor(color);
        object.AddData(std::move(pText));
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

void ResolveSymbolInstance(CVoDataCollection& object, PropertyMapArray& stack,
                           const ComponentMap& components, bool bFunctionLocation)
{
    const CVoComponent* pComponent = FindComponent(components, object.GetComponentID());
    if (pComponent == nullptr)
        return;
    const CVoAssembly* pAssembly = pComponent->GetAssembly();
    if (pAssembly == nullptr)
        return;
    const CVoEquipment* pPart = pAssembly->GetMainRecord();
    if (pPart == nullptr)
        return;
    StackRestorer restore(stack);
    stack.push_back(&pComponent->GetPropertyMap());
    stack.push_back(&pAssembly->GetPropertyMap());
    stack.push_back(&pPart->GetPropertyMap());
    object.ResolveFormulas(stack, bFunctionLocation);
}

}  // namespace

void UpdateSymbolInstances(CVoPaper& paper, const ComponentMap& components, const CVoViewpoint* pViewpoint)
{
    for (const auto& pObject : paper.GetObjects()) {
        if (pObject->GetDataID() != DATAID_SYMBOL_INSTANCE)
            continue;
        const CVoComponent* pComponent = FindComponent(components, pObject->GetComponentID());
        if (pComponent == nullptr)
            continue;
        while (pObject->RemoveDataByID(DATAID_TAG_TEXT)) {
        }
        pObject->SetVisible(pComponent->IsVisible());
        pObject->SetSelectable(pComponent->IsVisible());
        TagKind nKind = TAG_CONSUMER;
        // A hidden instance gets no tags: they would stay pickable while nothing of it is drawn.
        if (pViewpoint == nullptr || !pViewpoint->m_bTags || !pComponent->IsVisible() ||
            !GetTagKind(*pComponent, nKind) || IsExcludeTags(*pComponent))
            continue;
        AddTagTexts(*pObject, *pComponent, *pViewpoint, nKind);
    }
}

void ResolveTexts(CVoPaper& paper, PropertyMapArray& stack, const ComponentMap& components, bool bFunctionLocation)
{
    StackRestorer restore(stack);
    stack.push_back(&paper.GetPageProperties());
    for (const auto& pObject : paper.GetObjects()) {
        if (pObject->GetDataID() == DATAID_SYMBOL_INSTANCE)
            ResolveSymbolInstance(*pObject, stack, components, bFunctionLocation);
        else
            pObject->ResolveFormulas(stack, bFunctionLocation);
    }
    paper.ResolveFormulas(stack, bFunctionLocation);
}
