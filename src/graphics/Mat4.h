#pragma once

// 4x4 single-precision matrix, 16 floats row by row (m[0]..m[3] the first row).
// Points are row vectors: (x, y, z, 1) times the matrix; the translation lies in
// m[12], m[13], m[14]. Every builder starts from the identity; angles in radians.

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

struct Mat4 {
    float m[16];

    // v times the mean length of the images of the unit x and y directions
    // (their x and y parts only).
    float ScaleVal(float v) const;

    bool operator==(const Mat4&) const = default;
};

Mat4 MatIdentity();
Mat4 MatScale(float s); // x and y only
Mat4 MatScaleXY(float sx, float sy);
Mat4 MatTranslate(const Vec3& t);
Mat4 MatTranslateXY(float x, float y);
Mat4 MatRotateZ(float a);
Mat4 MatRotateX(float a);
Mat4 MatRotateY(float a);
Mat4 MatShear(float a, float b); // m[4] = a, m[1] = b

// r = a x b, accumulated in single precision for k = 0..3: applying r to a
// point applies a, then b. r may be a or b.
void MatMultiply(Mat4& r, const Mat4& a, const Mat4& b);
Mat4 operator*(const Mat4& a, const Mat4& b);

// (x, y, z, 1) times m, divided by w'; when w' is 0 the undivided x', y', z'.
Vec3 MatTransformPoint(const Mat4& m, const Vec3& p);
// (x, y, z, 0) times m.
Vec3 MatTransformVector(const Mat4& m, const Vec3& v);
// Carries a polar pair (angle in radians, length) through m in place. A zero
// length, or a matrix that collapses the direction, leaves the angle alone.
void MatTransformPolar(const Mat4& m, float& angle, float& length);
