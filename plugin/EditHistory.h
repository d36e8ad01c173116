#pragma once

#include "KitSettings.h"

#include "../params/PadParams.h"
#include "../presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

namespace kavorex
{
// The instance's undo history (message thread only). Every edit a user makes
// is one step: a control's gesture from press to release (a drag, a typed
// value, a double-click to the default, a choice, an equalizer node), or a
// named edit of many values at once (a preset or kit load, Init Preset, a pad
// operation, a learnt note). A step keeps the values it changed, before and
// after, and those of the kit's settings (each pad's note, channel, output,
// choke group, name and source, the mode and the kit's name) and of the preset
// selection that it changed, so that undo and redo put back exactly what was
// there, tell the host inside a gesture, and leave alone whatever the step
// did not change.
//
// Only gestures make steps: a host's automation and a learnt MIDI controller
// set values without one. The history lives as long as the instance, not in
// its state, so it survives closing the editor.
class EditHistory : private juce::AudioProcessorListener
{
public:
    EditHistory (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& state, KitSettings& kit,
                 PresetManager& presets);
    ~EditHistory() override;

    static constexpr size_t kMaxSteps = 100;

    // Step names follow one pattern: a verb, what it acts on, and the pad where
    // one is meant: "Load Kit Gated Arena", "Mute Pad 3", "Learn Note Pad 3",
    // and for a sound put onto a pad "Load FM SNARE onto Pad 2". A pad of -1
    // (the instrument's own sound, kit off) adds nothing.
    static juce::String stepName (const juce::String& action, int pad = -1, bool onto = false);

    // A named edit: everything between begin and end is one step.
    void beginEdit (const juce::String& name);
    // Names the edit under way once its outcome is known ("Load" + the preset a step reached).
    void setEditName (const juce::String& name);
    void endEdit();
    struct ScopedEdit
    {
        ScopedEdit (EditHistory& h, const juce::String& name) : history (h) { history.beginEdit (name); }
        ~ScopedEdit() { history.endEdit(); }
        EditHistory& history;
    };

    // While one of these lives, changes make no step (a host's program change, a restored state).
    struct ScopedIgnore
    {
        explicit ScopedIgnore (EditHistory& h) : history (h) { ++history.ignoreDepth; }
        ~ScopedIgnore() { --history.ignoreDepth; }
        EditHistory& history;
    };

    bool canUndo() const noexcept { return ! undoSteps.empty(); }
    bool canRedo() const noexcept { return ! redoSteps.empty(); }
    // The name of the step undo or redo would take back or do again ("Pitch", "Load PUNCH KICK").
    juce::String undoName() const { return canUndo() ? undoSteps.back().name : juce::String(); }
    juce::String redoName() const { return canRedo() ? redoSteps.back().name : juce::String(); }
    size_t undoCount() const noexcept { return undoSteps.size(); }
    void undo();
    void redo();
    void clear();
    // A note the audio thread has taught a pad becomes a step of its own
    // ("Learn Note Pad 3"). Called by the editor's timer, and before any other
    // step begins or is taken back, so that the steps keep their order.
    void recordLearntNote();

private:
    struct KitPicture
    {
        bool kitMode = false;
        std::array<PadSettings, kNumPads> pads {};
        std::array<juce::String, kNumPads> names;
        std::array<PadSource, kNumPads> sources;
        juce::String kitName;
    };
    // Which of the kit's settings a step changed: the mode, the kit's name,
    // and per pad a set of PadField bits.
    enum PadField : std::uint8_t
    {
        noteField = 1,
        channelField = 2,
        outputField = 4,
        chokeField = 8,
        nameField = 16,
        sourceField = 32,
    };
    struct KitChanges
    {
        bool mode = false, kitName = false;
        std::array<std::uint8_t, kNumPads> pads {};
        bool any() const noexcept;
    };
    static KitChanges compare (const KitPicture& a, const KitPicture& b);
    struct PresetPicture
    {
        int bank = 0, preset = 0;
        juce::String name, category;
        bool edited = false;
        bool operator== (const PresetPicture& o) const;
    };
    struct Picture
    {
        std::vector<float> values;
        KitPicture kit;
        PresetPicture preset;
    };
    struct Change
    {
        int index;
        float before, after;
    };
    struct Step
    {
        juce::String name;
        std::vector<Change> changes;
        bool presetChanged = false;
        KitChanges kitChanges;
        KitPicture kitBefore, kitAfter;
        PresetPicture presetBefore, presetAfter;
    };

    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& state;
    KitSettings& kit;
    PresetManager& presets;
    std::vector<std::atomic<float>*> values;
    std::deque<Step> undoSteps, redoSteps;

    int editDepth = 0, gestureDepth = 0;
    std::atomic<int> ignoreDepth { 0 }; // a host may restore a state from another thread
    bool applying = false;
    juce::String pendingName;
    Picture before;
    std::vector<bool> touched; // the parameters a gesture step began on

    Picture takePicture() const;
    PresetPicture presetPicture() const;
    void move (std::deque<Step>& from, std::deque<Step>& to, bool forward);
    void finishStep (bool onlyTouched);
    void apply (const Step& step, bool forward);
    void applyKit (const KitChanges& changes, const KitPicture& picture);
    void push (Step step);
    bool recording() const;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
};
} // namespace kavorex
