#pragma once
// Named layers (0..31) and masks of them.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

// The layers every runtime names from the start; games define theirs from 8 on.
constexpr int kDefaultLayer = 0;   // "Default": where new objects are
constexpr int kRayproofLayer = 2;  // "Rayproof": rays pass through it unless a mask asks for it
constexpr int kInterfaceLayer = 5; // "Interface"

class Layers {
public:
    Layers();
    // Index of a named layer, or -1.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    // Names a free layer (or returns the one that already has the name); -1 when all are taken.
    int Define(std::string_view name);
    // Mask of the named layers; unknown names add nothing.
    LayerMask Mask(std::initializer_list<std::string_view> names) const;
    static constexpr LayerMask Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

private:
    std::array<std::string, 32> names_;
};

}  // namespace engine
