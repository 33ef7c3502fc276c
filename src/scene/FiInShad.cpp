/*
 * Gives the inner shadow its defaults and runs it on the shared shadow code. Clip reads a region
 * only when rclip is not empty, and Render paints the colour with its alpha byte forced to 255
 * through the table.
 */
#include "scene/FiInShad.h"

void FiInShad::Init() {
    SetDefaults(0.5f, 1.0f, 50, 2.0f, 0.7853982f);
}

void FiInShad::Prepare(const Mat4& A) {
    PrepareView(A);
}

void FiInShad::Clip(CRect& rclip, const CRect& rshape, const CRect& V2) {
    region.SetRectEmpty();
    if (!enable || rclip.IsRectEmpty()) return;
    ClipRegion(rclip, rshape, V2);
}

void FiInShad::Render(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, float objOpacity) const {
    if (!enable || region.IsRectEmpty()) return;
    uint8_t table[256];
    Table(table, 1, objOpacity);
    Paint(gimg, ai, rclip, off, 0xFF000000u | PackRgb(HlsToRgb(color)), table, 3);
}
