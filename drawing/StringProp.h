#pragma once

#include <string>

#include "drawing/BaseProp.h"

// A text row (kind code 1); with options and editing not allowed it is a choice-only row.
class CVoStringProp : public CVoBaseProp {
public:
    CVoStringProp(std::string strCaption, std::string strValue, int nDataWord, std::string strKey);
    ~CVoStringProp() override;
};
