#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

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

// "OffsetOfTags" in internal units; (0,0) when it is not two millimetre numbers.
CPoint GetOffsetOfTags(const CVoComponent& component);
// "ExcludeTags" is "On" ignoring case.
bool IsExcludeTags(const CVoComponent& component);
