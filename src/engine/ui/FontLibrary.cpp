/*
 * Finds font files through fontconfig, maps them into memory and rasterises their glyphs with
 * stb_truetype into one alpha atlas per pixel size, with separate atlases for halos. A glyph
 * request finds or makes the atlas, then looks for a slot; on a miss the glyph is rasterised and
 * stored, which places it on a shelf and grows the image if it must. Growth changes the image's
 * dimensions, so the UVs of the slots already filled are worked out again. Advances, kerning and
 * line metrics are kept in font units and scaled on request, without touching an atlas.
 */
#include "engine/ui/FontLibrary.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 256;
constexpr int kMaxAtlasSide = 4096;
constexpr int kPadding = 1;  // empty pixels around each glyph, so filtering never bleeds
// Sizes up to this one get printable ASCII up front, in an atlas of at most 512x256: one
// rasterisation covers most texts. Bigger sizes (titles, the countdown) draw a handful of
// glyphs, which are rasterised as they come: all of ASCII at 256 pixels took 32 MB, and as
// much again in the driver's copy.
constexpr int kPreloadPixelSize = 32;

// One pixel size's atlas: glyphs packed in shelves from the bottom row up.
struct Atlas {
    int pixelSize = 0;
    float scale = 0.0f;  // font units to pixels
    std::shared_ptr<Image> image;
    struct Slot {
        // The box includes the padding on both sides: a 10x12 bitmap takes 12x14.
        int x = 0, y = 0, w = 0, h = 0;  // pixels in the atlas
        AtlasGlyph glyph;
        // Stays true for a code point with nothing to draw or no room, so that it is not
        // rasterised again on each request.
        bool empty = true;
    };
    // Keyed by code point; a halo's by code point and (above) one more than its shift set.
    std::unordered_map<std::uint64_t, Slot> slots;
    std::vector<std::vector<ivec2>> shiftSets;  // a halo atlas's
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

// A font file mapped read-only: the rasteriser reads a few of its tables, and only the pages it
// reads take memory, where a copy held both faces whole (1.5 MB).
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() {
        if (data_) munmap(const_cast<unsigned char*>(data_), size_);
    }
    // False when the file cannot be opened; an empty file maps to no data.
    bool Map(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            // The mapping stays valid after the descriptor is closed below. If it fails, data()
            // stays null, and Load then reports that the file is not a font.
            void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data_ = static_cast<const unsigned char*>(p);
                size_ = static_cast<std::size_t>(st.st_size);
            }
        }
        ::close(fd);
        return true;
    }
    const unsigned char* data() const { return data_; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace

struct FontFace::Impl {
    std::string path;
    MappedFile file;
    // Points into the mapped file, so both live and die together in this struct.
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float unitsPerEm = 1.0f;
    std::array<int, 128> asciiAdvance{};  // font units
    // Kerning of ASCII pairs in font units, looked up once (the font's tables are slow to walk).
    mutable std::vector<std::int16_t> asciiKern = std::vector<std::int16_t>(128 * 128, kUnknownKern);
    static constexpr std::int16_t kUnknownKern = INT16_MIN;
    std::map<int, Atlas> atlases;
    // Opacity is part of the key because it is baked into the pixels.
    std::map<std::pair<int, int>, Atlas> halos;  // by pixel size and opacity (0..255)
    int builds = 0;

    // Text metrics scale from the exact size asked for, while atlases exist only for whole pixel
    // sizes from 4 to 256.
    float Scale(float size) const { return size / unitsPerEm; }
    int AdvanceUnits(char32_t cp) const {
        if (cp < 128) return asciiAdvance[cp];
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &adv, &lsb);
        return adv;
    }
    Atlas& AtlasOf(int pixelSize);
    Atlas& HaloAtlasOf(int pixelSize, float alpha);
    bool Place(Atlas& a, int w, int h, int& x, int& y);
    bool Grow(Atlas& a);  // false at the largest size
    Atlas::Slot& Rasterise(Atlas& a, char32_t cp);
    Atlas::Slot& RasteriseHalo(Atlas& a, std::uint64_t key, char32_t cp, const std::vector<ivec2>& shifts, float alpha);
    // Copies a coverage bitmap (rows top to bottom) into a new slot; `offset` is its bottom-left
    // from the pen. The slot stays empty when the atlas is full.
    Atlas::Slot& Store(Atlas& a, std::uint64_t key, const std::uint8_t* bitmap, int w, int h, vec2 offset);
    void RefreshUvs(Atlas& a);
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::string& path, std::string& error) {
    std::unique_ptr<FontFace> face(new FontFace());
    Impl& f = *face->impl_;
    f.path = path;
    if (!f.file.Map(path)) {
        error = "cannot open " + path;
        return nullptr;
    }
    const int offset = f.file.data() ? stbtt_GetFontOffsetForIndex(f.file.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&f.info, f.file.data(), offset)) {
        error = path + " is not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    // The scale for a one-pixel em is one over the units per em, so a font of 2048 units gives
    // 2048 here.
    f.unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
    for (int c = 0; c < 128; ++c) {
        int lsb = 0;
        stbtt_GetCodepointHMetrics(&f.info, c, &f.asciiAdvance[static_cast<std::size_t>(c)], &lsb);
    }
    return face;
}

