#include "PadCell.h"

#include "HexPad.h"
#include "TextFit.h"

#include "../params/PadParams.h"
#include "../skin/SkinLook.h"

namespace kavorex
{
namespace
{
constexpr int kSwitchWidth = 16;
constexpr int kInset = 3;
constexpr int kLightSize = 7;

juce::String noteName (int note)
{
    return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
}
} // namespace

PadCell::Switch::Switch (const juce::String& letter, juce::uint32 litColour)
    : WithParameterMenu<juce::Button> (letter), lit (litColour)
{
    setClickingTogglesState (true);
}

void PadCell::Switch::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const SkinPalette& p = skinPaletteFor (*this);
    const auto r = getLocalBounds().toFloat().reduced (0.5f);
    const bool on = getToggleState();
    g.setColour (on ? juce::Colour (lit) : juce::Colour (p.display));
    g.fillRoundedRectangle (r, 2.5f);
    g.setColour (juce::Colour (highlighted || down ? p.textDim : p.line));
    g.drawRoundedRectangle (r, 2.5f, 1.0f);
    g.setColour (on ? juce::Colour (0xff101014) : juce::Colour (p.textDim));
    g.setFont (skinFontFor (*this, 9.5f, 2));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}

PadCell::PadCell (juce::AudioProcessorValueTreeState& state, int padIndex) : pad (padIndex)
{
    using Attachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    muteSwitch.setTooltip ("Mute: the pad's new hits are silent");
    soloSwitch.setTooltip ("Solo: while any pad is soloed, only soloed pads play");
    for (auto* s : { &muteSwitch, &soloSwitch })
        addAndMakeVisible (*s);
    const auto& muteId = hostParamSpec (padMuteParam (pad)).id;
    const auto& soloId = hostParamSpec (padSoloParam (pad)).id;
    muteSwitch.parameterId = muteId;
    soloSwitch.parameterId = soloId;
    if (state.getParameter (muteId) != nullptr)
        muteAttachment = std::make_unique<Attachment> (state, muteId, muteSwitch);
    if (state.getParameter (soloId) != nullptr)
        soloAttachment = std::make_unique<Attachment> (state, soloId, soloSwitch);
    setComponentID ("pad" + juce::String (pad + 1));
}

PadCell::~PadCell() = default;

void PadCell::setFace (const PadFace& face)
{
    if (face == shown)
        return;
    shown = face;
    juce::String tip = shown.name;
    if (shown.output != 0)
        tip << "  -  " << outputTexts (shown.output, shown.outputOff)[0];
    tip << "  -  click: play and edit   |   right-click: pad menu   |   drag out: audio file";
    if (shown.output > 0 && shown.outputOff)
        tip << "\nOut " << (shown.output + 1)
            << (shown.outputWaits ? " waits for Separate outputs (KIT menu): the pad plays on Main"
                                  : " is off in the host: the pad plays on Main");
    setTooltip (tip);
    repaint();
}

int PadCell::switchColumn() const noexcept
{
    return juce::jmax (0, getWidth() - kInset - kSwitchWidth);
}

// Retro's wide letters need the whole top line for the name: its light sits
// beside the note, where its taller cell leaves room.
bool PadCell::lightBesideNote() const
{
    return twoLines() && skinPaletteFor (*this).modern == 0;
}

juce::Rectangle<int> PadCell::lightArea() const
{
    if (lightBesideNote())
        return { kInset + 3, getHeight() / 2 + juce::jmax (0, (getHeight() / 2 - 2 - kLightSize) / 2), kLightSize,
                 kLightSize };
    const int lineHeight = twoLines() ? getHeight() / 2 : getHeight();
    return { kInset + 3, juce::jmax (0, (lineHeight - kLightSize) / 2 + (twoLines() ? 2 : 0)), kLightSize, kLightSize };
}

juce::Rectangle<int> PadCell::nameArea() const
{
    const int left = lightBesideNote() ? kInset + 3 : lightArea().getRight() + 5;
    const int right = switchColumn() - 3;
    if (! twoLines())
        return { left, 0, juce::jmax (0, right - 30 - left), getHeight() };
    return { left, 2, juce::jmax (0, right - left), getHeight() / 2 - 1 };
}

juce::Rectangle<int> PadCell::noteArea() const
{
    const int right = switchColumn() - 3;
    if (! twoLines())
        return { juce::jmax (0, right - 30), 0, juce::jmin (30, right), getHeight() };
    const int left = lightBesideNote() ? lightArea().getRight() + 5 : nameArea().getX();
    return { left, getHeight() / 2, juce::jmax (0, right - left), getHeight() / 2 - 2 };
}

juce::StringArray PadCell::outputTexts (int output, bool off)
{
    const juce::String number (output + 1);
    if (off)
        return { "OUT " + number + " > MAIN", number + " > MAIN", number + ">MAIN", number + ">M" };
    return { "OUT " + number, "O" + number };
}

