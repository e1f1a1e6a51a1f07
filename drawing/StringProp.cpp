/*
 * Builds a text row by moving caption, value and key into the base class, the value as a string
 * variant.
 */
#include "drawing/StringProp.h"

CVoStringProp::CVoStringProp(std::string strCaption, std::string strValue, int nDataWord, std::string strKey)
    : CVoBaseProp(std::move(strCaption), PropVariant(std::in_place_type<std::string>, std::move(strValue)), nDataWord,
                  1, std::move(strKey))
{
}

CVoStringProp::~CVoStringProp() = default;
