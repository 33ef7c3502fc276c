/*
 * Moves every point of a FreeType outline outward, or inward for negative r, along the direction
 * of its corner, one contour at a time.
 */
#include "scene/EmboldenOutline.h"

#include "graphics/Truncate.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct Normal {
    float x, y;
};

// Adds a 26.6 move to a coordinate, saturating instead of overflowing.
FT_Pos Moved(FT_Pos v, float d) {
    // The move is truncated toward zero first, and the sum is then held to the int32 range; for
    // example, v = INT32_MAX - 10 with d = 50.7 gives INT32_MAX.
    const int64_t m = TruncateTo<int32_t>(d);
    const int64_t r = static_cast<int64_t>(v) + m;
    if (r > INT32_MAX) return INT32_MAX;
    if (r < INT32_MIN) return INT32_MIN;
    return static_cast<FT_Pos>(r);
}

} // namespace

void EmboldenOutline(FT_Outline& outline, float r) {
    std::vector<Normal> normals;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        // A contour end that goes backward or lies past the points stops the loop, and later
        // contours are left unmoved.
        if (last < first || last >= outline.n_points) break;
        const int n = last - first + 1;
        FT_Vector* p = outline.points + first;
        // normals[i]: the segment from point i to its successor.
        normals.assign(size_t(n), Normal{0, 0});
        for (int i = 0; i < n; ++i) {
            const int j = i + 1 < n ? i + 1 : 0;
            const float dx = static_cast<float>(p[j].x - p[i].x);
            const float dy = static_cast<float>(p[j].y - p[i].y);
            const float len = std::sqrt(dx * dx + dy * dy);
            // A segment (dx, dy) gets the normal (dy, -dx) / len; a zero-length segment keeps (0,
            // 0).
            if (len > 0) normals[size_t(i)] = {dy / len, -dx / len};
        }
        for (int i = 0; i < n; ++i) {
            const Normal& in = normals[size_t(i > 0 ? i - 1 : n - 1)];
            const Normal& out = normals[size_t(i)];
            const float sx = in.x + out.x, sy = in.y + out.y;
            const float len = std::sqrt(sx * sx + sy * sy);
            // Opposite normals, or two zero normals, leave the point where it is. A corner with
            // normals (0, -1) and (1, 0) and r 64 moves by -45.25 and 45.25, which truncate to -45
            // and 45.
            if (len == 0) continue;
            p[i].x = Moved(p[i].x, -r * (sx / len));
            p[i].y = Moved(p[i].y, -r * (sy / len));
        }
        first = last + 1;
    }
}
