/*
 * A property row whose value starts as a bool, with a typed reader for it.
 */
#include "drawing/BooleanProp.h"

CVoBooleanProp::CVoBooleanProp(std::string strCaption, bool bValue, int nDataWord, std::string strKey)
    : CVoBaseProp(std::move(strCaption), PropVariant(std::in_place_type<bool>, bValue), nDataWord, 2, std::move(strKey))
{
}

CVoBooleanProp::~CVoBooleanProp() = default;

bool CVoBooleanProp::GetBool() const noexcept
{
    // A value of another type, which SetValue permits, reads as no.
    const bool* value = std::get_if<bool>(&GetValue());
    return value && *value;
}
