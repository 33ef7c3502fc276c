/*
 * Answers GetSystemMetrics: screen sizes come from SetScreenSize's override or the primary screen,
 * other known metrics are fixed, and the rest are 0.
 */
#include "platform/ui/SystemMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
int g_w = 0, g_h = 0;
} // namespace

void SetScreenSize(int width, int height) {
    g_w = width;
    g_h = height;
}

int GetSystemMetrics(int index) {
    QScreen* s = QGuiApplication::primaryScreen();
    switch (index) {
    // Each axis falls back on its own: after SetScreenSize(800, 0) the width is 800 and the height
    // is the screen's own.
    case SM_CXSCREEN: return g_w ? g_w : s ? s->geometry().width() : 0;
    case SM_CYSCREEN: return g_h ? g_h : s ? s->geometry().height() : 0;
    case SM_CXVSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON: return 32;
    default: return 0;
    }
}
