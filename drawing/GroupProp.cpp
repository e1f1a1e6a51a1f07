/*
 * Passes the caption on to the base property and adds nothing else.
 */
#include "drawing/GroupProp.h"

CVoGroupProp::CVoGroupProp(std::string strCaption) : CVoBaseProp(std::move(strCaption)) {}

CVoGroupProp::~CVoGroupProp() = default;
