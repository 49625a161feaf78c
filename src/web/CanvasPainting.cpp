#include "web/CanvasPainting.h"

#include <algorithm>
#include <cmath>

#include "web/Page.h"

namespace worm {

namespace {

uint32_t PageColour(uint32_t c) {
    return static_cast<uint32_t>(RedOf(c)) << 16 | static_cast<uint32_t>(GreenOf(c)) << 8 |
           static_cast<uint32_t>(BlueOf(c));
}

void FillRect(const PixelRect& r, uint32_t rgb) {
    if (!r.empty()) worm_page_fill_rect(r.x, r.y, r.w, r.h, rgb);
}

// The outline is the figure's outermost pixel ring, filled rather than
// stroked, as on the desktop: a stroke centred on the edge lands half a pixel
// off and thins one side.
void Paint(const Shape& s, const DevicePixels& device) {
    const PixelRect r = Snapped(s.figure());
    if (r.empty()) return;
    const uint32_t fill = PageColour(s.fillColour());
    if (s.kind() == ShapeKind::Rectangle) {
        if (s.solid()) {
            FillRect(device.map(r), OutlineColour);
            FillRect(device.map(r.adjusted(1, 1, -1, -1)), fill);
        } else {
            FillRect(device.map({r.x, r.y, r.w, 1}), OutlineColour);
            FillRect(device.map({r.x, r.y + r.h - 1, r.w, 1}), OutlineColour);
            FillRect(device.map({r.x, r.y, 1, r.h}), OutlineColour);
            FillRect(device.map({r.x + r.w - 1, r.y, 1, r.h}), OutlineColour);
        }
        return;
    }
    // Corners of a quarter of the side, the inner ring's one pixel less.
    const PixelRect d = device.map(r);
    const int kind = s.kind() == ShapeKind::Circle ? 2 : 1;
    worm_page_fill_figure(kind, d.x, d.y, d.w, d.h, d.w / 4.0, device.line(), OutlineColour, fill,
                          s.solid() ? 1 : 0);
}

}  // namespace

PixelRect Snapped(const Box& b) {
    return {static_cast<int>(std::floor(b.left)), static_cast<int>(std::floor(b.top)),
            static_cast<int>(std::lround(b.width)), static_cast<int>(std::lround(b.height))};
}

// One pixel round the figure for its outline's smoothing.
PixelRect Covered(const Box& figure) { return Snapped(figure).adjusted(-1, -1, 1, 1); }

int DevicePixels::at(int css) const { return static_cast<int>(std::lround(css * ratio_)); }

PixelRect DevicePixels::map(const PixelRect& css) const {
    const int left = at(css.x);
    const int top = at(css.y);
    return {left, top, at(css.x + css.w) - left, at(css.y + css.h) - top};
}

PixelRect DevicePixels::touched(const PixelRect& css) const {
    const int left = static_cast<int>(std::floor(css.x * ratio_));
    const int top = static_cast<int>(std::floor(css.y * ratio_));
    return {left, top, static_cast<int>(std::ceil((css.x + css.w) * ratio_)) - left,
            static_cast<int>(std::ceil((css.y + css.h) * ratio_)) - top};
}

int DevicePixels::line() const { return std::max(1, static_cast<int>(std::lround(ratio_))); }

void PaintScene(const Scene& scene, const std::vector<PixelRect>& region,
                const DevicePixels& device) {
    // A tick asks for three cells: the other shapes are not touched.
    const auto paint = [&](const Shape& s) {
        if (!s.visible()) return;
        const PixelRect covered = Covered(s.figure());
        if (std::any_of(region.begin(), region.end(),
                        [&](const PixelRect& r) { return r.intersects(covered); }))
            Paint(s, device);
    };
    ForEachShape(scene, paint);
}

}  // namespace worm
