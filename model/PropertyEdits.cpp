// CVoProject members: component property edits and their side effects.
#include <algorithm>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "model/PropertyTable.h"
#include "model/SymbolInstances.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The symbol instance S of an installation object and the page P that holds it: the first
// installation page, in page order, with one for the object's ID.
struct PlacedSymbol {
    // Neither pointer owns its target. They are set together or both stay null, so testing one is
    // enough.
    CVoPaper* page = nullptr;
    CVoDataCollection* symbol = nullptr;
};

// Returns an empty pair when no page holds the object, and ApplyComponentProperty then drops the
// edit.
PlacedSymbol FindPlacedSymbol(const CVoProject& project, int nObjectID)
{
    for (const auto& page : project.m_arrInstallationPages) {
        if (CVoDataCollection* symbol = page->FindSymbolInstance(nObjectID))
            return {page.get(), symbol};
    }
    return {};
}

// A non-empty designation part without its sign gets it in front.
std::string WithPrefix(const std::string& strValue, char prefix)
{
    // With '+', "A1" becomes "+A1", while "+A1" and an empty value stay as they are, so editing a
    // value twice does not double the sign.
    if (strValue.empty() || strValue.front() == prefix)
        return strValue;
    return prefix + strValue;
}

// Applies the name keys of every tree; false for any other key.
bool ApplyNameProperty(CVoComponent& component, const std::string& strKey, const std::string& strValue)
{
    if (strKey == Key::DeviceName) {
        // The '-' is put in front only in function/location mode and only for devices that can be
        // named. Otherwise the name is stored as typed.
        const bool prefixed = IsGeneralFunctionLocationMode() && component.IsNameableDevice();
        component.SetDeviceName(prefixed ? WithPrefix(strValue, '-') : strValue);
        return true;
    }
    // '\0' stands for a key that is neither location nor function, which sends the caller on to
    // the other handlers.
    const char prefix = strKey == Key::Location ? '+' : strKey == Key::Function ? '=' : '\0';
    if (prefix == '\0')
        return false;
    // For a component that cannot be named the value is not stored, but the key still counts as
    // handled.
    if (component.IsNameableDevice())
        component.SetProperty(strKey, WithPrefix(strValue, prefix));
    return true;
}

// Scales the symbol along its own axis by new / old: unturned about its reference point,
// scaled, turned back. A size of 0 or below on either side has no factor that could be undone
// later, so the symbol keeps its shape.
void ScaleSymbolAlongAxis(CVoDataCollection& symbol, double dAngle, int nOld, int nNew, bool bVertical)
{
    if (nOld <= 0 || nNew <= 0)
        return;
    const CPoint reference = symbol.GetReferencePoint();
    // Divides as double, since integers would cut the factor: 500 to 750 gives 1.5, not 1.
    const float factor = static_cast<float>(static_cast<double>(nNew) / nOld);
    symbol.Offset(-reference.x, -reference.y);
    symbol.Rotate(0, 0, static_cast<float>(NormalizeAngle(-dAngle)));
    // In the unturned symbol the width runs vertically and the length horizontally.
    if (bVertical)
        symbol.ScaleY(factor);
    else
        symbol.ScaleX(factor);
    // The symbol goes back to its place before the last turn, so that turn has to be about the
    // reference point and not about 0,0.
    symbol.Offset(reference.x, reference.y);
    symbol.Rotate(reference.x, reference.y, static_cast<float>(dAngle));
}

// Accepts the translated words as well as a number. Any text that is neither the word for inactive
// nor "0" gives "On".
std::string IncludeEarthCoreValue(const std::string& strValue)
{
    if (strValue == LoadResString(IDS_ACTIVE))
        return "On";
    if (strValue == LoadResString(IDS_INACTIVE))
        return "Off";
    return strValue == "0" ? "Off" : "On";
}

