// CVoComponent members: cable segments.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "model/Component.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// The numbered properties that make up one segment.
constexpr std::string_view kSegmentKeys[] = {Key::Orientation,  Key::MountingMode,   Key::Placement,
                                             Key::Construction, Key::FixationHeight, Key::Length};

// Key and number are joined without a separator, so "Placement" and 12 give "Placement12", the
// form SegmentNumberOfKey takes apart again.
std::string Numbered(std::string_view key, int n) { return std::string(key) + Format("%ld", n); }

double Millimetres(const std::string& strText) { return AtoF(strText); }

// Heights are compared as their single-precision millimetre numbers; two equal texts are
// therefore always equal heights.
bool HeightsDiffer(const std::string& strFirst, const std::string& strSecond)
{
    return static_cast<float>(Millimetres(strFirst)) != static_cast<float>(Millimetres(strSecond));
}

// The segment number of a key such as "Placement12" or "Placement12ID", 0 for any other key.
int SegmentNumberOfKey(const std::string& strKey)
{
    // A match on the family name alone is not enough: "PlacementX" leaves "X", which is no number,
    // so the search goes on through the other families and ends at 0.
    for (const std::string_view family : kSegmentKeys) {
        if (strKey.size() <= family.size() || strKey.compare(0, family.size(), family) != 0)
            continue;
        std::string_view rest = std::string_view(strKey).substr(family.size());
        // More than two characters must be left, so that a digit can remain once the "ID" ending
        // is cut off.
        if (rest.size() > 2 && rest.substr(rest.size() - 2) == "ID")
            rest.remove_suffix(2);
        // Nine digits fit an int without overflow, a tenth might not. A leading zero is refused
        // because Numbered does not write one, so "Placement07" is not taken for segment 7.
        if (rest.empty() || rest.front() == '0' || rest.size() > 9)
            continue;
        int number = 0;
        bool digits = true;
        for (const char c : rest) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            number = number * 10 + (c - '0');
        }
        if (digits)
            return number;
    }
    return 0;
}

