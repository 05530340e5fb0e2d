#include "engine/render/SpriteOutline.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

constexpr std::size_t kMostFlats = 4;

struct Rows {
    int low = 0, high = 0;  // [low, high); empty when low >= high
    bool empty() const { return low >= high; }
};

std::uint32_t PixelAt(const Image& img, int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y) * img.width + x;
    if (img.format == PixelFormat::Alpha) return 0x00FFFFFFu | (std::uint32_t{img.pixels[i]} << 24);
    std::uint32_t v;
    std::memcpy(&v, &img.pixels[i * 4], 4);
    return v;
}

bool Shows(std::uint32_t pixel) { return (pixel >> 24) != 0; }  // alpha, little end first

// The values that fill large parts of the picture: the commonest few, each on at least a
// fiftieth of the pixels that show. Counted over every few pixels of a large picture (a value
// that fills so much is not missed), which keeps a wide backdrop's first frame short.
std::vector<std::uint32_t> FlatValues(const Image& img) {
    std::unordered_map<std::uint32_t, int> counts;
    int shown = 0;
    const std::size_t total = static_cast<std::size_t>(img.width) * img.height;
    const std::size_t step = total > 65536 ? 7 : 1;
    for (std::size_t i = 0; i < total; i += step)
        if (const std::uint32_t p = PixelAt(img, static_cast<int>(i % img.width), static_cast<int>(i / img.width)); Shows(p)) {
            ++counts[p];
            ++shown;
        }
    std::vector<std::pair<int, std::uint32_t>> common;
    for (const auto& [value, n] : counts)
        if (n >= std::max(16, shown / 50)) common.emplace_back(n, value);
    std::sort(common.begin(), common.end(), std::greater<>());
    if (common.size() > kMostFlats) common.resize(kMostFlats);
    std::vector<std::uint32_t> out;
    for (const auto& c : common) out.push_back(c.second);
    return out;
}

// Per column: the rows that show, and per flat value its longest run of rows.
void ScanColumns(const Image& img, const std::vector<std::uint32_t>& flats, std::vector<Rows>& shown,
                 std::vector<std::vector<Rows>>& runs) {
    const std::size_t nf = flats.size();
    shown.assign(static_cast<std::size_t>(img.width), Rows{img.height, 0});
    runs.assign(static_cast<std::size_t>(img.width), std::vector<Rows>(nf));
    std::vector<int> start(nf);
    for (int x = 0; x < img.width; ++x) {
        Rows& s = shown[static_cast<std::size_t>(x)];
        std::vector<Rows>& best = runs[static_cast<std::size_t>(x)];
        std::fill(start.begin(), start.end(), -1);
        for (int y = 0; y <= img.height; ++y) {
            const std::uint32_t p = y < img.height ? PixelAt(img, x, y) : 0u;
            if (Shows(p)) s = {std::min(s.low, y), y + 1};
            for (std::size_t j = 0; j < nf; ++j) {
                const bool in = y < img.height && p == flats[j];
                if (in && start[j] < 0) start[j] = y;
                if (!in && start[j] >= 0) {
                    if (y - start[j] > best[j].high - best[j].low) best[j] = {start[j], y};
                    start[j] = -1;
                }
            }
        }
    }
}

