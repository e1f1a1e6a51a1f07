#pragma once

// Liang-Barsky: the part [t0, t1] of the segment from a to b inside the box from (left, top) to
// (right, bottom), edges included, with left <= right and top <= bottom; false when none.
inline bool ClipSegment(double ax, double ay, double bx, double by, double left, double top, double right,
                        double bottom, double& t0, double& t1) noexcept
{
    t0 = 0.0;
    t1 = 1.0;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - left, right - ax, ay - top, bottom - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    return true;
}
