/*
 * Keeps the map from class names to run-time records and answers questions about a record.
 * Register fills the map, FromName looks a name up in it, and CreateObject makes an object through
 * a record's factory. The map holds pointers, so a registered record must outlive its use there,
 * and no lock guards it.
 */
#include "platform/RuntimeClass.h"

#include <map>
#include <stdexcept>
#include <string>

#include "platform/MapStringToString.h"
#include "platform/SerialObject.h"

namespace {

using Registry = std::map<std::string, const CRuntimeClass*, std::less<>>;

Registry& Classes()
{
    static Registry registry = [] {
        Registry framework;
        const CRuntimeClass& map = CMapStringToString::GetThisClass();
        framework.emplace(map.m_lpszClassName, &map);
        return framework;
    }();
    return registry;
}

}  // namespace

std::unique_ptr<CSerialObject> CRuntimeClass::CreateObject() const
{
    if (m_pfnCreateObject == nullptr)
        return nullptr;
    return m_pfnCreateObject();
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass& base) const noexcept
{
    // Records are compared by address and the walk starts at this one, so a class counts as
    // derived from itself.
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
        if (c == &base)
            return true;
    }
    return false;
}

void CRuntimeClass::Register(const CRuntimeClass& runtimeClass)
{
    if (runtimeClass.m_lpszClassName == nullptr || *runtimeClass.m_lpszClassName == '\0')
        throw std::logic_error("A run-time class without a name cannot be registered");
    // 0xFFFF itself is refused; 0xFFFE is the highest schema accepted.
    if (runtimeClass.m_nSchema >= 0xFFFF)
        throw std::logic_error(std::string("The schema of class ") + runtimeClass.m_lpszClassName +
                               " does not fit the archive's 16-bit schema field");
    auto [it, inserted] = Classes().emplace(runtimeClass.m_lpszClassName, &runtimeClass);
    // emplace leaves a taken name's entry alone, so the first record stays registered when this
    // throws.
    if (!inserted && it->second != &runtimeClass)
        throw std::logic_error(std::string("Two run-time classes are registered under the name ") +
                               runtimeClass.m_lpszClassName);
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name)
{
    const Registry& classes = Classes();
    const auto it = classes.find(name);
    return it == classes.end() ? nullptr : it->second;
}
