#pragma once

#include <vector>

// The union of convex polygons that all hold one point c, as one polygon:
// star-shaped about c, reaching in each direction as far as the furthest of
// them.
class StarUnion {
  public:
    struct Vec {
        double x, y;
    };

    explicit StarUnion(Vec c) : c_(c) {}

    // Adds the convex hull of pts and c.
    void Add(std::vector<Vec> pts);
    // The union's outline, turning counter-clockwise, without points in
    // line with their neighbours.
    std::vector<Vec> Outline() const;

  private:
    // An edge of a hull seen from c, from direction `from` on (radians
    // counter-clockwise from the hull's first seen edge) to `to`.
    struct Edge {
        Vec a, b;
        double from, to;
    };
    // The edges of one hull seen from c, in turn, from direction `start`.
    struct Chain {
        double start;
        std::vector<Edge> edges;
    };

    // How far from c the ray in direction d meets edge e.
    double Reach(const Edge& e, Vec d) const;
    // The edge of es reaching furthest in direction d, or none.
    const Edge* Furthest(const std::vector<const Edge*>& es, Vec d) const;
    // The point where the ray in direction d meets e (c with no edge).
    Vec At(const Edge* e, Vec d) const;
    // The outline between directions lo and hi (at angles lo and hi, unit
    // vectors dlo and dhi), from lo (not included) on, where es are the edges
    // seen there.
    void Between(const std::vector<const Edge*>& es, double lo, Vec dlo, double hi, Vec dhi, int depth,
                 std::vector<Vec>& out) const;

    Vec c_;
    std::vector<Chain> chains_;
};