// One band over columns [from, to] (its own and one either side: bilinear filtering reads a
// texel's neighbours): the rows that can show, one more each way, and the flat runs all those
// columns share, one row fewer each way except at the picture's edges, where the edge texel is
// read again; runs that overlap a taller one are left out.
SpriteOutline::Band MakeBand(int x0, int x1, int from, int to, int h, const std::vector<Rows>& shown,
                             const std::vector<std::vector<Rows>>& runs) {
    SpriteOutline::Band band;
    band.x0 = x0;
    band.x1 = x1;
    Rows s{h, 0};
    for (int x = from; x <= to; ++x)
        if (const Rows& c = shown[static_cast<std::size_t>(x)]; !c.empty()) s = {std::min(s.low, c.low), std::max(s.high, c.high)};
    if (s.empty()) return band;
    s = {std::max(0, s.low - 1), std::min(h, s.high + 1)};
    std::vector<std::pair<Rows, int>> flat;
    for (std::size_t j = 0; j < runs[0].size(); ++j) {
        Rows r{0, h};
        for (int x = from; x <= to; ++x) {
            const Rows& run = runs[static_cast<std::size_t>(x)][j];
            r = {std::max(r.low, run.low), std::min(r.high, run.high)};
        }
        if (r.empty()) continue;
        r = {r.low == 0 ? 0 : r.low + 1, r.high == h ? h : r.high - 1};
        if (!r.empty()) flat.emplace_back(r, static_cast<int>(j));
    }
    std::sort(flat.begin(), flat.end(), [](const auto& a, const auto& b) { return a.first.low < b.first.low; });
    std::vector<std::pair<Rows, int>> kept;
    for (const auto& f : flat) {
        if (!kept.empty() && kept.back().first.high > f.first.low) {
            const Rows& k = kept.back().first;
            if (k.high - k.low >= f.first.high - f.first.low) continue;
            kept.pop_back();
            if (!kept.empty() && kept.back().first.high > f.first.low) continue;
        }
        kept.push_back(f);
    }
    int at = s.low;
    auto add = [&](int low, int high, int value) {
        if (high > low) band.spans.push_back({static_cast<float>(low), static_cast<float>(high), value});
    };
    for (const auto& [r, j] : kept) {
        add(at, r.low, -1);
        add(r.low, r.high, j);
        at = r.high;
    }
    add(at, s.high, -1);
    return band;
}

}  // namespace

SpriteOutline OutlineOf(const Image& img, int bandWidth) {
    SpriteOutline out;
    const int w = img.width, h = img.height;
    if (w <= 0 || h <= 0) return out;
    bandWidth = std::max(bandWidth, 1);
    const std::vector<std::uint32_t> flats = FlatValues(img);
    for (std::uint32_t v : flats) {
        SpriteOutline::Value value;
        std::memcpy(value.data(), &v, 4);
        out.flats.push_back(value);
    }
    std::vector<Rows> shown;
    std::vector<std::vector<Rows>> runs;
    ScanColumns(img, flats, shown, runs);
    const int bands = (w + bandWidth - 1) / bandWidth;
    for (int b = 0; b < bands; ++b) {
        const int x0 = b * bandWidth, x1 = std::min(w, x0 + bandWidth);
        out.bands.push_back(MakeBand(x0, x1, std::max(0, x0 - 1), std::min(w - 1, x1), h, shown, runs));
    }
    // A cut holds what either band beside it holds, so the trapezoids between cuts hold their bands.
    for (int k = 0; k <= bands; ++k) {
        SpriteOutline::Cut cut;
        cut.x = std::min(k * bandWidth, w);
        float low = static_cast<float>(h), high = 0.0f;
        for (int b : {k - 1, k})
            if (b >= 0 && b < bands && !out.bands[static_cast<std::size_t>(b)].spans.empty()) {
                const auto& spans = out.bands[static_cast<std::size_t>(b)].spans;
                low = std::min(low, spans.front().low);
                high = std::max(high, spans.back().high);
            }
        if (low < high) {
            cut.bottom = low;
            cut.top = high;
        }
        out.cuts.push_back(cut);
    }
    return out;
}

double SpriteOutline::Area() const {
    double a = 0.0;
    for (const Band& b : bands)
        for (const Span& s : b.spans) a += static_cast<double>(b.x1 - b.x0) * (s.high - s.low);
    return a;
}

double SpriteOutline::FlatArea() const {
    double a = 0.0;
    for (const Band& b : bands)
        for (const Span& s : b.spans)
            if (s.flat >= 0) a += static_cast<double>(b.x1 - b.x0) * (s.high - s.low);
    return a;
}

}  // namespace engine
