#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/Node.h"
#include "platform/Types.h"

class CVoComponent;

// Device names of components: the placeholder a new or reset device gets, the leading dash of
// reference designations in function/location mode, the designation trees show, the collecting
// step of automatic annotation and the tag switches. Values are read through the component's
// resolution chain (own value, assembly, part record) and written to its own map.

// The number after n; the largest number stays itself rather than wrap to a negative one.
std::int32_t NextDeviceNumberAfter(std::int32_t n) noexcept;

std::string GetPrefix(const CVoComponent& component);
std::string GetFamily(const CVoComponent& component);

// "DeviceName" := prefix + "?", with a leading "-" in function/location mode for a nameable
// device.
void ResetDeviceName(CVoComponent& component, bool bFunctionLocation);

// Adding puts a "-" in front of a nameable device's non-empty name that lacks one; removing
// turns a leading "-" into a blank and drops the leading blanks, for any component.
void SetDeviceNameDash(CVoComponent& component, bool bAdd);

// The designation of trees: the device name, or in function/location mode for a nameable device
// "Function Location DeviceName" with doubled blanks made single and leading blanks removed.
std::string GetFullDeviceName(const CVoComponent& component);

// One component's share of an annotation run. Not automatic: an empty name gets the placeholder.
// Automatic, not incremental: every name gets the placeholder. Automatic and incremental: an
// empty name gets the placeholder, a placeholder stays, and a numbered name raises its prefix's
// entry in NextDeviceNumbers past its number. Categories are left alone.
void NumberDeviceName(CVoComponent& component, bool bAutomatic, bool bIncremental);
// The start of an annotation run over the map: NextDeviceNumbers emptied and, with automatic
// annotation, every component numbered. Whether annotation is automatic.
bool StartAnnotationRun(ComponentMap& components);
// CVoNode::NumberDeviceNames: each name below the root that holds "?" gets the next number of its
// assembly's prefix, in tree order.
void NumberDevicesInTreeOrder(CVoNode& root, const ComponentMap& components, bool bFunctionLocation);
// A whole annotation run over the components, numbered in the order of the trees: what
// StartAnnotationRun and then NumberDeviceNames of each root in turn leave, the names, the
// numbers in NextDeviceNumbers and the parents of the nodes. Without incremental annotation no
// placeholder is written first: each name is written once, and only where it changes, since a
// count runs one over every panel and the installation before each bill of materials, mostly over
// names that stay as they are. Whether annotation is automatic. pSettled, when given, is told
// whether a second run over the same components and trees, unchanged, would leave all as this one
// left it: the names, the numbers in NextDeviceNumbers and the parents of the nodes. Not after a
// run that numbered a category (whose name then holds no "?" for the next run to number), nor with
// incremental annotation, whose second run counts the numbers in use by each device's own prefix,
// which need not be the prefix of the assembly that the first run numbered it by.
bool RunAnnotation(ComponentMap& components, std::initializer_list<CVoNode*> roots, bool* pSettled = nullptr);

// What the last settled naming of a map and its trees (RunAnnotation and whatever numbering
// follows it) was made of, so that a count can tell that naming them again would leave all as it
// is and skip it. A naming reads only the components under their IDs with their own values and
// assembly IDs, the trees, the assemblies and part records, and the three annotation settings;
// each component and node keeps the ModelEditClock tick of its last change, and assemblies and
// part records move AssemblyEditTick on. So nothing changed when the map holds the same objects
// under the same IDs, no component or node reached from the roots took a tick after the naming,
// nor did AssemblyEditTick, and the settings are the same: an object made since (a copy restored
// by undo, a record read) has a later tick, and one that was alive then under another address or
// ID does not compare equal.
class AnnotationRecord {
public:
    // After a settled naming, with everything it wrote written.
    void Record(const ComponentMap& components);
    void Forget() noexcept { m_nTick = 0; }
    // Whether a naming now would be the one recorded, asked in the count's own walk over the map:
    // BeginReplay, then Matches for each component, and when all matched, EndReplay with what
    // they saw. When it would, EndReplay leaves NextDeviceNumbers as that naming left it, as
    // running it again would.
    // The objects of a map under their IDs: each ID with the object's address (below 2^48) is one
    // key of 64 bits, and the keys are summed through a mix, so that a record of a map of
    // thousands takes 8 bytes and another set of objects matches by chance about once in 2^64.
    struct Identity {
        std::uint64_t sum = 0;
        void Add(std::uint16_t nID, const CVoComponent* pComponent) noexcept
        {
            std::uint64_t x =
                (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pComponent)) & 0xFFFFFFFFFFFFULL) |
                (static_cast<std::uint64_t>(nID) << 48);
            x += 0x9E3779B97F4A7C15ULL;
            x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
            x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
            sum += x ^ (x >> 31);
        }
        bool operator==(const Identity&) const = default;
    };
    bool BeginReplay(const ComponentMap& components) const;
    // Inline: the count asks it of each of thousands of components. nEditTick is the component's.
    bool Matches(std::uint16_t nID, const CVoComponent& component, ModelEditTick nEditTick,
                 Identity& seen) const noexcept
    {
        seen.Add(nID, &component);
        return nEditTick <= m_nTick;
    }
    bool EndReplay(const Identity& seen, std::initializer_list<const CVoNode*> roots) const;

private:
    struct Settings {
        bool automatic = false;
        bool incremental = false;
        bool functionLocation = false;
        bool operator==(const Settings&) const = default;
    };
    static Settings CurrentSettings();

    // 0: nothing recorded.
    ModelEditTick m_nTick = 0;
    ModelEditTick m_nAssemblyTick = 0;
    const void* m_pAssemblies = nullptr;
    Settings m_settings;
    std::size_t m_nComponents = 0;
    Identity m_identity;
    std::unordered_map<std::string, std::int32_t> m_mapNextNumbers;
};

// "OffsetOfTags" in internal units; (0,0) when it is not two millimetre numbers.
CPoint GetOffsetOfTags(const CVoComponent& component);
// "ExcludeTags" is "On" ignoring case.
bool IsExcludeTags(const CVoComponent& component);
