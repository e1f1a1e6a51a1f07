// CVoProject: printing the project's documents and drawings.
#include "model/Project.h"

void CVoProject::PrintAll(CDeviceContext&, int, int, int, int, PrintMode) {}

void CVoProject::PrintBillOfMaterials(CDeviceContext&, const CRect&, TreeType) {}

void CVoProject::PrintListDocument(CDeviceContext&, const CRect&, TreeType, int) {}
