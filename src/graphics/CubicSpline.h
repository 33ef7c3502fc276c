#pragma once

#include <memory>

// Natural cubic spline through points with ascending x; all arithmetic double.
class CubicSpline {
  public:
    struct Node {
        double a, b, c, d; // value at the node and the coefficients of the segment ending there
        double x;
    };

    // Builds the spline through n points, freeing any previous nodes. A point
    // whose x does not exceed the x kept before it is left out, so the
    // segments never have zero or negative width.
    void Build(const double* xs, const double* ys, int n);

    // The value at x; outside the nodes the first or last segment's polynomial
    // goes on. A single node gives its value; an empty spline reports and gives 0.
    double Get(double x) const;

    int Count() const { return n; }

  private:
    std::unique_ptr<Node[]> splines;
    int n = 0;
};
