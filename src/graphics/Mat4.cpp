/*
 * Builds 4x4 transforms for row-vector points and applies them to points, directions and polar
 * pairs. Each builder edits an identity from MatIdentity. Products go through MatMultiply, which
 * sums into a temporary so the result may be one of its inputs. Points take an implicit w of 1 and
 * are divided by the resulting w'. Directions take a w of 0, so translation never reaches them.
 */
#include "graphics/Mat4.h"

#include <cmath>

Mat4 MatIdentity() {
    Mat4 r{};
    // Indices 0, 5, 10 and 15 are the diagonal of the row-by-row array; Mat4 r{} has already
    // zeroed the other twelve.
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

Mat4 MatScale(float s) {
    Mat4 r = MatIdentity();
    // m[10] stays 1, so this scale leaves z untouched.
    r.m[0] = r.m[5] = s;
    return r;
}

Mat4 MatScaleXY(float sx, float sy) {
    Mat4 r = MatIdentity();
    r.m[0] = sx;
    r.m[5] = sy;
    return r;
}

Mat4 MatTranslate(const Vec3& t) {
    Mat4 r = MatIdentity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 MatTranslateXY(float x, float y) {
    return MatTranslate({x, y, 0});
}

namespace {

// Identity turned in the plane of axes i and j: m[i][i] = m[j][j] = cos a,
// m[i][j] = -sin a, m[j][i] = sin a.
Mat4 PlaneRotation(float a, int i, int j) {
    Mat4 r = MatIdentity();
    float c = std::cos(a), s = std::sin(a);
    r.m[i * 4 + i] = r.m[j * 4 + j] = c;
    r.m[i * 4 + j] = -s;
    r.m[j * 4 + i] = s;
    return r;
}

} // namespace

Mat4 MatRotateZ(float a) {
    return PlaneRotation(a, 0, 1);
}
Mat4 MatRotateX(float a) {
    return PlaneRotation(a, 1, 2);
}
Mat4 MatRotateY(float a) {
    // The plane order (2, 0) rather than (0, 2) puts -sin a in m[2] and sin a in m[8].
    return PlaneRotation(a, 2, 0);
}

Mat4 MatShear(float a, float b) {
    Mat4 r = MatIdentity();
    // With row vectors, m[4] adds a*y to x' and m[1] adds b*x to y'.
    r.m[4] = a;
    r.m[1] = b;
    return r;
}

void MatMultiply(Mat4& r, const Mat4& a, const Mat4& b) {
    Mat4 t;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i * 4 + k] * b.m[k * 4 + j];
            t.m[i * 4 + j] = sum;
        }
    // Assigning r only once the sums are done keeps them right when r is a or b.
    r = t;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    MatMultiply(r, a, b);
    return r;
}

Vec3 MatTransformPoint(const Mat4& m, const Vec3& p) {
    const float* e = m.m;
    float x = p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12];
    float y = p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13];
    float z = p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14];
    float w = p.x * e[3] + p.y * e[7] + p.z * e[11] + e[15];
    if (w == 0) return {x, y, z};
    return {x / w, y / w, z / w};
}

Vec3 MatTransformVector(const Mat4& m, const Vec3& v) {
    const float* e = m.m;
    return {v.x * e[0] + v.y * e[4] + v.z * e[8], v.x * e[1] + v.y * e[5] + v.z * e[9],
            v.x * e[2] + v.y * e[6] + v.z * e[10]};
}

void MatTransformPolar(const Mat4& m, float& angle, float& length) {
    if (length == 0) return;
    Vec3 v = MatTransformVector(m, {std::cos(angle) * length, std::sin(angle) * length, 0});
    float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    length = len;
    if (!(len > 0) || std::isinf(len)) return; // the direction collapsed: keep the angle
    float cx = v.x / len;
    // Rounding can push the cosine just outside -1..1, where acos would give NaN.
    cx = cx > 1 ? 1 : (cx < -1 ? -1 : cx);
    float a = std::acos(cx);
    // acos gives 0..pi; a negative sine reflects it into the lower half turn. For v = (0, -2),
    // acos 0 is pi/2, and a full turn minus that gives 3pi/2.
    if (v.y / len < 0) a = 6.2831855f - a;
    angle = a;
}

float Mat4::ScaleVal(float v) const {
    Vec3 ex = MatTransformVector(*this, {1, 0, 0});
    Vec3 ey = MatTransformVector(*this, {0, 1, 0});
    float lx = std::sqrt(ex.x * ex.x + ex.y * ex.y);
    float ly = std::sqrt(ey.x * ey.x + ey.y * ey.y);
    // Example: MatScaleXY(2, 4) gives lx = 2 and ly = 4, so ScaleVal(v) returns 3v; any rotation
    // about z returns v.
    return (lx + ly) * 0.5f * v;
}