// The edit of an installation object whose symbol S lies on page P.
class InstallationEdit {
public:
    // Both pointers in placed are dereferenced here, so the caller has to check them first. The
    // object holds references and must not outlive the project, component, page or symbol.
    InstallationEdit(CVoProject& project, CVoComponent& component, int nObjectID, PlacedSymbol placed)
        : m_project(project),
          m_component(component),
          m_nObjectID(nObjectID),
          m_page(*placed.page),
          m_symbol(*placed.symbol)
    {
    }

    void Apply(const std::string& strKey, const std::string& strValue);

private:
    void ApplyPosition(const std::string& strValue);
    void ApplySize(const std::string& strKey, const std::string& strValue);
    void ApplyAngle(const std::string& strValue);
    void ApplyMirror();
    void ApplyDistance(const std::string& strKey, const std::string& strValue);
    void ApplyFixationHeight(const std::string& strValue);
    void LiftCablesInChannel(const std::string& strHeight);
    void ApplyOutputName(const std::string& strValue);
    void ApplyReferenceLink(const std::string& strValue);
    // Sets the key of the active segment, or of every segment (only the horizontal ones when
    // bHorizontalOnly), and calls after each one set.
    template <typename AfterEach>
    void SetPerSegment(const std::string& strKey, const std::string& strValue, bool bHorizontalOnly,
                       AfterEach afterEach);
    // The stored position follows the symbol, and the cables follow the object.
    void FinishMove();

    CVoProject& m_project;
    CVoComponent& m_component;
    int m_nObjectID;
    CVoPaper& m_page;
    CVoDataCollection& m_symbol;
};

// Chooses the handler in two steps. The property table comes first: per-segment and plain keys are
// stored directly. Only keys with other storage reach the chain of names, where the value is
// parsed or the symbol has to change along with the property. A key that fits nowhere is reported
// to the user.
void InstallationEdit::Apply(const std::string& strKey, const std::string& strValue)
{
    const RowStorage storage = FindPropertyRow(PropertyOwner::Component, strKey).storage;
    if (storage == RowStorage::PerSegment) {
        // Only cables have segments; other devices keep such a key once, without a number.
        if (m_component.GetDeviceType() == DEVTYPE_CABLE)
            SetPerSegment(strKey, strValue, false, [] {});
        else
            m_component.SetProperty(strKey, strValue);
    } else if (storage == RowStorage::Plain)
        m_component.SetProperty(strKey, strValue);
    else if (strKey == Key::Position)
        ApplyPosition(strValue);
    else if (strKey == Key::Width || strKey == Key::Length)
        ApplySize(strKey, strValue);
    else if (strKey == Key::Height) {
        int height = 0;
        ParseLengthMm(strValue, height);
        m_component.SetHeight(height);
    } else if (strKey == Key::Angle)
        ApplyAngle(strValue);
    else if (strKey == Key::Mirror)
        ApplyMirror();
    else if (strKey == Key::DistanceX || strKey == Key::DistanceY)
        ApplyDistance(strKey, strValue);
    else if (strKey == Key::FixationHeight)
        ApplyFixationHeight(strValue);
    else if (strKey == Key::Power)
        m_component.SetPower(AtoF(strValue));
    else if (strKey == Key::Current)
        m_component.SetCurrent(AtoF(strValue));
    else if (strKey == Key::Voltage)
        m_component.SetVoltage(AtoF(strValue));
    else if (strKey == Key::CosinePi)
        m_component.SetCosinePhi(AtoF(strValue));
    else if (strKey == Key::PositionOfTags)
        m_component.SetPositionOfTags(strValue);
    else if (strKey == Key::OutputName)
        ApplyOutputName(strValue);
    else if (strKey == Key::ReferenceLinkNameIn)
        ApplyReferenceLink(strValue);
    else if (strKey == Key::IncludeEarthCore)
        m_component.SetProperty(strKey, IncludeEarthCoreValue(strValue));
    else if (strKey == Key::NumberOfCores || strKey == Key::NumberOfPairs)
        m_component.SetProperty(strKey, Format("%ld", AtoI(strValue)));
    else if (strKey == Key::SizeOfCores || strKey == Key::SizeOfConcentricCore)
        m_component.SetProperty(strKey, Format("%.2fmm", AtoF(strValue)));
    else if (strKey == Key::ExcludeTags)
        m_component.SetProperty(strKey, strValue == "0" ? "Off" : "On");
    else
        MessageBox(LoadResString(IDS_ERR_CONSUMER_PROPERTY_NOT_EDITABLE, {strKey}));
}