// Millimetres to internal units, truncated; a rise beyond the coordinate range stops at its end.
std::int32_t ToUnits(double dMillimetres)
{
    const double units = std::trunc(dMillimetres * UnitsPerMm);
    // The negated comparison also catches a NaN, which would fail a plain "greater or equal" test
    // and then reach the cast, where its result is undefined.
    if (!(units < static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(units);
}

}  // namespace

// The orientation is compared with the text of the string table, ignoring case. A segment without
// an orientation counts as not horizontal.
bool CVoComponent::IsSegmentHorizontal(int nSegment) const
{
    const std::string orientation = GetProperty(Numbered(Key::Orientation, nSegment));
    return !orientation.empty() && EqualsNoCase(orientation, LoadResString(IDS_ORIENTATION_HORIZONTAL));
}

// Erases the numbered properties of segment nFirst and of those after it. nFirst must be at least
// 1: other keys have the number 0, so a call with 0 would empty the whole map.
void CVoComponent::RemoveSegmentsFrom(int nFirst)
{
    for (auto it = m_mapProperties.begin(); it != m_mapProperties.end();) {
        if (SegmentNumberOfKey(it->first) >= nFirst)
            it = m_mapProperties.erase(it);
        else
            ++it;
    }
    ForgetDeviceType();
}

// Rebuilds the list from its segments that are not vertical: old vertical ones are dropped, new
// ones go in wherever neighbouring fixation heights differ, and the result is numbered from 1
// again. The end object comes first in the argument list; a null one gives an empty height text.
// With start 0, one horizontal segment at 2500 and end 1000, the list becomes vertical,
// horizontal, vertical, with vertical lengths 2500 and 1500 and a rise of 4000.
void CVoComponent::RebuildSegments(const CVoComponent* pEnd, const CVoComponent* pStart)
{
    const std::string vertical = LoadResString(IDS_ORIENTATION_VERTICAL);
    const std::string startHeight = pStart != nullptr ? pStart->GetProperty(Key::FixationHeight) : std::string();
    const std::string endHeight = pEnd != nullptr ? pEnd->GetProperty(Key::FixationHeight) : std::string();

    const int activeSegment = GetInteger(Key::ActiveSegment);
    const int count = std::min(GetNumberOfSegments(), kMaxCableSegments);

    std::vector<CRySegmentElement> segments;
    for (int n = 1; n <= count; ++n) {
        CRySegmentElement element;
        element.strOrientation = GetProperty(Numbered(Key::Orientation, n));
        element.strMountingMode = GetProperty(Numbered(Key::MountingMode, n));
        element.strPlacement = GetProperty(Numbered(Key::Placement, n));
        element.strConstruction = GetProperty(Numbered(Key::Construction, n));
        element.strFixationHeight = GetProperty(Numbered(Key::FixationHeight, n));
        element.strLength = GetProperty(Numbered(Key::Length, n));
        // The mark travels with the element, so the active segment is found again after the
        // insertions below have shifted its number.
        element.nActive = n == activeSegment ? 1 : 0;
        // The loop below derives the vertical segments from the heights again; keeping the old
        // ones would double them.
        if (!EqualsNoCase(element.strOrientation, vertical))
            segments.push_back(std::move(element));
    }

    // A vertical segment carries only its orientation and a height here. Its length is worked out
    // after the write-back, and its blank mounting mode, placement and construction are filled in
    // near the end.
    const auto makeVertical = [&vertical](std::string strHeight) {
        CRySegmentElement element;
        element.strOrientation = vertical;
        element.strFixationHeight = std::move(strHeight);
        return element;
    };
    // With no segment left after the filter this loop does not run, so a list without horizontal
    // segments gets no vertical ones either, even if the start and end heights differ.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i == 0) {
            if (HeightsDiffer(startHeight, segments[0].strFixationHeight)) {
                segments.insert(segments.begin(), makeVertical(startHeight));
                i = 1;
            }
        } else if (HeightsDiffer(segments[i - 1].strFixationHeight, segments[i].strFixationHeight)) {
            // The new segment takes the height of the one before it, so horizontal runs at 2500
            // and 3000 become 2500, 2500 (vertical), 3000. Stepping i forward returns to the
            // segment just compared, so the end check below still sees it.
            segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(i),
                            makeVertical(segments[i - 1].strFixationHeight));
            ++i;
        }
        if (i + 1 == segments.size() && HeightsDiffer(endHeight, segments[i].strFixationHeight)) {
            segments.push_back(makeVertical(endHeight));
            ++i;
        }
    }

    const int segmentCount = static_cast<int>(segments.size());
    SetNumberOfSegments(segmentCount);
    std::string options;
    for (int k = 1; k <= segmentCount; ++k)
        options += (k > 1 ? ";" : "") + Format("%ld", k);
    SetProperty(Key::ActiveSegmentOptions, options);

    // Adds up the height changes between neighbours. A vertical segment in front holds the start
    // height and one at the back the end height, so both outer climbs are part of the sum.
    float rise = 0.0f;
    for (int k = 1; k <= segmentCount; ++k) {
        const CRySegmentElement& element = segments[static_cast<std::size_t>(k - 1)];
        SetProperty(Numbered(Key::Orientation, k), element.strOrientation);
        SetProperty(Numbered(Key::MountingMode, k), element.strMountingMode);
        SetProperty(Numbered(Key::Placement, k), element.strPlacement);
        SetProperty(Numbered(Key::Construction, k), element.strConstruction);
        SetProperty(Numbered(Key::FixationHeight, k), element.strFixationHeight);
        SetProperty(Numbered(Key::Length, k), element.strLength);
        // Writes the new number of the segment that was active before; if that was a dropped
        // vertical one, the old text stays and is brought into range further down.
        if (element.nActive == 1)
            SetActiveSegment(k);
        if (k > 1) {
            const float previous =
                static_cast<float>(Millimetres(segments[static_cast<std::size_t>(k - 2)].strFixationHeight));
            rise += std::fabs(previous - static_cast<float>(Millimetres(element.strFixationHeight)));
        }
    }
    segments.clear();

    // Segments of the old list beyond the new count would otherwise come back with the next
    // rebuild that counts more segments, and the grid must not show a segment that is gone.
    RemoveSegmentsFrom(segmentCount + 1);
    // Read again here because the write-back may have changed it. The text for all segments is
    // left alone; a number is held within 1 and the new count.
    const std::string activeText = GetProperty(Key::ActiveSegment);
    if (segmentCount > 0 && activeText != LoadResString(IDS_ALL_SEGMENTS)) {
        const int segment = AtoI(activeText);
        if (segment < 1)
            SetActiveSegment(1);
        else if (segment > segmentCount)
            SetActiveSegment(segmentCount);
    }

    const auto heightOf = [this](int k) { return Millimetres(GetProperty(Numbered(Key::FixationHeight, k))); };
    for (int k = 1; k <= segmentCount; ++k) {
        if (IsSegmentHorizontal(k))
            continue;
        // A vertical segment spans the gap between its neighbours, so its own height is not used:
        // between runs at 2500 and 3000 it is 500 long. The first and last ones measure against
        // the start and end heights instead.
        double length = 0.0;
        if (k == 1)
            length = std::fabs(Millimetres(startHeight) - heightOf(2));
        else if (k == segmentCount)
            length = std::fabs(heightOf(segmentCount - 1) - Millimetres(endHeight));
        else
            length = std::fabs(heightOf(k - 1) - heightOf(k + 1));
        SetProperty(Numbered(Key::Length, k), Format("%.2fmm", length));
    }

    SetHeight(ToUnits(static_cast<double>(rise)));

    const int filled = GetNumberOfSegments();
    const std::string_view fillKeys[] = {Key::MountingMode, Key::Placement, Key::Construction};
    for (int k = 1; k <= filled; ++k) {
        for (const std::string_view key : fillKeys) {
            const std::string numberedKey = Numbered(key, k);
            // A blank numbered value, as the inserted vertical segments have, takes the value of
            // the same key without a number.
            if (GetProperty(numberedKey).empty())
                SetProperty(numberedKey, GetProperty(std::string(key)));
        }
    }

    double longest = 0.0;
    for (int k = 1; k <= filled; ++k) {
        if (!IsSegmentHorizontal(k))
            continue;
        const double length = Millimetres(GetProperty(Numbered(Key::Length, k)));
        // Strictly greater, so of two equally long horizontal segments the first gives its height
        // to the whole cable. If no length is above 0, the cable's fixation height stays as it
        // was.
        if (length > longest) {
            SetProperty(Key::FixationHeight, GetProperty(Numbered(Key::FixationHeight, k)));
            longest = length;
        }
    }
}
