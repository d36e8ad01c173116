#pragma once

#include <cstdint>

namespace kavorex
{
// The colours a skin gives the program's own components, as 0xAARRGGBB.
// Components turn a field into a juce::Colour where they draw with it.
struct SkinPalette
{
    std::uint32_t background;  // window background
    std::uint32_t panel;       // section panel body
    std::uint32_t panelRaised; // signal-flow blocks that are on
    std::uint32_t line;        // outlines, rules, separators
    std::uint32_t text;        // main text
    std::uint32_t textDim;     // secondary text, captions
    std::uint32_t value;       // numeric read-outs
    std::uint32_t highlight;   // read-outs while hovered or dragged, top meter segments
    std::uint32_t display;     // value boxes, also while a value is typed in
    std::uint32_t accent;      // wheels, pad, bottom meter segments, about overlay
    std::uint32_t accent2;
    std::uint32_t accent3;
    std::uint32_t graphBackground; // equalizer graph, envelope and filter views
    std::uint32_t graphGrid;       // their grids
    std::uint32_t modern;          // 1 for the Modern skin, else 0
};

inline constexpr SkinPalette kRetroPalette { 0xff0c0c0f, 0xff18181d, 0xff222229, 0xff2f2f38, 0xffece8e1,
                                             0xff8d8a93, 0xffffb43a, 0xffffc21a, 0xff070708, 0xffe0242e,
                                             0xff35d6e6, 0xffff6a1a, 0xff070709, 0xff1d1d24, 0 };

inline constexpr SkinPalette kModernPalette { 0xff111317, 0xff191c21, 0xff1f2329, 0xff2a2f37, 0xffe7e9ee,
                                              0xff8b929e, 0xffe7e9ee, 0xff35d0ba, 0xff0e1013, 0xff35d0ba,
                                              0xff8f84ff, 0xffffa04a, 0xff0d0f12, 0xff20242b, 1 };

// What a component gets before a skin is installed on it: everything transparent.
inline constexpr SkinPalette kNoSkinPalette {};
} // namespace kavorex