const std::string& FontFace::path() const { return impl_->path; }
float FontFace::Ascent(float size) const { return impl_->ascent * impl_->Scale(size); }
float FontFace::Descent(float size) const { return impl_->descent * impl_->Scale(size); }
// Descent is negative below the baseline, so subtracting it adds its depth. With ascent 1900,
// descent -500, gap 0 and 2048 units per em, size 20 gives 2400 * 20 / 2048 = 23.4 pixels.
float FontFace::LineHeight(float size) const {
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}
float FontFace::Advance(char32_t cp, float size) const { return impl_->AdvanceUnits(cp) * impl_->Scale(size); }
float FontFace::Kerning(char32_t a, char32_t b, float size) const {
    const Impl& f = *impl_;
    if (a < 128 && b < 128) {
        // The order of the pair matters: 'A' then 'V' is entry 65 * 128 + 86 = 8406. This writes
        // the cache although the method is const, so it is not for use from two threads at once.
        std::int16_t& k = f.asciiKern[a * 128 + b];
        if (k == Impl::kUnknownKern)
            k = static_cast<std::int16_t>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b)));
        return k * f.Scale(size);
    }
    return stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b)) * f.Scale(size);
}
int FontFace::atlasBuilds() const { return impl_->builds; }

// The size is clamped first, so a request for 300 shares the 256 atlas, and its glyph boxes are in
// pixels of that size. The reference returned stays good as more atlases come, since a map does
// not move its elements.
Atlas& FontFace::Impl::AtlasOf(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto it = atlases.find(pixelSize);
    if (it != atlases.end()) return it->second;
    Atlas& a = atlases[pixelSize];
    a.pixelSize = pixelSize;
    a.scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    if (pixelSize <= kPreloadPixelSize) {
        // Wide enough for twelve ems, rounded up to a power of two: 20 needs 240 and gets 256x128,
        // 32 needs 384 and gets 512x256.
        int side = 256;
        while (side < pixelSize * 12) side *= 2;
        a.image = std::make_shared<Image>(side, side / 2, PixelFormat::Alpha);
        for (char32_t c = 33; c < 127; ++c) Rasterise(a, c);
    } else {
        // One shelf of a few glyphs; it grows when more come.
        int width = 256;
        while (width < 4 * pixelSize && width < kMaxAtlasSide) width *= 2;
        a.image = std::make_shared<Image>(width, width / 4, PixelFormat::Alpha);
    }
    ++builds;
    return a;
}

