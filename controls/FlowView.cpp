#include "FlowView.h"

#include "../skin/SkinLook.h"

#include <cmath>

namespace kavorex
{
namespace
{
constexpr float kActiveLevel = 0.01f;     // a link below this carries no signal
constexpr float kHighlightSpeed = 1.6f;   // runs along a link this many times a second
constexpr float kHighlightLength = 0.35f; // share of the link it covers
constexpr float kHighlightStep = 3.0f;    // pixels between the points it is drawn through
constexpr float kBarResolution = 1024.0f; // finer than any scale can show a bar's end

float roundEven (float v)
{
    return std::nearbyint (v);
}

struct Link
{
    int from, to;
    float level;
    juce::uint32 colour;
};

// What a block shows of its level: everything derives from c.
struct BlockLook
{
    float c;
    bool glow;

    BlockLook (const FlowBlock& b)
        : c (b.on ? juce::jlimit (0.0f, 1.0f, 2.2f * b.level) : 0.0f), glow (b.on && 2.2f * b.level > 0.02f)
    {}
};

struct Links
{
    std::array<Link, 6> curved;
    std::array<Link, 3> straight;
};

Links linksOf (const FlowView::Blocks& b)
{
    using F = FlowView;
    auto levelWhenOn = [&] (int i) { return b[static_cast<size_t> (i)].on ? b[static_cast<size_t> (i)].level : 0.0f; };
    auto level = [&] (int i) { return b[static_cast<size_t> (i)].level; };
    return { { { { F::tone, F::ampEnv, levelWhenOn (F::tone), VizBase::teal },
                 { F::noise, F::noiseFilter, levelWhenOn (F::noise), VizBase::blue },
                 { F::ampEnv, F::mix, levelWhenOn (F::tone), VizBase::teal },
                 { F::noiseFilter, F::mix, levelWhenOn (F::noise), VizBase::blue },
                 { F::mix, F::filter, level (F::mix), b[F::mix].colour },
                 { F::click, F::digital, levelWhenOn (F::click), VizBase::yellow } } },
             { { { F::filter, F::digital, level (F::filter), VizBase::orange },
                 { F::digital, F::fx, level (F::digital), VizBase::yellow },
                 { F::fx, F::out, level (F::fx), VizBase::violet } } } };
}

float curvedStrokeAlpha (float level)
{
    return juce::jlimit (0.15f, 1.0f, 2.5f * level);
}
float curvedDashAlpha (float level)
{
    return juce::jlimit (0.1f, 0.6f, 1.5f * level);
}
float straightAlpha (float level)
{
    return juce::jlimit (0.2f, 1.0f, 2.5f * level);
}
float glowAlpha (const BlockLook& look)
{
    return 0.25f * look.c;
}
float outlineAlpha (const BlockLook& look)
{
    return 0.65f * look.c + 0.35f;
}
} // namespace

FlowView::Blocks FlowView::buildBlocks (juce::Rectangle<float> content) const
{
    const float X = content.getX(), Y = content.getY(), W = content.getWidth(), Hc = content.getHeight();
    const float B = (W - 30.0f) * 0.25f, P = B + 10.0f, F = Y + 2.0f, G = Hc - 38.0f;

    const bool toneOn = param (kToneLevel) > 0.5f, noiseOn = param (kNoiseLevel) > 0.5f,
               clickOn = param (kClickLevel) > 0.5f, filterOn = param (kFiltType) > 0.5f;
    const bool digitalOn =
        param (kDrive) > 0.5f || param (kBits) < 15.5f || param (kRate) < 47000.0f || engineMode() != 0;
    const bool eqOn = param (kEqOn) > 0.5f, compOn = param (kCompOn) > 0.5f, revOn = param (kRevOn) > 0.5f;

    juce::String fxText = juce::String (eqOn ? "EQ " : "") + (compOn ? "CMP " : "") + (revOn ? "REV" : "");
    fxText = fxText.trim();

    const float tonePeak = sourceLevels[VizBase::tone], noisePeak = sourceLevels[VizBase::noise],
                clickPeak = sourceLevels[VizBase::click], voicePeak = sourceLevels[VizBase::voice];
    const juce::uint32 text = skinPaletteFor (*this).text;

    return { {
        { "TONE", optionName (kToneWave, true), { X, F }, toneOn, tonePeak, teal },
        { "NOISE", optionName (kNoiseType, true), { X, F + G / 2 }, noiseOn, noisePeak, blue },
        { "CLICK", clickOn ? "Pulse/Noise/Blip" : "off", { X, F + G }, clickOn, clickPeak, yellow },
        { "AMP ENV",
          toneOn ? juce::String (juce::roundToInt (param (kAmpDecay))) + " ms" : juce::String(),
          { X + P, F },
          toneOn,
          tonePeak,
          teal },
        { "N.FILTER", optionName (kNoiseFilter, true), { X + P, F + G / 2 }, noiseOn, noisePeak, blue },
        { "MIX", {}, { X + 2 * P, F + G / 4 }, toneOn || noiseOn, voicePeak, text },
        { "FILTER", optionName (kFiltType, true), { X + 3 * P, F }, filterOn, voicePeak, orange },
        { "DIGITAL", digitalOn ? "on" : "clean", { X + 3 * P, F + G / 3 }, digitalOn, voicePeak, yellow },
        { "FX",
          fxText.isEmpty() ? juce::String ("off") : fxText,
          { X + 3 * P, F + 2 * G / 3 },
          eqOn || compOn || revOn,
          outputLevel,
          violet },
        { "OUT", {}, { X + 3 * P, F + G }, true, outputLevel, pink },
    } };
}

void FlowView::paint (juce::Graphics& g)
{
    const SkinPalette& p = skinPaletteFor (*this);
    const auto content = paintFrame (g, "SIGNAL FLOW");
    const double t = now();
    const Blocks blocks = buildBlocks (content);
    const float B = (content.getWidth() - 30.0f) * 0.25f;
    const Links links = linksOf (blocks);

    for (const auto& link : links.curved)
    {
        const auto& from = blocks[static_cast<size_t> (link.from)].position;
        const auto& to = blocks[static_cast<size_t> (link.to)].position;
        const float midX = (from.x + B + to.x) / 2;
        juce::Path path;
        path.startNewSubPath (from.x + B, from.y + 17);
        path.cubicTo (midX, from.y + 17, midX, to.y + 17, to.x, to.y + 17);

        g.setColour (juce::Colour (p.line));
        g.strokePath (path, juce::PathStrokeType (1.5f));
        if (link.level <= kActiveLevel)
            continue;

        juce::Path dashes;
        const float dashLengths[] = { 6.0f, 8.0f };
        juce::PathStrokeType (2.2f).createDashedStroke (dashes, path, dashLengths, 2);

        const juce::Colour colour (link.colour);
        g.setColour (colour.withAlpha (curvedStrokeAlpha (link.level)));
        const float length = path.getLength();
        const float head = static_cast<float> (std::fmod (kHighlightSpeed * t, 1.0)) * length;
        juce::Path highlight;
        for (float d = juce::jmax (0.0f, head - kHighlightLength * length); d <= head; d += kHighlightStep)
        {
            const auto point = path.getPointAlongPath (d);
            if (highlight.isEmpty())
                highlight.startNewSubPath (point);
            else
                highlight.lineTo (point);
        }
        g.strokePath (highlight,
                      juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.setColour (colour.withAlpha (curvedDashAlpha (link.level)));
        g.fillPath (dashes);
    }

    for (const auto& link : links.straight)
    {
        const auto& from = blocks[static_cast<size_t> (link.from)].position;
        const auto& to = blocks[static_cast<size_t> (link.to)].position;
        const juce::Line<float> line (from.x + B / 2, from.y + kBlockHeight, from.x + B / 2, to.y);
        g.setColour (juce::Colour (p.line));
        g.drawLine (line, 1.5f);
        if (link.level > kActiveLevel)
        {
            g.setColour (juce::Colour (link.colour).withAlpha (straightAlpha (link.level)));
            g.drawLine (line, 2.4f);
        }
    }

    for (const auto& block : blocks)
    {
        const BlockLook look (block);
        const float x = block.position.x, y = block.position.y;
        const juce::Colour colour (block.colour);
        if (look.glow)
        {
            g.setColour (colour.withAlpha (glowAlpha (look)));
            g.fillRoundedRectangle (x - 3, y - 3, juce::jmax (0.0f, B + 6), 40.0f, 8.0f);
        }
        g.setColour (juce::Colour (block.on ? p.panelRaised : p.panel));
        g.fillRoundedRectangle (x, y, B, kBlockHeight, 6.0f);
        if (block.on)
        {
            g.setColour (colour.withAlpha (outlineAlpha (look)));
            g.drawRoundedRectangle (x, y, B, kBlockHeight, 6.0f, 1.3f);
            g.setColour (colour.withAlpha (0.85f));
            g.fillRoundedRectangle (x + 6, y + 30, (B - 12) * look.c, 2.0f, 1.0f);
        }
        else
        {
            juce::Path outline, dashed;
            outline.addRoundedRectangle (x, y, B, kBlockHeight, 6.0f);
            const float dashLengths[] = { 3.0f, 3.0f };
            juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashLengths, 2);
            g.setColour (juce::Colour (p.line));
            g.fillPath (dashed);
        }

        const bool hasSubtitle = block.subtitle.isNotEmpty();
        g.setColour (juce::Colour (block.on ? p.text : grey));
        g.setFont (skinFontFor (*this, 10.5f, 2));
        g.drawText (block.name,
                    juce::Rectangle<float> (roundEven (x), roundEven (y), roundEven (B), hasSubtitle ? 21.0f : 34.0f),
                    juce::Justification::centred, true);
        if (hasSubtitle)
        {
            g.setColour (juce::Colour (grey));
            g.setFont (skinFontFor (*this, 9.5f, 0));
            g.drawText (block.subtitle,
                        juce::Rectangle<float> (roundEven (x), roundEven (y + 16), roundEven (B), 18.0f),
                        juce::Justification::centred, true);
        }
    }
}

// Levels reach the picture only through alphas (bytes), the glow's threshold
// and the width of the level bars; the highlight moves while any link is active.
void FlowView::addMotion (std::vector<float>& key, double time) const
{
    const auto content = contentArea();
    const Blocks blocks = buildBlocks (content);
    const float barSpan = (content.getWidth() - 30.0f) * 0.25f - 12.0f;
    for (const auto& block : blocks)
    {
        const BlockLook look (block);
        key.push_back (look.glow ? alphaByte (glowAlpha (look)) : -1.0f);
        key.push_back (alphaByte (outlineAlpha (look)));
        key.push_back (std::floor (barSpan * look.c * kBarResolution));
    }

    bool moving = false;
    const Links links = linksOf (blocks);
    for (const auto& link : links.curved)
    {
        const bool active = link.level > kActiveLevel;
        moving = moving || active;
        key.push_back (active ? alphaByte (curvedStrokeAlpha (link.level)) : -1.0f);
        key.push_back (active ? alphaByte (curvedDashAlpha (link.level)) : -1.0f);
    }
    for (const auto& link : links.straight)
        key.push_back (link.level > kActiveLevel ? alphaByte (straightAlpha (link.level)) : -1.0f);
    if (moving)
        key.push_back (static_cast<float> (std::fmod (kHighlightSpeed * time, 1.0)));
}
} // namespace kavorex
