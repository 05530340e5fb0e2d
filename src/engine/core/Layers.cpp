/*
 * Keeps a fixed table of 32 layer names, where an empty string marks a free slot, and turns names
 * into indices and bit masks.
 */
#include "engine/core/Layers.h"

namespace engine {

Layers::Layers() {
    names_[kDefaultLayer] = "Default";
    names_[kRayproofLayer] = "Rayproof";
    names_[kInterfaceLayer] = "Interface";
}

int Layers::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < 32 ? names_[static_cast<std::size_t>(layer)] : none;
}

int Layers::Define(std::string_view name) {
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    // The search starts at 8, so slots 0 to 7 are not handed out.
    for (int i = 8; i < 32; ++i)
        if (names_[static_cast<std::size_t>(i)].empty()) {
            names_[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    return -1;
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) const {
    LayerMask m = 0;
    // An unknown name gives -1, for which Bit returns 0; "Default" and "Interface" together give 1
    // | 32 = 33.
    for (auto n : names) m |= Bit(NameToLayer(n));
    return m;
}

}  // namespace engine
