#pragma once

#include <string>

#include "drawing/BaseProp.h"

// A yes/no row (kind code 2); its value text is "-1" for yes and "0" for no.
class CVoBooleanProp : public CVoBaseProp {
public:
    CVoBooleanProp(std::string strCaption, bool bValue, int nDataWord, std::string strKey);
    // A text literal would silently convert to yes.
    CVoBooleanProp(std::string, const char*, int, std::string) = delete;
    ~CVoBooleanProp() override;

    bool GetBool() const noexcept;
};
