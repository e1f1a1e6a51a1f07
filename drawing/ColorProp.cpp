/*
 * A property row that holds a colour, with typed access in both directions.
 */
#include "drawing/ColorProp.h"

CVoColorProp::CVoColorProp(std::string strCaption, COLORREF color, int nDataWord, std::string strKey)
    : CVoBaseProp(std::move(strCaption), PropVariant(std::in_place_type<COLORREF>, color), nDataWord, 3,
                  std::move(strKey))
{
}

CVoColorProp::~CVoColorProp() = default;

COLORREF CVoColorProp::GetColor() const noexcept
{
    // A value of another type, which SetValue permits, reads as 0, which is black.
    const COLORREF* color = std::get_if<COLORREF>(&GetValue());
    return color ? *color : 0;
}

void CVoColorProp::SetColor(COLORREF color) { SetValue(PropVariant(std::in_place_type<COLORREF>, color)); }
