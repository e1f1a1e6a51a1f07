#pragma once

#include <vector>

#include "drawing/DataCollection.h"

// The members of a collection that are of the kind, in the collection's order.
template <class Kind>
std::vector<const Kind*> DataOfKind(const CVoDataCollection& collection)
{
    std::vector<const Kind*> members;
    for (const auto& data : collection.GetData()) {
        if (const auto* member = dynamic_cast<const Kind*>(data.get()))
            members.push_back(member);
    }
    return members;
}
