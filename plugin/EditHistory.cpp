#include "EditHistory.h"

#include <algorithm>
#include <cstring>

namespace kavorex
{
bool EditHistory::KitChanges::any() const noexcept
{
    return mode || kitName || std::any_of (pads.begin(), pads.end(), [] (std::uint8_t fields) { return fields != 0; });
}

EditHistory::KitChanges EditHistory::compare (const KitPicture& a, const KitPicture& b)
{
    KitChanges changes;
    changes.mode = a.kitMode != b.kitMode;
    changes.kitName = a.kitName != b.kitName;
    for (size_t pad = 0; pad < static_cast<size_t> (kNumPads); ++pad)
    {
        const auto &x = a.pads[pad], &y = b.pads[pad];
        auto& fields = changes.pads[pad];
        fields = static_cast<std::uint8_t> (
            (x.note != y.note ? noteField : 0) | (x.channel != y.channel ? channelField : 0)
            | (x.output != y.output ? outputField : 0) | (x.chokeGroup != y.chokeGroup ? chokeField : 0)
            | (a.names[pad] != b.names[pad] ? nameField : 0) | (a.sources[pad] != b.sources[pad] ? sourceField : 0));
    }
    return changes;
}

bool EditHistory::PresetPicture::operator== (const PresetPicture& o) const
{
    return bank == o.bank && preset == o.preset && name == o.name && category == o.category && edited == o.edited;
}

EditHistory::EditHistory (juce::AudioProcessor& p, juce::AudioProcessorValueTreeState& s, KitSettings& k,
                          PresetManager& m)
    : processor (p), state (s), kit (k), presets (m)
{
    values.resize (kNumHostParams);
    for (int i = 0; i < kNumHostParams; ++i)
        values[(size_t) i] = state.getRawParameterValue (hostParamSpec (i).id);
    processor.addListener (this);
}

EditHistory::~EditHistory()
{
    processor.removeListener (this);
}

bool EditHistory::recording() const
{
    // Gestures come from the editor, on the message thread; anything else is not a user's edit.
    return ! applying && ignoreDepth == 0 && juce::MessageManager::existsAndIsCurrentThread();
}

EditHistory::Picture EditHistory::takePicture() const
{
    Picture picture;
    picture.values.resize (values.size());
    for (size_t i = 0; i < values.size(); ++i)
        picture.values[i] = values[i] != nullptr ? values[i]->load() : 0.0f;
    picture.kit.kitMode = kit.kitMode();
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        picture.kit.pads[(size_t) pad] = kit.pad (pad);
        picture.kit.names[(size_t) pad] = kit.padName (pad);
        picture.kit.sources[(size_t) pad] = kit.padSource (pad);
    }
    picture.kit.kitName = kit.kitName();
    picture.preset = presetPicture();
    return picture;
}

EditHistory::PresetPicture EditHistory::presetPicture() const
{
    return { presets.currentBank(), presets.currentPreset(), presets.getCurrentPresetName(),
             presets.getCurrentPresetCategory(), presets.soundEdited() };
}

juce::String EditHistory::stepName (const juce::String& action, int pad, bool onto)
{
    if (pad < 0)
        return action;
    return action + (onto ? " onto Pad " : " Pad ") + juce::String (pad + 1);
}

void EditHistory::beginEdit (const juce::String& name)
{
    if (editDepth++ > 0 || gestureDepth > 0)
        return;
    recordLearntNote();
    pendingName = name;
    before = takePicture();
}

void EditHistory::setEditName (const juce::String& name)
{
    if (editDepth > 0)
        pendingName = name;
}

void EditHistory::endEdit()
{
    if (editDepth == 0 || --editDepth > 0 || gestureDepth > 0)
        return;
    if (recording())
        finishStep (false);
}

void EditHistory::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (! recording() || editDepth > 0 || index < 0 || index >= kNumHostParams)
        return;
    if (gestureDepth++ == 0)
    {
        recordLearntNote();
        before = takePicture();
        touched.assign (values.size(), false);
        pendingName = hostParamSpec (index).name;
    }
    touched[(size_t) index] = true;
}

void EditHistory::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (! recording() || editDepth > 0 || gestureDepth == 0 || index < 0 || index >= kNumHostParams)
        return;
    if (--gestureDepth == 0)
        finishStep (true);
}

