#pragma once

// Window positions and sizes are stored in twips, 1440 to the inch, converted
// with the screen's logical DPI (15 twips per pixel at 96 DPI).
namespace Twips {

inline constexpr double PerInch = 1440.0;

inline int toPixels(double twips, double logicalDpi = 96.0)
{
    return int(twips * logicalDpi / PerInch + (twips < 0 ? -0.5 : 0.5));
}

inline int fromPixels(int pixels, double logicalDpi = 96.0)
{
    const double twips = pixels * PerInch / logicalDpi;
    return int(twips + (twips < 0 ? -0.5 : 0.5));
}

} // namespace Twips
