#include "editing/FuncTool.h"

bool CVoFuncTool::Start(CDeviceContext&, const CRect&, int, TreeType, CPoint) { return true; }
