// A control's own menu (right-click a knob, list or switch): MIDI learn, and
// the hint that shows while a parameter listens for its controller.

#include "LearnMenu.h"

#include "../controls/ParameterMenu.h"
#include "../plugin/KavorexProcessor.h"
#include "../skin/SkinLook.h"

namespace kavorex
{
namespace
{
enum LearnMenuItem
{
    learnItem = 1,
    forgetItem,
};

void forEachDescendant (juce::Component& parent, const std::function<void (juce::Component&)>& visit)
{
    for (auto* child : parent.getChildren())
    {
        visit (*child);
        forEachDescendant (*child, visit);
    }
}
} // namespace

void LearnMenu::connect()
{
    forEachDescendant (controls, [this] (juce::Component& control) {
        if (auto* source = dynamic_cast<ParameterMenuSource*> (&control))
            source->onParameterMenu = [this, source, &control] {
                show (findHostParamIndex (source->parameterId.toRawUTF8()), control);
            };
    });
    hint.setText ("MOVE A MIDI CONTROLLER", juce::dontSendNotification);
    hint.setJustificationType (juce::Justification::centred);
    hint.setInterceptsMouseClicks (false, false);
    const auto& palette = skinPaletteFor (controls);
    hint.setColour (juce::Label::backgroundColourId, juce::Colour (palette.display).withAlpha (0.92f));
    hint.setColour (juce::Label::textColourId, juce::Colour (palette.highlight));
    hint.setColour (juce::Label::outlineColourId, juce::Colour (palette.highlight));
    controls.addChildComponent (hint);
}

juce::PopupMenu LearnMenu::build (int hostIndex) const
{
    const auto& learn = view.processor.midiLearn();
    const int controller = learn.controllerFor (hostIndex);
    auto menu = view.menus.create();
    menu.addItem (learnItem, "Learn MIDI CC", true, learn.learningParameter() == hostIndex);
    menu.addItem (forgetItem, controller >= 0 ? "Forget MIDI CC " + juce::String (controller) : "Forget MIDI CC",
                  controller >= 0);
    return menu;
}

void LearnMenu::show (int hostIndex, juce::Component& control)
{
    if (hostIndex < 0)
        return;
    juce::Component::SafePointer<juce::Component> target (&control);
    view.menus.show (build (hostIndex), control,
                     [this, hostIndex, target] (int result) { handle (hostIndex, result, target.getComponent()); });
}

void LearnMenu::handle (int hostIndex, int result, juce::Component* control)
{
    auto& learn = view.processor.midiLearn();
    if (result == forgetItem)
        learn.forget (hostIndex);
    else if (result == learnItem)
    {
        // Choosing it again while the control listens stops listening.
        if (learn.learningParameter() == hostIndex)
            learn.stopLearning();
        else
        {
            learn.startLearning (hostIndex);
            learningControl = control;
        }
    }
    showHint();
}

// The hint lies across the listening control until a controller arrives.
void LearnMenu::showHint()
{
    const bool listening = view.processor.midiLearn().learningParameter() >= 0 && learningControl != nullptr;
    if (listening == hint.isVisible())
        return;
    if (listening)
    {
        const auto area = controls.getLocalArea (learningControl.getComponent(), learningControl->getLocalBounds());
        hint.setBounds (area.withSizeKeepingCentre (juce::jmax (area.getWidth(), 150), 22));
        hint.toFront (false);
    }
    else
        learningControl = nullptr;
    hint.setVisible (listening);
}
} // namespace kavorex