// Takes the next free spot on the current shelf, or opens a new shelf above it. In an atlas 256
// wide with shelfX at 250, a box 12 wide would end at 262, so it starts a new shelf at x = 0. Only
// the top shelf is still open, so it can become taller without running into another.
bool FontFace::Impl::Place(Atlas& a, int w, int h, int& x, int& y) {
    while (w > a.image->width)
        if (!Grow(a)) return false;
    if (a.shelfX + w > a.image->width) {  // next shelf
        a.shelfY += a.shelfHeight;
        a.shelfX = 0;
        a.shelfHeight = 0;
    }
    while (a.shelfY + h > a.image->height)
        if (!Grow(a)) return false;
    x = a.shelfX;
    y = a.shelfY;
    a.shelfX += w;
    a.shelfHeight = std::max(a.shelfHeight, h);
    return true;
}

// Doubles one side at a time: 256x64 goes to 256x128, 256x256, 512x256, 512x512 and so on up to
// 4096x4096, where it returns false. The image object stays the same, so holders of the shared
// pointer see the new size.
bool FontFace::Impl::Grow(Atlas& a) {
    Image& img = *a.image;
    // Taller while it is wider than tall, else wider; placed glyphs keep their pixel positions.
    if (img.height < img.width) {
        if (img.height * 2 > kMaxAtlasSide) return false;
        img.height *= 2;  // rows are stored bottom first, so old ones stay put
        img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * img.bytesPerPixel(), 0);
    } else {
        if (img.width * 2 > kMaxAtlasSide) return false;
        const std::size_t oldRow = static_cast<std::size_t>(img.width) * img.bytesPerPixel();
        std::vector<std::uint8_t> wider(oldRow * 2 * static_cast<std::size_t>(img.height), 0);
        for (int row = 0; row < img.height; ++row)
            std::copy_n(&img.pixels[row * oldRow], oldRow, &wider[row * oldRow * 2]);
        img.pixels = std::move(wider);
        img.width *= 2;
    }
    RefreshUvs(a);
    return true;
}

// Pixel positions survive growth but fractions of the atlas do not: a slot at x = 10, 14 wide,
// runs from 11/256 to 23/256, and after the width doubles from 11/512 to 23/512.
void FontFace::Impl::RefreshUvs(Atlas& a) {
    const vec2 dim(static_cast<float>(a.image->width), static_cast<float>(a.image->height));
    for (auto& [cp, s] : a.slots) {
        if (s.empty) continue;
        s.glyph.uvMin = vec2(static_cast<float>(s.x + kPadding), static_cast<float>(s.y + kPadding)) / dim;
        s.glyph.uvMax = vec2(static_cast<float>(s.x + s.w - kPadding), static_cast<float>(s.y + s.h - kPadding)) / dim;
    }
}

Atlas::Slot& FontFace::Impl::Rasterise(Atlas& a, char32_t cp) {
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, a.scale, a.scale, static_cast<int>(cp), &w, &h, &xoff, &yoff);
    if (!bitmap || w <= 0 || h <= 0) {
        if (bitmap) stbtt_FreeBitmap(bitmap, nullptr);
        return a.slots[cp];  // nothing to draw
    }
    // The rasteriser gives the top edge with y down; the glyph wants its bottom edge with y up.
    // With yoff = -10 and h = 12 the box reaches 2 pixels below the baseline, so the offset is -2.
    Atlas::Slot& slot = Store(a, cp, bitmap, w, h, vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + h))));
    stbtt_FreeBitmap(bitmap, nullptr);
    return slot;
}

