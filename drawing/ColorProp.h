#pragma once

#include <string>

#include "drawing/BaseProp.h"
#include "platform/Types.h"

// A colour row (kind code 3); the appliers read the edited colour with GetColor.
class CVoColorProp : public CVoBaseProp {
public:
    CVoColorProp(std::string strCaption, COLORREF color, int nDataWord, std::string strKey);
    ~CVoColorProp() override;

    COLORREF GetColor() const noexcept;
    void SetColor(COLORREF color);
};
