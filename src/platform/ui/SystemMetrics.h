#pragma once

#include "platform/core/SysColors.h"

// The system metrics of the primary screen; the frame metrics are fixed.
// 0 for an unknown index.
int GetSystemMetrics(int index);

// For tests: the screen size GetSystemMetrics reports (0 x 0 restores the
// primary screen's).
void SetScreenSize(int width, int height);
