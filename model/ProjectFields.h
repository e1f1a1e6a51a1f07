/*
 * Three compile-time tables pair the string resource of a caption with the property key whose
 * value stands beside it, so that code showing project, designer or customer fields can loop over
 * them. The order of the entries is the order such a loop meets them. The keys are plain property
 * names: changing one here loses the link to values already stored under the old name.
 */
#pragma once

#include <utility>

#include "resources/StringIds.h"

// The project's own fields, caption and key, as the title blocks, the property page and the
// project's property list show them.
inline constexpr std::pair<int, const char*> kProjectFields[] = {{IDS_PROJECT_NAME, "ProjectName"},
                                                                 {IDS_TITLE_PROJECT_NUMBER, "ProjectNumber"},
                                                                 {IDS_TITLE_REVISION, "Revision"},
                                                                 {IDS_TITLE_DATE, "Date"}};
// The designer's and the customer's fields.
inline constexpr std::pair<int, const char*> kDesignerFields[] = {
    {IDS_DESIGNER_CONTACT, "DesignerContact"},
    {IDS_DESIGNER_NAME, "DesignerName"},
    {IDS_DESIGNER_STREET, "DesignerStreet"},
    {IDS_DESIGNER_CITY, "DesignerCity"},
    {IDS_DESIGNER_POSTAL_CODE, "DesignerPostalCode"},
    {IDS_DESIGNER_COUNTRY, "DesignerCountry"},
    {IDS_DESIGNER_PHONE, "DesignerPhone"},
    {IDS_DESIGNER_FAX, "DesignerFax"},
    {IDS_DESIGNER_EMAIL, "DesignerEmail"},
};
// Matches kDesignerFields entry for entry, with the same nine suffixes in the same order.
inline constexpr std::pair<int, const char*> kCustomerFields[] = {
    {IDS_CUSTOMER_CONTACT, "CustomerContact"},
    {IDS_CUSTOMER_NAME, "CustomerName"},
    {IDS_CUSTOMER_STREET, "CustomerStreet"},
    {IDS_CUSTOMER_CITY, "CustomerCity"},
    {IDS_CUSTOMER_POSTAL_CODE, "CustomerPostalCode"},
    {IDS_CUSTOMER_COUNTRY, "CustomerCountry"},
    {IDS_CUSTOMER_PHONE, "CustomerPhone"},
    {IDS_CUSTOMER_FAX, "CustomerFax"},
    {IDS_CUSTOMER_EMAIL, "CustomerEmail"},
};
