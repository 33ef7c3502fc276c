/*
 * Helpers shared by the blocks that blur the shape's mask: the step count, region growth, and the
 * blurred copy of the mask over a region.
 */
#include "scene/FiRegion.h"

#include "graphics/KxAlpha.h"
#include "graphics/ReportError.h"
#include "scene/PropValue.h"

#include <algorithm>

int32_t RegionSteps(float reach) {
    // Example: a reach of 0.4 rounds to 0 and gives 1.
    return static_cast<int32_t>(std::clamp<PropValue>(PropRound(reach), 1, 1 << 24));
}

void GrowRegion(CRect& region, int32_t n) {
    VERIFY_STATUS_T("rclip.IsRectEmpty()", region.IsRectEmpty() ? 1 : 0);
    region.InflateRect(3 * n, 3 * n);
}

void AddRegion(CRect& rclip, CRect& region, int32_t n) {
    rclip.UnionRect(rclip, region);
    GrowRegion(region, n);
}

bool RegionMask(const KxAlpha& ai, const CRect& rclip, const CRect& region, float radius, KxAlpha& out) {
    KxAlpha copy;
    if (!VERIFY_CALL_T("m1.Init(region.Width(),region.Height())!=NULL",
                       copy.Init(region.Width(), region.Height()) != nullptr)) {
        out.Free();
        return false;
    }
    // Places the mask at rclip's offset inside region, leaving the 3 n margin for the blur to
    // spread into.
    ai.Blit(copy, rclip.left - region.left, rclip.top - region.top);
    if (!copy.Blur(copy, radius)) {
        out.Free();
        return false;
    }
    out.Swap(copy);
    return out.data != nullptr;
}
