/*
 * Build keeps the points with rising x as nodes holding their value in a, solves for c, the second
 * derivative at each node (zero at both ends), then derives d (third derivative) and b (slope at
 * the node) for the segment ending there; Get expands around one node.
 */
#include "graphics/CubicSpline.h"

#include "graphics/ReportError.h"

#include <vector>

void CubicSpline::Build(const double* xs, const double* ys, int count) {
    splines.reset();
    n = 0;
    if (count <= 0) return;
    splines = std::make_unique<Node[]>(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (n > 0 && !(xs[i] > splines[n - 1].x)) continue;
        splines[n] = Node{ys[i], 0, 0, 0, xs[i]};
        ++n;
    }
    if (n < 2) return;

    Node* s = splines.get();
    s[0].c = s[n - 1].c = 0;
    std::vector<double> alpha(static_cast<size_t>(n - 1), 0.0), beta(static_cast<size_t>(n - 1), 0.0);
    // Tridiagonal system solved by forward sweep and back substitution: nodes (0, 0), (1, 1), (2,
    // 0) give alpha = -1/4 and beta = -3, so the middle c is -3.
    for (int i = 1; i < n - 1; ++i) {
        double hi = s[i].x - s[i - 1].x, hi1 = s[i + 1].x - s[i].x;
        double A = hi, C = 2 * (hi + hi1), B = hi1;
        double F = 6 * ((s[i + 1].a - s[i].a) / hi1 - (s[i].a - s[i - 1].a) / hi);
        double z = A * alpha[i - 1] + C;
        alpha[i] = -B / z;
        beta[i] = (F - A * beta[i - 1]) / z;
    }
    for (int i = n - 2; i > 0; --i)
        s[i].c = alpha[i] * s[i + 1].c + beta[i];
    for (int i = n - 1; i > 0; --i) {
        double h = s[i].x - s[i - 1].x;
        s[i].d = (s[i].c - s[i - 1].c) / h;
        s[i].b = h * (2 * s[i].c + s[i - 1].c) / 6 + (s[i].a - s[i - 1].a) / h;
    }
}

double CubicSpline::Get(double x) const {
    if (!VERIFY_CALL_T("splines!=NULL", splines != nullptr)) return 0;
    if (n == 1) return splines[0].a;
    const Node* s;
    if (x <= splines[0].x) {
        s = &splines[1];
    } else if (x >= splines[n - 1].x) {
        s = &splines[n - 1];
    } else {
        int i = 0, j = n - 1;
        // Keeps splines[i].x < x <= splines[j].x, so j ends up as the node closing x's segment.
        while (i + 1 < j) {
            int k = i + (j - i) / 2;
            if (x <= splines[k].x)
                j = k;
            else
                i = k;
        }
        s = &splines[j];
    }
    double dx = x - s->x;
    return s->a + (s->b + (s->c / 2 + s->d * dx / 6) * dx) * dx;
}
