// CVoProject: snapping of walls, windows, doors and channel pieces onto each other.
#include "model/Project.h"

CPoint CVoProject::SnapToWallsAndChannels(const CVoDataCollection&, int, int, int, TreeType, CPoint, CPoint proposed,
                                          int*, CPoint*)
{
    return proposed;
}

CPoint CVoProject::SnapResizeToWallsAndChannels(int, int, int, TreeType, CPoint, CPoint second) { return second; }
