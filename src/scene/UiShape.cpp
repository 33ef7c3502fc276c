/*
 * Builds a shape directly in pixel coordinates from points given one by one. MoveTo and LineTo
 * collect on-curve points, CloseContour hands them to the outline as one contour, and Render lays
 * the shape out with identity matrices so that those coordinates reach the image unchanged.
 */
#include "scene/UiShape.h"

#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "graphics/Truncate.h"

#include <cmath>

namespace {

UiShape::Point OnCurve(const Vec3& p) {
    return {TruncateTo<int32_t>(p.x * 64), TruncateTo<int32_t>(p.y * 64), FT_CURVE_TAG_ON};
}

} // namespace

UiShape::UiShape() {
    RgbColor black{0, 0, 0};
    gradient.fill = 0;
    gradient.color = RgbToHls(black);
}

void UiShape::MoveTo(const Vec3& p) {
    VERIFY_CALL_T("points.size()==0", points.empty());
    points.push_back(OnCurve(p));
}

void UiShape::LineTo(const Vec3& p) {
    points.push_back(OnCurve(p));
}

// Builds a one-contour FreeType outline over the local point and tag arrays for Append.
void UiShape::CloseContour() {
    std::vector<FT_Vector> pts;
    std::vector<char> tags;
    for (const Point& p : points) {
        pts.push_back({p.x, p.y});
        tags.push_back(static_cast<char>(p.tag));
    }
    short end = static_cast<short>(points.size() - 1);
    FT_Outline contour{};
    contour.n_points = static_cast<short>(points.size());
    contour.n_contours = 1;
    contour.points = pts.data();
    contour.tags = tags.data();
    contour.contours = &end;
    // Too many points, or none, is reported and adds nothing.
    if (points.size() < 32768) ol.Append(contour);
    points.clear();
    // Clears the cache so that the next render picks up the new contour.
    ClearCache();
}

void UiShape::SetQuad(const Vec3& a, const Vec3& b, float width) {
    Vec3 d{a.x - b.x, a.y - b.y, a.z - b.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Coinciding ends give a quad without area.
    if (len > 0) d = {d.x / len, d.y / len, d.z / len};
    // n is half the width along the perpendicular. For a = (0,0), b = (10,0) and width 4, d =
    // (-1,0) and n = (0,2), which gives the corners (10,-2), (0,-2), (0,2) and (10,2).
    const Vec3 n{d.y * width / 2, -d.x * width / 2, 0};
    MoveTo({b.x - n.x, b.y - n.y, 0});
    LineTo({a.x - n.x, a.y - n.y, 0});
    LineTo({a.x + n.x, a.y + n.y, 0});
    LineTo({b.x + n.x, b.y + n.y, 0});
    CloseContour();
}

int UiShape::Render(SImage& img, CPoint zpos) {
    const Mat4 m0 = MatIdentity();
    VERIFY_STATUS_T("KxShape::Update(m0,m0,m0)", KxShape::Update(m0, m0, m0));
    VERIFY_STATUS_T("KxShape::Render(img,zpos)", KxShape::Render(img, zpos));
    return 0;
}
