// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>

class QScreen;

// Converts the window's layout unit, the twip (1/1440 inch), to pixels and back at the screen's
// logical DPI: 15 twips per pixel at 96 DPI.
class TwipScale
{
public:
    static constexpr double TwipsPerInch = 1440.0;

    explicit TwipScale(double logicalDpi = 96.0);
    static TwipScale forScreen(const QScreen *screen);

    double twipsPerPixel() const { return TwipsPerInch / m_dpi; }
    int toPixels(double twips) const;
    double toTwips(int pixels) const { return pixels * twipsPerPixel(); }
    QRect toPixels(double left, double top, double width, double height) const;

private:
    double m_dpi;
};
