#pragma once

#include <cstdint>
#include <vector>

#include "platform/Scene.h"

namespace worm {

// A rectangle on whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h &&
               o.y < y + h;
    }
    PixelRect adjusted(int dx1, int dy1, int dx2, int dy2) const {
        return {x + dx1, y + dy1, w - dx1 + dx2, h - dy1 + dy2};
    }
    bool operator==(const PixelRect&) const = default;
};

// A box on whole CSS pixels, as the desktop snaps it: a half-pixel offset
// falls to the pixel above or left, which lines segments and food up with
// the walls.
PixelRect Snapped(const Box& box);

// The area a figure covers, its outline's smoothing included: what a change
// of it repaints.
PixelRect Covered(const Box& figure);

// CSS pixels to the canvas's device pixels. Every edge lands on a whole
// device pixel, so straight edges stay crisp at any ratio (1.5 included).
class DevicePixels {
public:
    explicit DevicePixels(double ratio) : ratio_(ratio) {}
    double ratio() const { return ratio_; }
    int at(int css) const;
    PixelRect map(const PixelRect& css) const;
    // The device pixels a CSS rectangle touches, whole or in part.
    PixelRect touched(const PixelRect& css) const;
    // One CSS pixel's width, the outline's, never under one device pixel.
    int line() const;

private:
    double ratio_;
};

// The colours the page draws with: 0xRRGGBB.
constexpr uint32_t FaceColour = 0xEFEFEF;
constexpr uint32_t OutlineColour = 0x000000;

// Paints the scene's visible shapes that meet `region` (CSS pixels), bottom
// layer first, every outline (the field frame's too) in OutlineColour, onto
// the canvas the page has clipped to the region.
void PaintScene(const Scene& scene, const std::vector<PixelRect>& region,
                const DevicePixels& device);

}  // namespace worm
