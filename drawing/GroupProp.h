#pragma once

#include <string>

#include "drawing/BaseProp.h"

// A group caption; its rows are added under it with AddSubItem.
class CVoGroupProp : public CVoBaseProp {
public:
    explicit CVoGroupProp(std::string strCaption);
    ~CVoGroupProp() override;
};