PadCell::TextLayout PadCell::textLayout() const
{
    auto fontOf = [this] (int weight) {
        return [this, weight] (float height) { return skinFontFor (*this, height, weight); };
    };
    auto place = [] (PlacedText& placed, const juce::String& text, juce::Rectangle<int> area, float wanted,
                     const std::function<juce::Font (float)>& font) {
        const auto fit = fitText (text, (float) area.getWidth(), wanted, kFloorHeight, font);
        placed = { text, area, fit.height, fit.cut };
    };

    TextLayout layout;
    place (layout.name, shown.name, nameArea(), kNameHeight, fontOf (2));

    juce::String where = shown.learning ? juce::String ("PLAY A NOTE") : noteName (shown.note);
    if (shown.channel > 0 && ! shown.learning)
        where << "  CH " << shown.channel;
    const auto noteBox = noteArea();
    if (shown.output == 0)
    {
        place (layout.note, where, noteBox, kNoteHeight, fontOf (1));
        return layout;
    }

    // The longest output text that leaves the note whole; else the shortest, and the note gives way.
    constexpr int gap = 4;
    const auto texts = outputTexts (shown.output, shown.outputOff);
    for (int i = 0; i < texts.size(); ++i)
    {
        const auto fit = fitText (texts[i], (float) noteBox.getWidth(), kNoteHeight, kFloorHeight, fontOf (1));
        const int width = juce::jmin (noteBox.getWidth(), (int) std::ceil (fit.width) + 1);
        auto rest = noteBox.withTrimmedRight (width + gap);
        place (layout.note, where, rest, kNoteHeight, fontOf (1));
        layout.output = { texts[i], noteBox.withTrimmedLeft (noteBox.getWidth() - width), fit.height, fit.cut };
        if (! layout.note.cut && ! fit.cut)
            break;
    }
    return layout;
}

void PadCell::resized()
{
    const int x = switchColumn();
    const int gap = 2;
    const int h = juce::jmax (0, (getHeight() - 2 * kInset - gap) / 2);
    muteSwitch.setBounds (x, kInset, kSwitchWidth, h);
    soloSwitch.setBounds (x, kInset + h + gap, kSwitchWidth, h);
}

void PadCell::paint (juce::Graphics& g)
{
    const SkinPalette& p = skinPaletteFor (*this);
    const bool modern = p.modern != 0;
    const auto r = getLocalBounds().toFloat().reduced (0.5f);
    const float corner = modern ? 6.0f : 4.0f;
    const juce::Colour accent (p.accent);

    g.setColour (juce::Colour (shown.selected || pressed ? p.panelRaised : p.panel));
    g.fillRoundedRectangle (r, corner);
    g.setColour (shown.selected ? accent : juce::Colour (p.line));
    g.drawRoundedRectangle (r, corner, shown.selected ? 1.6f : 1.0f);

    const auto light = lightArea().toFloat();
    g.setColour (shown.lit ? accent.brighter (0.4f) : juce::Colour (p.display));
    g.fillEllipse (light);
    g.setColour (shown.lit ? accent : juce::Colour (p.line));
    g.drawEllipse (light, 1.0f);

    const auto layout = textLayout();
    auto draw = [&] (const PlacedText& placed, int weight, juce::Justification justification) {
        g.setFont (skinFontFor (*this, placed.height, weight));
        g.drawText (placed.text, placed.area, justification, true);
    };
    g.setColour (juce::Colour (shown.selected ? p.text : p.textDim));
    draw (layout.name, 2, juce::Justification::centredLeft);
    g.setColour (juce::Colour (p.value));
    draw (layout.note, 1, juce::Justification::centredLeft);
    if (shown.output == 0)
        return;
    // An output the host has not switched on says where the pad plays instead.
    g.setColour (shown.outputOff ? juce::Colour (0xffff5f5f) : juce::Colour (p.textDim));
    draw (layout.output, 1, juce::Justification::centredRight);
}

void PadCell::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        if (onMenu != nullptr)
            onMenu (pad);
        return;
    }
    pressed = true;
    repaint();
    const auto centre = getLocalBounds().toFloat().getCentre();
    if (onPress != nullptr)
        onPress (pad, HexPad::velocityFromCentre (e.position.getDistanceFrom (centre), 0.5f * (float) getWidth()));
}

void PadCell::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressed || onDragOut == nullptr || e.getDistanceFromDragStart() < HexPad::kDragOutDistance
        || contains (e.getPosition()))
        return;
    release();
    onDragOut (pad);
}

void PadCell::mouseUp (const juce::MouseEvent&)
{
    if (pressed)
        release();
}

void PadCell::release()
{
    pressed = false;
    repaint();
    if (onRelease != nullptr)
        onRelease (pad);
}
} // namespace kavorex
