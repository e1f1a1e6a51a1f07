/*
 * A text row whose button replaces the text with the category picked in a dialog.
 */
#include "drawing/CategoryProp.h"

#include "platform/CategoryPicker.h"

CVoCategoryProp::CVoCategoryProp(std::string strCaption, std::string strValue, int nDataWord, std::string strKey)
    : CVoBaseProp(std::move(strCaption), PropVariant(std::in_place_type<std::string>, std::move(strValue)), nDataWord,
                  1, std::move(strKey))
{
}

CVoCategoryProp::~CVoCategoryProp() = default;

void CVoCategoryProp::OnClickButton()
{
    // The result text is used only after a confirmed pick, so cancelling cannot blank the row.
    CategoryPickResult result = PickCategory();
    if (result.bConfirmed)
        SetValue(PropVariant(std::in_place_type<std::string>, std::move(result.strResult)));
}