// Builds, as a single glyph, the coverage that drawing one copy per shift over each other would
// give.
Atlas::Slot& FontFace::Impl::RasteriseHalo(Atlas& a, std::uint64_t key, char32_t cp, const std::vector<ivec2>& shifts,
                                           float alpha) {
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, a.scale, a.scale, static_cast<int>(cp), &w, &h, &xoff, &yoff);
    if (!bitmap || w <= 0 || h <= 0 || shifts.empty()) {
        if (bitmap) stbtt_FreeBitmap(bitmap, nullptr);
        return a.slots[key];
    }
    ivec2 lo(INT_MAX), hi(INT_MIN);
    for (const ivec2& s : shifts) lo = glm::min(lo, s), hi = glm::max(hi, s);
    const int hw = w + hi.x - lo.x, hh = h + hi.y - lo.y;
    // What each copy lets through multiplies; the halo covers the rest. Bitmap rows run down,
    // shifts up.
    std::vector<float> through(static_cast<std::size_t>(hw) * hh, 1.0f);
    for (const ivec2& s : shifts)
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                // The highest shift starts at the top: with hi.y = 1, a shift of 1 begins at row 0
                // and a shift of -1 at row 2.
                const int x = col + s.x - lo.x, y = row + hi.y - s.y;
                // Two full-coverage copies at alpha 0.5 let through 0.5 * 0.5 = 0.25, which is
                // stored as 191.
                through[static_cast<std::size_t>(y) * hw + x] *= 1.0f - alpha * bitmap[row * w + col] / 255.0f;
            }
    stbtt_FreeBitmap(bitmap, nullptr);
    std::vector<std::uint8_t> halo(through.size());
    for (std::size_t i = 0; i < halo.size(); ++i) halo[i] = static_cast<std::uint8_t>(std::lround((1.0f - through[i]) * 255.0f));
    return Store(a, key, halo.data(), hw, hh, vec2(static_cast<float>(xoff + lo.x), static_cast<float>(-(yoff + h) + lo.y)));
}

Atlas::Slot& FontFace::Impl::Store(Atlas& a, std::uint64_t key, const std::uint8_t* bitmap, int w, int h, vec2 offset) {
    int x = 0, y = 0;
    // Placed first, because making room can replace the pixels and the dimensions used below.
    if (!Place(a, w + 2 * kPadding, h + 2 * kPadding, x, y)) return a.slots[key];  // atlas full: left out
    Atlas::Slot& slot = a.slots[key];
    Image& img = *a.image;
    for (int row = 0; row < h; ++row) {
        // Bitmap rows run top to bottom; atlas rows bottom to top.
        const int ay = y + kPadding + (h - 1 - row);
        for (int col = 0; col < w; ++col) *img.at(x + kPadding + col, ay) = bitmap[row * w + col];
    }
    img.Touch();
    slot.x = x;
    slot.y = y;
    slot.w = w + 2 * kPadding;
    slot.h = h + 2 * kPadding;
    slot.empty = false;
    slot.glyph.offset = offset;
    slot.glyph.size = vec2(static_cast<float>(w), static_cast<float>(h));
    const vec2 dim(static_cast<float>(img.width), static_cast<float>(img.height));
    slot.glyph.uvMin = vec2(static_cast<float>(x + kPadding), static_cast<float>(y + kPadding)) / dim;
    slot.glyph.uvMax = vec2(static_cast<float>(x + kPadding + w), static_cast<float>(y + kPadding + h)) / dim;
    return slot;
}

// The pointer stays good as more glyphs come, because the map does not move its values, but the
// UVs behind it change whenever the atlas grows. Read them only after all glyphs of a text have
// been asked for, or copies made early point at the wrong part of the image.
const AtlasGlyph* FontFace::Glyph(int pixelSize, char32_t cp) {
    Atlas& a = impl_->AtlasOf(pixelSize);
    auto it = a.slots.find(cp);
    if (it == a.slots.end()) {
        ++impl_->builds;
        return impl_->Rasterise(a, cp).empty ? nullptr : &a.slots[cp].glyph;
    }
    return it->second.empty ? nullptr : &it->second.glyph;
}

std::shared_ptr<const Image> FontFace::AtlasImage(int pixelSize) { return impl_->AtlasOf(pixelSize).image; }

