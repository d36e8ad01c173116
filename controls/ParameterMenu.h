#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kavorex
{
// A control bound to one host parameter that hands a right-click (the
// platform's context click) to onParameterMenu, for the parameter's own menu
// (MIDI learn), instead of acting on the control.
struct ParameterMenuSource
{
    virtual ~ParameterMenuSource() = default;

    juce::String parameterId; // the parameter the control edits now
    std::function<void()> onParameterMenu;

protected:
    bool takesContextClick (const juce::MouseEvent& e) const
    {
        return e.mods.isPopupMenu() && onParameterMenu != nullptr;
    }
};

template <typename ControlBase>
class WithParameterMenu : public ControlBase, public ParameterMenuSource
{
public:
    using ControlBase::ControlBase;

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (takesContextClick (e))
            onParameterMenu();
        else
            ControlBase::mouseDown (e);
    }
    // The rest of a context click stays away from the control: it neither
    // drags, nor toggles, nor opens a list.
    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! takesContextClick (e))
            ControlBase::mouseDrag (e);
    }
    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! takesContextClick (e))
            ControlBase::mouseUp (e);
    }
};
} // namespace kavorex
