// A control's own menu (right-click a knob, list or switch): MIDI learn, and
// the hint that shows while a parameter listens for its controller.

#include "MainView.h"

#include "../controls/ParameterMenu.h"
#include "../plugin/KavorexProcessor.h"
#include "../skin/SkinLook.h"

namespace
{
constexpr int kLearnItem = 1, kForgetItem = 2;

void forEachDescendant (juce::Component& parent, const std::function<void (juce::Component&)>& visit)
{
    for (auto* child : parent.getChildren())
    {
        visit (*child);
        forEachDescendant (*child, visit);
    }
}
} // namespace

void MainView::connectParameterMenus()
{
    forEachDescendant (*this, [this] (juce::Component& control) {
        if (auto* source = dynamic_cast<ParameterMenuSource*> (&control))
            source->onParameterMenu = [this, source, &control] {
                showParameterMenu (findHostParamIndex (source->parameterId.toRawUTF8()), control);
            };
    });
    learnHint.setText ("MOVE A MIDI CONTROLLER", juce::dontSendNotification);
    learnHint.setJustificationType (juce::Justification::centred);
    learnHint.setInterceptsMouseClicks (false, false);
    const auto& palette = skinPaletteFor (*this);
    learnHint.setColour (juce::Label::backgroundColourId, juce::Colour (palette.display).withAlpha (0.92f));
    learnHint.setColour (juce::Label::textColourId, juce::Colour (palette.highlight));
    learnHint.setColour (juce::Label::outlineColourId, juce::Colour (palette.highlight));
    addChildComponent (learnHint);
}

juce::PopupMenu MainView::buildParameterMenu (int hostIndex)
{
    const auto& learn = processor.midiLearn();
    const int controller = learn.controllerFor (hostIndex);
    juce::PopupMenu menu;
    menu.setLookAndFeel (activeLook);
    menu.addItem (kLearnItem, "Learn MIDI CC", true, learn.learningParameter() == hostIndex);
    menu.addItem (kForgetItem, controller >= 0 ? "Forget MIDI CC " + juce::String (controller) : "Forget MIDI CC",
                  controller >= 0);
    return menu;
}

void MainView::showParameterMenu (int hostIndex, juce::Component& control)
{
    if (hostIndex < 0)
        return;
    juce::Component::SafePointer<juce::Component> target (&control);
    showMenuFor (buildParameterMenu (hostIndex), control, [this, hostIndex, target] (int result) {
        handleParameterMenuResult (hostIndex, result, target.getComponent());
    });
}

void MainView::handleParameterMenuResult (int hostIndex, int result, juce::Component* control)
{
    auto& learn = processor.midiLearn();
    if (result == kForgetItem)
        learn.forget (hostIndex);
    else if (result == kLearnItem)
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
    showLearnHint();
}

// The hint lies across the listening control until a controller arrives.
void MainView::showLearnHint()
{
    const bool listening = processor.midiLearn().learningParameter() >= 0 && learningControl != nullptr;
    if (listening == learnHint.isVisible())
        return;
    if (listening)
    {
        const auto area = getLocalArea (learningControl.getComponent(), learningControl->getLocalBounds());
        learnHint.setBounds (area.withSizeKeepingCentre (juce::jmax (area.getWidth(), 150), 22));
        learnHint.toFront (false);
    }
    else
        learningControl = nullptr;
    learnHint.setVisible (listening);
}