Atlas& FontFace::Impl::HaloAtlasOf(int pixelSize, float alpha) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const int opacity = static_cast<int>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    auto it = halos.find({pixelSize, opacity});
    if (it != halos.end()) return it->second;
    Atlas& a = halos[{pixelSize, opacity}];
    a.pixelSize = pixelSize;
    a.scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int width = 256;
    while (width < 4 * pixelSize && width < kMaxAtlasSide) width *= 2;
    a.image = std::make_shared<Image>(width, width / 4, PixelFormat::Alpha);
    ++builds;
    return a;
}

const AtlasGlyph* FontFace::Halo(int pixelSize, char32_t cp, std::span<const ivec2> shifts, float alpha) {
    Atlas& a = impl_->HaloAtlasOf(pixelSize, alpha);
    // Asked for every glyph of every outlined text each frame: looked up without a copy.
    auto found = std::find_if(a.shiftSets.begin(), a.shiftSets.end(),
                              [&](const std::vector<ivec2>& set) { return std::ranges::equal(set, shifts); });
    // Sets compare in order, so the same shifts listed differently make a second set. Sets are
    // never removed, as the slot keys hold their index.
    if (found == a.shiftSets.end()) found = a.shiftSets.emplace(a.shiftSets.end(), shifts.begin(), shifts.end());
    const std::uint64_t key = static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(found - a.shiftSets.begin() + 1) << 32);
    auto it = a.slots.find(key);
    if (it == a.slots.end()) {
        ++impl_->builds;
        // Rounded exactly as the atlas key is, so alphas that share the atlas give the same
        // pixels: 0.5 becomes 128 / 255.
        const float opacity = std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) / 255.0f;
        return impl_->RasteriseHalo(a, key, cp, *found, opacity).empty ? nullptr : &a.slots[key].glyph;
    }
    return it->second.empty ? nullptr : &it->second.glyph;
}

// Needs the same alpha that Halo was given, or it returns, and may create, another atlas.
std::shared_ptr<const Image> FontFace::HaloImage(int pixelSize, float alpha) {
    return impl_->HaloAtlasOf(pixelSize, alpha).image;
}

// --- Library --------------------------------------------------------------------------------

FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::Of(Runtime& runtime) {
    if (auto* f = runtime.GetService<FontLibrary>()) return *f;
    return *runtime.AddService<FontLibrary>(runtime.log());
}

// fontconfig answers with its nearest match, so a path that is not empty may belong to another
// family. Failure gives an empty path.
std::string FontLibrary::FindFontFile(std::string_view family, bool bold) {
    if (!FcInit()) return {};
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    const std::string fam(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

FontFace* FontLibrary::Face(FontStyle style) {
    const int i = style == FontStyle::Bold ? 1 : 0;
    if (tried_[i]) return resolved_[i];
    // Set before the attempt, so a failure is looked up and warned about once and then answered
    // from resolved_.
    tried_[i] = true;
    const std::string path = FindFontFile(family, i == 1);
    std::string error = "no font file matches \"" + family + "\"";
    if (!path.empty()) faces_[i] = FontFace::Load(path, error);
    resolved_[i] = faces_[i].get();
    if (resolved_[i]) return resolved_[i];
    if (i == 1) {
        // Titles use the regular face when no bold one loads.
        resolved_[1] = Face(FontStyle::Regular);
        if (resolved_[1]) log_.Warning("Fonts: no bold face (" + error + "); titles use the regular one.");
        return resolved_[1];
    }
    log_.Warning("Fonts: " + error + "; texts are laid out as empty and not drawn.");
    return nullptr;
}

// Needs i inside the string and always moves it at least one byte, so a loop over any input ends.
// E2 82 AC starts from 2, becomes 130 with the second byte and 8364, which is U+20AC, with the
// third.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else {
        ++i;
        return 0xFFFD;
    }
    if (i + extra >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            // Stops on the byte that broke the sequence, so it is read afresh: C3 41 gives the
            // replacement character, then 'A'.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace engine
