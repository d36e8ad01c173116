#include "HydrogenDrumkit.h"

namespace kavorex
{

namespace
{
juce::String padDescription (const KitExportLayout& layout, int pad)
{
    return "pad " + juce::String (pad + 1) + " \"" + layout.padNames[pad] + "\" (note "
           + juce::String (layout.pads[pad].note) + ")";
}

void addText (juce::XmlElement& parent, const char* tag, const juce::String& text)
{
    parent.createNewChildElement (tag)->addTextElement (text);
}

// A velocity bound of Hydrogen's (0..1) halfway between two MIDI velocities,
// so that rounding never puts a velocity into the neighbouring layer.
juce::String velocityBound (double midiVelocity)
{
    return juce::String (juce::jlimit (0.0, 1.0, midiVelocity / 127.0), 6);
}

// An instrument as Hydrogen writes one, every setting at its neutral value.
juce::XmlElement* addInstrument (juce::XmlElement& list, int id, const juce::String& name, int outNote, int muteGroup)
{
    auto* instrument = list.createNewChildElement ("instrument");
    addText (*instrument, "id", juce::String (id));
    addText (*instrument, "name", name);
    addText (*instrument, "volume", "1");
    addText (*instrument, "isMuted", "false");
    addText (*instrument, "isSoloed", "false");
    addText (*instrument, "pan", "0"); // the samples are stereo and panned already
    addText (*instrument, "pitchOffset", "0");
    addText (*instrument, "randomPitchFactor", "0");
    addText (*instrument, "gain", "1");
    // The layers carry their velocity: Hydrogen must not scale them by it a second time.
    addText (*instrument, "applyVelocity", "false");
    addText (*instrument, "filterActive", "false");
    addText (*instrument, "filterCutoff", "1");
    addText (*instrument, "filterResonance", "0");
    addText (*instrument, "Attack", "0");
    addText (*instrument, "Decay", "0");
    addText (*instrument, "Sustain", "1");
    addText (*instrument, "Release", "1000");
    addText (*instrument, "muteGroup", juce::String (muteGroup));
    addText (*instrument, "midiOutChannel", "-1");
    addText (*instrument, "midiOutNote", juce::String (outNote));
    addText (*instrument, "isStopNote", "false");
    addText (*instrument, "sampleSelectionAlgo", "VELOCITY");
    addText (*instrument, "isHihat", "-1");
    addText (*instrument, "lower_cc", "0");
    addText (*instrument, "higher_cc", "127");
    for (const char* fx : { "FX1Level", "FX2Level", "FX3Level", "FX4Level" })
        addText (*instrument, fx, "0");
    return instrument;
}

juce::XmlElement* addComponent (juce::XmlElement& instrument)
{
    auto* component = instrument.createNewChildElement ("instrumentComponent");
    addText (*component, "component_id", "0");
    addText (*component, "gain", "1");
    return component;
}
} // namespace

HydrogenInstrumentOrder hydrogenInstrumentOrder (const KitExportLayout& layout)
{
    HydrogenInstrumentOrder order;
    std::vector<int> homeless;
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const int place = layout.pads[pad].note - kHydrogenFirstNote;
        if (place < 0)
        {
            homeless.push_back (pad);
            continue;
        }
        if (static_cast<size_t> (place) >= order.pads.size())
            order.pads.resize (static_cast<size_t> (place) + 1, -1);
        if (order.pads[static_cast<size_t> (place)] >= 0)
            homeless.push_back (pad);
        else
            order.pads[static_cast<size_t> (place)] = pad;
    }
    for (const int pad : homeless)
    {
        const int place = static_cast<int> (order.pads.size());
        const int first = layout.pads[pad].note - kHydrogenFirstNote;
        const juce::String why =
            first < 0 ? "is below Hydrogen's first note " + juce::String (kHydrogenFirstNote)
                      : "shares its note with pad " + juce::String (order.pads[static_cast<size_t> (first)] + 1);
        order.pads.push_back (pad);
        order.moved.add (padDescription (layout, pad) + " " + why + ": it is instrument " + juce::String (place + 1)
                         + ", on note " + juce::String (kHydrogenFirstNote + place) + " in Hydrogen");
    }
    return order;
}

juce::String hydrogenDrumkitXml (const KitExportLayout& layout, const HydrogenInstrumentOrder& order,
                                 const juce::StringArray (&sampleNames)[kNumPads])
{
    juce::XmlElement root ("drumkit_info");
    root.setAttribute ("xmlns", "http://www.hydrogen-music.org/drumkit");
    root.setAttribute ("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    addText (root, "name", layout.kitName.isNotEmpty() ? layout.kitName : kitFileLabel (layout));
    addText (root, "author", "Kavorex");
    addText (root, "info",
             "Rendered by Kavorex: each pad at " + juce::String (kNumExportVelocities)
                 + " velocities, dry, 6 dB below the instrument's own level.");
    addText (root, "license", "");
    addText (root, "image", "");
    addText (root, "imageLicense", "");
    auto* component = root.createNewChildElement ("componentList")->createNewChildElement ("drumkitComponent");
    addText (*component, "id", "0");
    addText (*component, "name", "Main");
    addText (*component, "volume", "1");

    auto* list = root.createNewChildElement ("instrumentList");
    for (size_t id = 0; id < order.pads.size(); ++id)
    {
        const int pad = order.pads[id];
        const int note = kHydrogenFirstNote + static_cast<int> (id);
        if (pad < 0)
        {
            // A gap: nothing plays on this note, but it keeps the places of the pads after it.
            // Hydrogen drops an instrument without a component, so it has one without layers.
            addComponent (*addInstrument (*list, static_cast<int> (id), "(no pad on note " + juce::String (note) + ")",
                                          note, -1));
            continue;
        }
        const auto& settings = layout.pads[pad];
        auto* layers = addComponent (*addInstrument (*list, static_cast<int> (id), layout.padNames[pad], settings.note,
                                                     settings.chokeGroup > 0 ? settings.chokeGroup : -1));
        int below = 0;
        for (int layer = 0; layer < kNumExportVelocities; ++layer)
        {
            auto* element = layers->createNewChildElement ("layer");
            addText (*element, "filename", sampleNames[pad][layer]);
            addText (*element, "min", velocityBound (layer == 0 ? 0.0 : below + 0.5));
            addText (*element, "max", velocityBound (kExportVelocities[layer] + 0.5));
            addText (*element, "gain", "1");
            addText (*element, "pitch", "0");
            below = kExportVelocities[layer];
        }
    }
    return root.toString();
}
} // namespace kavorex
