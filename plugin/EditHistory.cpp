#include "EditHistory.h"

#include <cstring>

bool EditHistory::KitPicture::operator== (const KitPicture& o) const
{
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const auto &a = pads[(size_t) pad], &b = o.pads[(size_t) pad];
        if (a.note != b.note || a.channel != b.channel || a.output != b.output || a.chokeGroup != b.chokeGroup)
            return false;
    }
    return kitMode == o.kitMode && names == o.names && kitName == o.kitName;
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
    }
    picture.kit.kitName = kit.kitName();
    picture.preset = presetPicture();
    return picture;
}

EditHistory::PresetPicture EditHistory::presetPicture() const
{
    return { presets.currentBank, presets.currentPreset, presets.getCurrentPresetName(),
             presets.getCurrentPresetCategory(), presets.soundEdited };
}

void EditHistory::beginEdit (const juce::String& name)
{
    if (editDepth++ > 0 || gestureDepth > 0)
        return;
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

void EditHistory::finishStep (bool onlyTouched)
{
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
        presets.soundEdited = true;
        step.presetBefore = before.preset;
        step.presetAfter = presetPicture();
        step.presetChanged = ! (step.presetBefore == step.presetAfter);
    }
    if (! onlyTouched)
    {
        step.kitChanged = ! (before.kit == after.kit);
        step.presetChanged = ! (before.preset == after.preset);
        step.kitBefore = before.kit;
        step.kitAfter = after.kit;
        step.presetBefore = before.preset;
        step.presetAfter = after.preset;
    }
    if (step.changes.empty() && ! step.kitChanged && ! step.presetChanged)
        return;

    undoSteps.push_back (std::move (step));
    while (undoSteps.size() > kMaxSteps)
        undoSteps.pop_front();
    redoSteps.clear();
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

    if (step.kitChanged)
    {
        const KitPicture& picture = forward ? step.kitAfter : step.kitBefore;
        for (int pad = 0; pad < kNumPads; ++pad)
        {
            kit.setPad (pad, picture.pads[(size_t) pad]);
            kit.setPadName (pad, picture.names[(size_t) pad]);
        }
        kit.setKitName (picture.kitName);
        kit.setKitMode (picture.kitMode);
        presets.setSoundTarget (picture.kitMode ? kit.selectedPad() : -1);
    }
    if (step.presetChanged)
    {
        const PresetPicture& picture = forward ? step.presetAfter : step.presetBefore;
        if (picture.bank >= 0 && picture.bank < static_cast<int> (presets.banks.size()))
            presets.currentBank = picture.bank;
        presets.currentPreset = picture.preset;
        presets.currentName = picture.name;
        presets.currentCategory = picture.category;
        presets.soundEdited = picture.edited;
        presets.sendChangeMessage();
    }
}

void EditHistory::undo()
{
    move (undoSteps, redoSteps, false);
}

void EditHistory::redo()
{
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
