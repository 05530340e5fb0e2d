#include "engine/render/SpriteOutline.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

struct Span {
    int low = 0, high = 0;  // rows [low, high); empty when low >= high
    bool empty() const { return low >= high; }
};

std::uint32_t PixelAt(const Image& img, int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y) * img.width + x;
    if (img.format == PixelFormat::Alpha) return 0x00FFFFFFu | (std::uint32_t{img.pixels[i]} << 24);
    std::uint32_t v;
    std::memcpy(&v, &img.pixels[i * 4], 4);
    return v;
}

std::uint8_t AlphaOf(std::uint32_t pixel) {
    std::uint8_t rgba[4];
    std::memcpy(rgba, &pixel, 4);
    return rgba[3];
}

// The opaque value most pixels share: the majority vote over the opaque pixels (when no value
// holds a majority it is merely some opaque value, and the solid parts come out small).
std::uint32_t CommonOpaque(const Image& img, bool& found) {
    std::uint32_t candidate = 0;
    long votes = 0;
    found = false;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint32_t p = PixelAt(img, x, y);
            if (AlphaOf(p) != 255) continue;
            found = true;
            if (votes == 0) candidate = p;
            votes += p == candidate ? 1 : -1;
        }
    return candidate;
}

// Per column: the rows holding alpha above zero, and the longest run of rows equal to `solid`.
void ScanColumns(const Image& img, std::uint32_t solid, bool withSolid, std::vector<Span>& shown,
                 std::vector<Span>& runs) {
    shown.assign(static_cast<std::size_t>(img.width), Span{img.height, 0});
    runs.assign(static_cast<std::size_t>(img.width), Span{});
    for (int x = 0; x < img.width; ++x) {
        Span& s = shown[static_cast<std::size_t>(x)];
        Span& best = runs[static_cast<std::size_t>(x)];
        int runStart = -1;
        for (int y = 0; y <= img.height; ++y) {
            const std::uint32_t p = y < img.height ? PixelAt(img, x, y) : 0u;
            if (y < img.height && AlphaOf(p) != 0) {
                s.low = std::min(s.low, y);
                s.high = y + 1;
            }
            const bool inRun = withSolid && y < img.height && p == solid;
            if (inRun && runStart < 0) runStart = y;
            if (!inRun && runStart >= 0) {
                if (y - runStart > best.high - best.low) best = {runStart, y};
                runStart = -1;
            }
        }
    }
}

}  // namespace

SpriteOutline OutlineOf(const Image& img, int bandWidth) {
    SpriteOutline out;
    const int w = img.width, h = img.height;
    if (w <= 0 || h <= 0) return out;
    bandWidth = std::max(bandWidth, 1);
    bool anyOpaque = false;
    const std::uint32_t solid = CommonOpaque(img, anyOpaque);
    std::memcpy(out.solid, &solid, 4);
    std::vector<Span> shown, runs;
    ScanColumns(img, solid, anyOpaque, shown, runs);

    // Per band, over its columns and one either side (bilinear filtering reads a texel's
    // neighbours): the rows that can show, one more each way, and the solid rows, one fewer each
    // way except at the picture's edges, where the edge texel is read again.
    const int bands = (w + bandWidth - 1) / bandWidth;
    std::vector<Span> bandShown(static_cast<std::size_t>(bands)), bandSolid(static_cast<std::size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        const int from = std::max(0, b * bandWidth - 1), to = std::min(w - 1, (b + 1) * bandWidth);
        Span s{h, 0}, r{0, h};
        for (int x = from; x <= to; ++x) {
            const Span& c = shown[static_cast<std::size_t>(x)];
            if (!c.empty()) s = {std::min(s.low, c.low), std::max(s.high, c.high)};
            const Span& run = runs[static_cast<std::size_t>(x)];
            r = {std::max(r.low, run.low), std::min(r.high, run.high)};
        }
        if (!s.empty()) s = {std::max(0, s.low - 1), std::min(h, s.high + 1)};
        if (!r.empty()) r = {r.low == 0 ? 0 : r.low + 1, r.high == h ? h : r.high - 1};
        bandShown[static_cast<std::size_t>(b)] = s;
        bandSolid[static_cast<std::size_t>(b)] = r.empty() ? Span{} : r;
    }
    // Neighbouring solid parts that do not meet at their cut cannot share it: the smaller goes.
    for (int b = 0; b + 1 < bands; ++b) {
        Span& l = bandSolid[static_cast<std::size_t>(b)];
        Span& r = bandSolid[static_cast<std::size_t>(b) + 1];
        if (l.empty() || r.empty() || std::max(l.low, r.low) < std::min(l.high, r.high)) continue;
        (l.high - l.low < r.high - r.low ? l : r) = Span{};
    }

    out.cuts.resize(static_cast<std::size_t>(bands) + 1);
    for (int k = 0; k <= bands; ++k) {
        SpriteOutline::Cut& cut = out.cuts[static_cast<std::size_t>(k)];
        cut.x = std::min(k * bandWidth, w);
        Span s{h, 0};
        Span r{0, h};
        bool solidBoth = true;
        const Span* oneSolid = nullptr;
        for (int b : {k - 1, k}) {
            if (b < 0 || b >= bands) continue;
            const Span& bs = bandShown[static_cast<std::size_t>(b)];
            if (!bs.empty()) s = {std::min(s.low, bs.low), std::max(s.high, bs.high)};
            const Span& br = bandSolid[static_cast<std::size_t>(b)];
            if (br.empty()) {
                solidBoth = false;
            } else {
                oneSolid = &br;
                r = {std::max(r.low, br.low), std::min(r.high, br.high)};
            }
        }
        if (s.empty()) s = {0, 0};
        cut.bottom = static_cast<float>(s.low);
        cut.top = static_cast<float>(s.high);
        // Where a band beside the cut has no solid part, the solid parts narrow to a point at
        // it, inside the other band's solid rows if it has any.
        const int m = oneSolid ? oneSolid->low : s.low;
        if (!solidBoth || r.empty()) r = {m, m};
        cut.solidLow = static_cast<float>(r.low);
        cut.solidHigh = static_cast<float>(r.high);
        out.hasSolid = out.hasSolid || !r.empty();
    }
    return out;
}

double SpriteOutline::Area() const {
    double a = 0.0;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
        a += (cuts[k + 1].x - cuts[k].x) * 0.5 * ((cuts[k].top - cuts[k].bottom) + (cuts[k + 1].top - cuts[k + 1].bottom));
    return a;
}

double SpriteOutline::SolidArea() const {
    double a = 0.0;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
        a += (cuts[k + 1].x - cuts[k].x) * 0.5 *
             ((cuts[k].solidHigh - cuts[k].solidLow) + (cuts[k + 1].solidHigh - cuts[k + 1].solidLow));
    return a;
}

}  // namespace engine