// Moves the symbol so that its reference point lies at the typed position counted from the origin.
// Text that is not a point changes nothing.
void InstallationEdit::ApplyPosition(const std::string& strValue)
{
    CPoint position;
    if (!ParsePointMm(strValue, position))
        return;
    const CPoint origin = m_project.StoreSymbolPosition(&m_component, TREE_INSTALLATION);
    const CPoint reference = m_symbol.GetReferencePoint();
    // Offset takes a shift, not a target. With reference x 1200, origin x 200 and typed x 1500 the
    // shift is 500, which puts the reference at 1700, the origin plus 1500.
    m_symbol.Offset(position.x + origin.x - reference.x, position.y + origin.y - reference.y);
    FinishMove();
}

// Resizes the drawn symbol and then stores the new size. A size of 0 or below is stored too, but
// leaves the drawing unscaled.
void InstallationEdit::ApplySize(const std::string& strKey, const std::string& strValue)
{
    int size = 0;
    ParseLengthMm(strValue, size);
    const bool vertical = strKey == Key::Width;
    // The old size has to be read before the setter below replaces it, as the scale factor is new
    // divided by old.
    const int old = vertical ? m_component.GetWidth() : m_component.GetLength();
    ScaleSymbolAlongAxis(m_symbol, m_component.GetAngle(), old, size, vertical);
    if (vertical)
        m_component.SetWidth(size);
    else
        m_component.SetLength(size);
}

void InstallationEdit::ApplyAngle(const std::string& strValue)
{
    const double angle = SaneAngle(AtoF(strValue));
    const CPoint reference = m_symbol.GetReferencePoint();
    // The symbol is already drawn at the stored angle, so only the difference is turned: 30 to 90
    // degrees turns it by 60. The new angle must be stored after this line, or the difference
    // would be zero.
    m_symbol.Rotate(reference.x, reference.y, static_cast<float>(NormalizeAngle(angle - m_component.GetAngle())));
    m_component.SetAngle(angle);
}

// Works as a toggle, so the typed value is not needed: the symbol is mirrored from its present
// state and the flag flips with it.
void InstallationEdit::ApplyMirror()
{
    MirrorSymbol(m_symbol, m_component.GetAngle());
    m_component.SetProperty(Key::Mirror, m_component.IsMirror() ? "Off" : "On");
}

// Changes the distance between the object and its fixation point along one axis. Both points must
// be readable from the properties; otherwise nothing is changed.
void InstallationEdit::ApplyDistance(const std::string& strKey, const std::string& strValue)
{
    CPoint fixation;
    CPoint origin;
    if (!ParsePointMm(m_component.GetProperty(Key::FixationPoint), fixation) ||
        !ParsePointMm(m_component.GetProperty(Key::FixationOriginPoint), origin))
        return;
    // Old and new distance are compared in drawing units, so texts that convert to the same number
    // of units cause no shift.
    const int old = MmToUnits(AtoF(m_component.GetProperty(strKey)));
    const int distance = MmToUnits(AtoF(strValue));
    m_component.SetProperty(strKey, FormatLengthMm(distance));
    const bool alongX = strKey == Key::DistanceX;
    const int side = alongX ? fixation.x - origin.x : fixation.y - origin.y;
    // A longer distance moves the object away from its fixation point.
    const int offset = old == distance ? 0 : side < 0 ? distance - old : old - distance;
    const int dx = alongX ? offset : 0;
    const int dy = alongX ? 0 : offset;
    // Origin point and symbol take the same shift, which keeps the stored point in step with the
    // drawing.
    origin.Offset(dx, dy);
    m_component.SetProperty(Key::FixationOriginPoint, FormatPointMm(origin.x, origin.y));
    m_symbol.Offset(dx, dy);
    FinishMove();
}

