#pragma once

#include <string>

#include "drawing/BaseProp.h"

// A category row (kind code 1): a text with a button that lets the user pick a category in the
// category tree dialog. The fillers switch typing off, so the button is the only way to change it.
class CVoCategoryProp : public CVoBaseProp {
public:
    CVoCategoryProp(std::string strCaption, std::string strValue, int nDataWord, std::string strKey);
    ~CVoCategoryProp() override;

    bool HasButton() const override { return true; }
    // On OK the value becomes the dialog's result text; on cancel it stays. No change is
    // notified from here: the list that shows the row does that.
    void OnClickButton() override;
};
