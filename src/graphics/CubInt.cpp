/*
 * Each Add after the first turns the previous and the new point into one segment's polynomial
 * stored with its ends; Get scans segments in order, so at a shared end the earlier one answers.
 */
#include "graphics/CubInt.h"

#include "graphics/ReportError.h"

CubInt::CubInt(int count, int32_t smooth_) : ns(count < 0 ? 0 : count), smooth(smooth_) {
    if (ns > 1) segs = std::make_unique<Segment[]>(static_cast<size_t>(ns - 1));
}

void CubInt::Add(float x, float y) {
    if (!VERIFY_CALL_T("cur<=ns", cur + 1 <= ns)) return;
    if (cur > 0) {
        Segment& s = segs[cur - 1];
        float x0 = lx, y0 = ly;
        if (x0 < x && smooth) {
            // E.g. (0, 0) and (1, 1): D = -1, a = -2, b = 3, c = d = 0, so y = 3x² - 2x³, flat at
            // both ends.
            float D = (x0 - x) * (x0 - x) * (x0 - x);
            s.a = -2 * (y0 - y) / D;
            s.b = 3 * (y0 - y) * (x0 + x) / D;
            s.c = -6 * (y0 - y) * x0 * x / D;
            s.d = (3 * y0 * x0 * x * x + x0 * x0 * x0 * y - 3 * x0 * x0 * y * x - y0 * x * x * x) / D;
        } else if (x0 < x) {
            s.a = s.b = 0;
            s.c = (y0 - y) / (x0 - x);
            s.d = (x0 * y - y0 * x) / (x0 - x);
        } else {
            // A point not right of the last leaves a zero segment, which Get matches only when its
            // ends share x, returning y0.
            s.a = s.b = s.c = s.d = 0;
        }
        s.x0 = x0;
        s.x1 = x;
        s.y0 = y0;
        s.y1 = y;
    }
    ++cur;
    lx = x;
    ly = y;
}

float CubInt::Get(float x) const {
    VERIFY_CALL_T("cur==ns", cur == ns);
    int n = cur - 1; // segments built
    if (n <= 0) return cur == 1 ? ly : 0.0f;
    if (x < segs[0].x0) return segs[0].y0;
    for (int i = 0; i < n; ++i) {
        const Segment& s = segs[i];
        if (s.x0 <= x && x <= s.x1) {
            if (s.x0 >= s.x1) return s.y0;
            return ((s.a * x * x * x + s.b * x * x) + s.c * x) + s.d;
        }
    }
    return segs[n - 1].y1;
}