// Segment keys are the plain key with the segment number appended, counted from 1. The callback
// runs after each value is stored, so it sees the new value.
template <typename AfterEach>
void InstallationEdit::SetPerSegment(const std::string& strKey, const std::string& strValue, bool bHorizontalOnly,
                                     AfterEach afterEach)
{
    const std::string active = m_component.GetProperty(Key::ActiveSegment);
    // Unless it is the text for all segments, the active segment is itself the suffix: "3" sets
    // the key ending in 3. bHorizontalOnly is not applied to such a single choice.
    if (active != LoadResString(IDS_ALL_SEGMENTS)) {
        m_component.SetProperty(strKey + active, strValue);
        afterEach();
        return;
    }
    // The count is read again each time: updating the cable after a height changed may insert
    // or drop vertical segments behind the one just set.
    for (int segment = 1; segment <= std::min(m_component.GetNumberOfSegments(), kMaxCableSegments); ++segment) {
        // Asked anew on each pass for the same reason as the count: a number may belong to another
        // segment after an update.
        if (bHorizontalOnly && !m_component.IsSegmentHorizontal(segment))
            continue;
        m_component.SetProperty(strKey + std::to_string(segment), strValue);
        afterEach();
    }
}

// Handles three cases: a cable takes the height on its horizontal segments, a channel lifts the
// cables lying in it, and other objects take the height and have their cables updated.
void InstallationEdit::ApplyFixationHeight(const std::string& strValue)
{
    const double height = AtoF(strValue);
    const std::string text = Format("%.2fmm", height);
    // The cable is updated after every segment set, so the loop goes on with the segments as they
    // then are.
    if (m_component.GetDeviceType() == DEVTYPE_CABLE) {
        SetPerSegment(Key::FixationHeight, text, true,
                      [this] { m_project.UpdateCablesOfObject(&m_component, TREE_INSTALLATION); });
        return;
    }
    if (m_component.IsChannel()) {
        // Must run before the new height is stored, because it finds the cables to lift by the
        // channel's present height.
        LiftCablesInChannel(text);
        m_component.SetFixationHeight(MmToUnits(height));
        return;
    }
    m_component.SetFixationHeight(MmToUnits(height));
    m_project.UpdateCablesOfObject(&m_component, TREE_INSTALLATION);
}

// The horizontal segments of cables drawn through the channel piece that lay at its height take
// the new one; segments at other heights stay.
void InstallationEdit::LiftCablesInChannel(const std::string& strHeight)
{
    CRect area = m_symbol.GetBoundingRect();
    // PtInRect expects left not above right and top not above bottom, so the area is normalized
    // before the tests below.
    area.NormalizeRect();
    const double channelHeight = AtoF(m_component.GetProperty(Key::FixationHeight));
    std::vector<CVoDataCollection*> symbols;
    // Yields symbols of all kinds near the channel; the cables are picked out by their component.
    m_page.CollectObjectsInRect(area, symbols);
    for (const CVoDataCollection* symbol : symbols) {
        CVoComponent* cable = m_project.GetObject(symbol->GetComponentID(), TREE_INSTALLATION);
        if (cable == nullptr || cable->GetDeviceType() != DEVTYPE_CABLE)
            continue;
        std::vector<CPoint> points;
        symbol->GetRoutePoints(points);
        const int count = std::min(cable->GetNumberOfSegments(), kMaxCableSegments);
        bool changed = false;
        // Counts the drawn lines, while segment counts all segments. A vertical segment has no
        // line of its own in the route, so for horizontal, vertical, horizontal the segments 1 and
        // 3 use the points 0-1 and 1-2.
        std::size_t line = 0;
        for (int segment = 1; segment <= count; ++segment) {
            if (!cable->IsSegmentHorizontal(segment))
                continue;
            // A line needs two points; once the route has run out, the remaining segments cannot
            // be located.
            if (line + 1 >= points.size())
                break;
            CRect piece(points[line].x, points[line].y, points[line + 1].x, points[line + 1].y);
            ++line;
            piece.NormalizeRect();
            // The middle of the line decides whether the segment belongs to the channel, so a line
            // that just touches the area with one end is not lifted.
            const CPoint middle((piece.left + piece.right) / 2, (piece.top + piece.bottom) / 2);
            const std::string key = Key::FixationHeight + std::to_string(segment);
            // Both heights are parsed from property text, and the comparison is exact: a segment
            // with even slightly different text value stays where it is.
            if (area.PtInRect(middle) && AtoF(cable->GetProperty(key)) == channelHeight) {
                cable->SetProperty(key, strHeight);
                changed = true;
            }
        }
        // The update waits until the cable's segments have all been checked, so their numbers and
        // the route points stay matched during the loop.
        if (changed)
            m_project.UpdateCablesOfObject(cable, TREE_INSTALLATION);
    }
}