void EditHistory::recordLearntNote()
{
    if (applying || ignoreDepth != 0 || ! juce::MessageManager::existsAndIsCurrentThread())
        return;
    const auto learnt = kit.takeLearntNote();
    if (learnt.pad < 0 || learnt.before == learnt.after)
        return;
    Step step;
    step.name = stepName ("Learn Note", learnt.pad);
    step.kitBefore = takePicture().kit;
    step.kitBefore.pads[(size_t) learnt.pad].note = learnt.before;
    step.kitAfter = step.kitBefore;
    step.kitAfter.pads[(size_t) learnt.pad].note = learnt.after;
    step.kitChanges.pads[(size_t) learnt.pad] = noteField;
    // A note learnt while an edit was under way is its own step, not part of that edit.
    before.kit.pads[(size_t) learnt.pad].note = learnt.after;
    push (std::move (step));
}

void EditHistory::push (Step step)
{
    undoSteps.push_back (std::move (step));
    while (undoSteps.size() > kMaxSteps)
        undoSteps.pop_front();
    redoSteps.clear();
}

void EditHistory::finishStep (bool onlyTouched)
{
    recordLearntNote();
    const Picture after = takePicture();
    Step step;
    step.name = pendingName;
    for (size_t i = 0; i < after.values.size(); ++i)
    {
        if (onlyTouched && ! touched[i])
            continue;
        // Compared bit for bit, so a value that moved by the smallest step still counts.
        if (std::memcmp (&before.values[i], &after.values[i], sizeof (float)) != 0)
            step.changes.push_back ({ static_cast<int> (i), before.values[i], after.values[i] });
    }
    if (onlyTouched && ! step.changes.empty())
    {
        // A control moved: the sound is no longer the preset, until undo takes it back.
        presets.markSoundEdited();
        step.presetBefore = before.preset;
        step.presetAfter = presetPicture();
        step.presetChanged = ! (step.presetBefore == step.presetAfter);
    }
    if (! onlyTouched)
    {
        step.kitChanges = compare (before.kit, after.kit);
        step.presetChanged = ! (before.preset == after.preset);
        step.kitBefore = before.kit;
        step.kitAfter = after.kit;
        step.presetBefore = before.preset;
        step.presetAfter = after.preset;
    }
    if (step.changes.empty() && ! step.kitChanges.any() && ! step.presetChanged)
        return;
    push (std::move (step));
}

void EditHistory::apply (const Step& step, bool forward)
{
    const juce::ScopedValueSetter<bool> applyingNow (applying, true);
    for (const auto& change : step.changes)
        if (auto* param = state.getParameter (hostParamSpec (change.index).id))
        {
            param->beginChangeGesture();
            param->setValueNotifyingHost (param->convertTo0to1 (forward ? change.after : change.before));
            param->endChangeGesture();
        }

    if (step.kitChanges.any())
        applyKit (step.kitChanges, forward ? step.kitAfter : step.kitBefore);
    if (step.presetChanged)
    {
        const PresetPicture& picture = forward ? step.presetAfter : step.presetBefore;
        presets.putSelectionBack (picture.bank, picture.preset, picture.name, picture.category, picture.edited);
        presets.sendChangeMessage();
    }
}

// Only the settings the step changed: a note learnt since, or a name given
// without a step, stays as it is.
void EditHistory::applyKit (const KitChanges& changes, const KitPicture& picture)
{
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const auto fields = changes.pads[(size_t) pad];
        if (fields == 0)
            continue;
        const PadSettings& then = picture.pads[(size_t) pad];
        PadSettings now = kit.pad (pad);
        now.note = (fields & noteField) != 0 ? then.note : now.note;
        now.channel = (fields & channelField) != 0 ? then.channel : now.channel;
        now.output = (fields & outputField) != 0 ? then.output : now.output;
        now.chokeGroup = (fields & chokeField) != 0 ? then.chokeGroup : now.chokeGroup;
        kit.setPad (pad, now);
        if ((fields & nameField) != 0)
            kit.setPadName (pad, picture.names[(size_t) pad]);
        if ((fields & sourceField) != 0)
            kit.setPadSource (pad, picture.sources[(size_t) pad]);
    }
    if (changes.kitName)
        kit.setKitName (picture.kitName);
    if (changes.mode)
        kit.setKitMode (picture.kitMode);
    presets.setSoundTarget (kit.kitMode() ? kit.selectedPad() : -1);
}

void EditHistory::undo()
{
    recordLearntNote();
    move (undoSteps, redoSteps, false);
}

void EditHistory::redo()
{
    recordLearntNote();
    move (redoSteps, undoSteps, true);
}

// Takes the latest step of one list back (or does it again) and keeps it on the other.
void EditHistory::move (std::deque<Step>& from, std::deque<Step>& to, bool forward)
{
    if (from.empty())
        return;
    Step step = std::move (from.back());
    from.pop_back();
    apply (step, forward);
    to.push_back (std::move (step));
}

void EditHistory::clear()
{
    undoSteps.clear();
    redoSteps.clear();
}
} // namespace kavorex
