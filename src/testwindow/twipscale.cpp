// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "twipscale.h"

#include <QScreen>

#include <cmath>

TwipScale::TwipScale(double logicalDpi)
    : m_dpi(logicalDpi > 0 ? logicalDpi : 96.0)
{ }

TwipScale TwipScale::forScreen(const QScreen *screen)
{
    return TwipScale(screen ? screen->logicalDotsPerInchY() : 96.0);
}

int TwipScale::toPixels(double twips) const
{
    return int(std::lround(twips / twipsPerPixel()));
}

QRect TwipScale::toPixels(double left, double top, double width, double height) const
{
    // Edges are rounded, not sizes, so that neighbouring controls keep their gaps.
    const int x0 = toPixels(left);
    const int y0 = toPixels(top);
    return QRect(x0, y0, toPixels(left + width) - x0, toPixels(top + height) - y0);
}