// Turns the typed name into an output ID of the panel that the parent object stands for. Without a
// parent or panel the link becomes -1, which UpdatePanelOutputs treats as not linked. The name
// property itself is not written here, but by that method from the link.
void InstallationEdit::ApplyOutputName(const std::string& strValue)
{
    int link = -1;
    const CVoComponent* parent = m_project.GetParentObject(&m_component);
    const CVoPanel* panel = parent != nullptr ? m_project.GetPanel(parent->GetPanelID()) : nullptr;
    if (panel != nullptr)
        link = panel->FindOutputByName(strValue);
    m_component.SetOutputLinkID(link);
}

// Moves the object below the reference with the given name. Names are not checked for uniqueness:
// the first match in map order is used. If no such reference exists, the object stays where it is.
void InstallationEdit::ApplyReferenceLink(const std::string& strValue)
{
    CVoNode* target = nullptr;
    for (const auto& [id, object] : m_project.m_mapInstallationObjects) {
        if (object->GetDeviceType() == DEVTYPE_REFERENCE && object->GetDeviceName() == strValue) {
            target = m_project.m_nodeInstallationTree.FindNode(id);
            break;
        }
    }
    CVoNode* node = m_project.m_nodeInstallationTree.FindNode(m_nObjectID);
    if (target == nullptr || node == nullptr)
        return;
    // Below its own branch the node would become its own ancestor, and every walk of the tree
    // would loop.
    if (target->IsWithin(node)) {
        MessageBox(LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH));
        return;
    }
    m_project.MoveInstallationNodes(target, {m_nObjectID}, TREE_INSTALLATION);
    m_project.SetSelectedId(m_nObjectID, TREE_INSTALLATION);
}

// Expects the symbol to be at its new place already, since the stored position is read back from
// it. The position is stored before the cables are rerouted.
void InstallationEdit::FinishMove()
{
    const CPoint reference = m_symbol.GetReferencePoint();
    m_component.SetProperty(Key::Position, FormatPointMm(reference.x, reference.y));
    m_project.RerouteCablesOfObject(&m_component, TREE_INSTALLATION);
}

// Links a component to the source of the given name. The old link is cleared first, so an empty or
// unknown name leaves the component without a source.
void ApplySource(CVoPanel* pPanel, CVoComponent& component, const std::string& strValue)
{
    // Kept to restore the link if the new source would close a loop.
    const std::string oldSource = component.GetSource();
    const int oldSourceID = component.GetSourceID();
    component.SetSource("");
    component.SetSourceID(-1);
    component.RemoveProperty(Key::SourceOptions);
    if (pPanel == nullptr)
        return;
    std::vector<CVoComponent*> candidates;
    pPanel->CollectSourceCandidates(component, candidates);
    for (const CVoComponent* candidate : candidates) {
        // A component cannot be its own source, even if it is among the candidates and has the
        // name typed.
        if (candidate == &component || candidate->GetDeviceName() != strValue)
            continue;
        component.SetSource(strValue);
        component.SetSourceID(pPanel->GetComponentId(candidate));
        // The cables that a loop would close exist only while the power loss is calculated.
        pPanel->CalcPowerLoss(1);
        // A result of 0 means that a loop was found. The new source must already be set, because
        // the check is about the circuit with it in place.
        const bool loops = pPanel->CheckCableLoops() == 0;
        // Comes before the branch, so the cables made for the check are gone whether the source is
        // kept or refused.
        pPanel->CalcPowerLoss(0);
        if (loops) {
            MessageBox(LoadResString(IDS_ERR_SOURCE_LOOP, {strValue}));
            component.SetSource(oldSource);
            component.SetSourceID(oldSourceID);
        }
        // Ends with the first candidate of that name, whether it was accepted or refused.
        return;
    }
}

