#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Types.h"

class CVoAssembly;
class CVoComponent;

// The values each assembly gives a walk's one list of keys, asked once an assembly.
using AssemblyValueCache = std::map<const CVoAssembly*, std::vector<std::string>>;

// The keys' values of the object as CVoComponent::GetProperty gives them, in the keys' order. A
// walk over many objects of few assemblies passes one cache for its one list of keys; the
// assemblies must not change during the walk.
std::vector<std::string> GetProperties(const CVoComponent& object, const CStringArray& arrKeys,
                                       AssemblyValueCache& cache);
