// The whole view rendered in each skin, read at points a user would notice.
#include "MainViewTestSupport.h"

namespace kavorex
{
namespace
{
struct Probe
{
    const char* what;
    int x, y;
    juce::uint32 colour;
    int tolerance;
};

void expectProbes (const juce::Image& image, std::initializer_list<Probe> probes)
{
    for (const auto& p : probes)
        EXPECT_TRUE (nearColour (pixel (image, p.x, p.y), p.colour, p.tolerance)) << p.what;
}
} // namespace

TEST (MainViewPixels, Retro)
{
    ViewFixture f (Skin::Retro);
    const auto image = render (f.view);
    expectProbes (image, {
                             { "header gradient, top", 600, 0, 0xff1c1c22, 2 },
                             { "background", 4, 300, 0xff0c0c0f, 0 },
                             { "red stripe", 600, 70, 0xffe0242e, 0 },
                             { "orange stripe", 600, 74, 0xffff6a1a, 0 },
                             { "yellow stripe", 600, 77, 0xffffc21a, 0 },
                             { "logo emblem, red body", 42, 14, 0xffe0242e, 0 },
                             { "logo emblem, white core", 42, 36, 0xffffffff, 0 },
                             { "panel body under the title", 500, 88, 0xff222229, 3 },
                             { "TONE accent mark", 17, 94, 0xffe0242e, 0 },
                             { "AMP accent mark", 17, 94 + 224, 0xffe0242e, 0 },
                             { "NOISE accent mark", 17, 94 + 112, 0xff35d6e6, 0 },
                             { "keyboard frame", 90, 740, 0xff000000, 0 },
                             { "keyboard frame's red line", 600, 685, 0xff9d1920, 2 },
                         });
}

TEST (MainViewPixels, ModernBothPages)
{
    ViewFixture f (Skin::Modern);
    for (int page : { 1, 2 })
    {
        f.view.setPage (page);
        const auto image = render (f.view);
        const auto& first = f.view.groups[page == 1 ? 0 : 3][0].bounds;
        expectProbes (image, {
                                 { "header bar", 1000, 25, 0xff15171b, 0 },
                                 { "line at y 50", 600, 50, kModernPalette.line, 0 },
                                 { "background under the line", 600, 52, kModernPalette.background, 0 },
                                 { "logo mark", 31, 28, 0xff35d0ba, 0 },
                                 { "rule at y 310", 600, 310, kModernPalette.line, 0 },
                                 { "panel body", first.getRight() - 20, first.getY() + 6, kModernPalette.panel, 0 },
                                 { "section accent dot", first.getX() + 15, first.getY() + 12,
                                   page == 1 ? 0xff35d0ba : 0xffffa04a, 0 },
                                 { "keyboard frame", 93, 750, 0xff0d0f12, 0 },
                             });
    }
}

// The background is kept as an image between repaints; a page change must not
// leave the other page's panels and caption in it.
TEST (MainViewPixels, APageChangeRedrawsTheKeptBackground)
{
    ViewFixture shown (Skin::Modern), fresh (Skin::Modern);
    static_cast<void> (render (shown.view)); // the SYNTH page, drawn and kept
    shown.view.setPage (2);
    fresh.view.setPage (2);
    const auto afterChange = render (shown.view);
    const auto drawnFresh = render (fresh.view);
    int differing = 0;
    for (int y = 0; y < afterChange.getHeight(); ++y)
        for (int x = 0; x < afterChange.getWidth(); ++x)
            differing += pixel (afterChange, x, y) != pixel (drawnFresh, x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}
} // namespace kavorex
