#include "MidiLearn.h"

namespace kavorex
{
namespace
{
const juce::Identifier kControllerType { "CC" }, kNumberKey { "number" }, kParamKey { "param" };
constexpr int kTimerHz = 50;
} // namespace

MidiLearn::MidiLearn (juce::AudioProcessorValueTreeState& s, EditHistory& h) : state (s), history (h)
{
    for (int i = 0; i < kNumHostParams; ++i)
        parameters[static_cast<size_t> (i)] = state.getParameter (hostParamSpec (i).id);
}

MidiLearn::~MidiLearn()
{
    stopTimer();
}

bool MidiLearn::isLearnable (int controller) noexcept
{
    return controller >= 0 && controller < 120 && controller != 1;
}

void MidiLearn::startLearning (int hostIndex)
{
    if (hostIndex < 0 || hostIndex >= kNumHostParams)
        return;
    learning.store (hostIndex);
    startTimerHz (kTimerHz);
}

int MidiLearn::controllerFor (int hostIndex) const noexcept
{
    for (int controller = 0; controller < kNumControllers; ++controller)
        if (slots[static_cast<size_t> (controller)].parameter.load() == hostIndex)
            return controller;
    return -1;
}

void MidiLearn::forget (int hostIndex)
{
    for (auto& slot : slots)
        if (slot.parameter.load() == hostIndex)
            slot.parameter.store (-1);
}

void MidiLearn::forgetAll()
{
    for (auto& slot : slots)
        slot.parameter.store (-1);
}

bool MidiLearn::isEmpty() const noexcept
{
    for (const auto& slot : slots)
        if (slot.parameter.load() >= 0)
            return false;
    return true;
}

juce::ValueTree MidiLearn::toTree() const
{
    if (isEmpty())
        return {};
    juce::ValueTree tree (kTreeType);
    for (int controller = 0; controller < kNumControllers; ++controller)
    {
        const int hostIndex = slots[static_cast<size_t> (controller)].parameter.load();
        if (hostIndex >= 0)
            tree.appendChild (juce::ValueTree (kControllerType)
                                  .setProperty (kNumberKey, controller, nullptr)
                                  .setProperty (kParamKey, hostParamSpec (hostIndex).id, nullptr),
                              nullptr);
    }
    return tree;
}

void MidiLearn::fromTree (const juce::ValueTree& tree)
{
    forgetAll();
    for (const auto& child : tree)
    {
        if (! child.hasType (kControllerType))
            continue;
        // Read as text, held to the controllers' range: a state may hold anything,
        // and an empty or missing number is no controller (not controller 0).
        const auto number = child.getProperty (kNumberKey).toString();
        const bool digits = number.isNotEmpty() && number.length() <= 3 && number.containsOnly ("0123456789");
        const int controller = digits ? number.getIntValue() : -1;
        const int hostIndex = findHostParamIndex (child.getProperty (kParamKey).toString().toRawUTF8());
        if (isLearnable (controller) && hostIndex >= 0)
            assign (controller, hostIndex);
    }
    if (! isEmpty())
        startTimerHz (kTimerHz);
}

float MidiLearn::plainFor (int hostIndex, float normalised) const noexcept
{
    // The parameter keeps convertFrom0to1 of what it is given; the parameter
    // state reads it back through convertTo0to1 and converts that again.
    const auto* parameter = parameters[static_cast<size_t> (hostIndex)];
    return parameter->convertFrom0to1 (parameter->convertTo0to1 (parameter->convertFrom0to1 (normalised)));
}

void MidiLearn::assign (int controller, int hostIndex) noexcept
{
    for (auto& slot : slots)
        if (slot.parameter.load (std::memory_order_relaxed) == hostIndex)
            slot.parameter.store (-1, std::memory_order_release);
    slots[static_cast<size_t> (controller)].parameter.store (hostIndex, std::memory_order_release);
}

int MidiLearn::handleController (int controller, int value, float& plain) noexcept
{
    if (! isLearnable (controller))
        return -1;
    auto& slot = slots[static_cast<size_t> (controller)];
    const int listening = learning.exchange (-1, std::memory_order_acq_rel);
    if (listening >= 0)
        assign (controller, listening);
    const int hostIndex = slot.parameter.load (std::memory_order_acquire);
    if (hostIndex < 0)
        return -1;
    const float normalised = static_cast<float> (juce::jlimit (0, 127, value)) / 127.0f;
    slot.normalised.store (normalised, std::memory_order_relaxed);
    slot.moved.fetch_add (1, std::memory_order_release);
    plain = plainFor (hostIndex, normalised);
    return hostIndex;
}

void MidiLearn::forwardMovedValues()
{
    const auto now = juce::Time::getMillisecondCounter();
    // A learnt controller is not the user's edit in the editor: it makes no undo step.
    const EditHistory::ScopedIgnore notAnEdit (history);
    for (auto& slot : slots)
    {
        const int hostIndex = slot.parameter.load (std::memory_order_acquire);
        const uint32_t moved = slot.moved.load (std::memory_order_acquire);
        if (hostIndex >= 0 && moved != slot.passedOn.load (std::memory_order_relaxed))
        {
            if (slot.inGesture && slot.gestureParameter != hostIndex)
                endGesture (slot);
            auto* parameter = parameters[static_cast<size_t> (hostIndex)];
            if (! slot.inGesture)
            {
                parameter->beginChangeGesture();
                slot.inGesture = true;
                slot.gestureParameter = hostIndex;
            }
            parameter->setValueNotifyingHost (slot.normalised.load (std::memory_order_relaxed));
            slot.passedOn.store (moved, std::memory_order_release);
            slot.lastMoveMs = now;
        }
        else if (slot.inGesture && (hostIndex != slot.gestureParameter || now - slot.lastMoveMs >= kGestureRestMs))
            endGesture (slot);
    }
}

void MidiLearn::endGesture (Slot& slot)
{
    if (auto* parameter = parameters[static_cast<size_t> (slot.gestureParameter)])
        parameter->endChangeGesture();
    slot.inGesture = false;
    slot.gestureParameter = -1;
}
} // namespace kavorex
