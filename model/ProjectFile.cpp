#include "model/Project.h"

#include "platform/Archive.h"

void CVoProject::Serialize(Archive& ar) { CVoObject::Serialize(ar); }
