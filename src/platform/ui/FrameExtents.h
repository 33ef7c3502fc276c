#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// The frame the window manager will draw around top-level widget w once it
// is shown, asked of it beforehand (_NET_REQUEST_FRAME_EXTENTS) once per
// widget; none where no window manager answers (another window system, or
// no manager that offers the request).
std::optional<QMargins> ExpectedFrame(QWidget* w);