// Handles edits in the panel trees. Values kept by the panel go through the active panel and are
// dropped if there is none; the others are stored on the component itself.
void ApplyPanelProperty(CVoProject& project, CVoComponent& component, const std::string& strKey,
                        const std::string& strValue)
{
    CVoPanel* panel = project.GetActivePanel();
    if (strKey == Key::Source)
        ApplySource(panel, component, strValue);
    else if (strKey == Key::PowerLossAutomaticMode) {
        if (panel != nullptr) {
            panel->SetProperty(Key::PowerLossAutomaticMode, strValue == "-1" ? "On" : "Off");
            // Rebuilt once the mode is stored, so the new pages reflect it.
            project.RebuildPages(TREE_PROJECT);
        }
    } else if (strKey == Key::ConcurrencyFactor) {
        if (panel != nullptr)
            panel->SetConcurrencyFactor(component, static_cast<float>(AtoF(strValue)));
    } else if (strKey == Key::FlexibleCores) {
        if (panel != nullptr)
            panel->SetFlexibleCores(component, strValue == "-1");
    } else if (strKey == Key::SizeOfCores) {
        if (panel != nullptr)
            panel->SetSizeOfCores(component, strValue);
    } else if (strKey == Key::Current)
        component.SetCurrent(AtoF(strValue));
    else if (strKey == Key::LengthOfCores)
        component.SetProperty(strKey, FormatFloat2(static_cast<float>(AtoF(strValue))) + "mm");
    else
        component.SetProperty(strKey, strValue);
}

}  // namespace

// Mirrors the symbol along its own axes, not those of the page. It is moved to 0,0 and turned
// back, mirrored there, then turned and moved again in reverse order. The reference point thereby
// stays in place, and a second call with the same arguments undoes the first.
void MirrorSymbol(CVoDataCollection& symbol, double dAngle, bool bAcrossHorizontal)
{
    const CPoint reference = symbol.GetReferencePoint();
    symbol.Offset(-reference.x, -reference.y);
    symbol.Rotate(0, 0, static_cast<float>(-dAngle));
    if (bAcrossHorizontal)
        symbol.MirrorY();
    else
        symbol.MirrorX();
    symbol.Rotate(0, 0, static_cast<float>(dAngle));
    symbol.Offset(reference.x, reference.y);
}

// Entry point for a single property edit. Name keys are handled first and for any tree, then the
// panel trees branch off, and the rest applies only to installation objects with a symbol on a
// page.
void CVoProject::ApplyComponentProperty(CVoComponent* pComponent, const std::string& strKey,
                                        const std::string& strValue, TreeType nTreeType)
{
    if (pComponent == nullptr)
        return;
    // Leading blanks go first, so that WithPrefix sees a typed sign as the first character: " -K1"
    // must not become "- -K1".
    const std::string value = TrimLeft(strValue);
    if (ApplyNameProperty(*pComponent, strKey, value))
        return;
    if (IsPanelTree(nTreeType)) {
        ApplyPanelProperty(*this, *pComponent, strKey, value);
        return;
    }
    // Components of other trees accept the name keys handled above and nothing more.
    if (nTreeType != TREE_INSTALLATION)
        return;
    // The symbol is looked up by ID, and a negative one means that the component is not an
    // installation object.
    const int id = GetObjectId(pComponent, TREE_INSTALLATION);
    if (id < 0)
        return;
    const PlacedSymbol placed = FindPlacedSymbol(*this, id);
    // InstallationEdit needs a page and a symbol, so without them even plain keys are not stored.
    if (placed.symbol == nullptr)
        return;
    InstallationEdit(*this, *pComponent, id, placed).Apply(strKey, value);
}
