#include "FineSlider.h"

#include <cmath>

namespace kavorex
{
namespace
{
bool fineModifierHeld (const juce::MouseEvent& e)
{
    return e.mods.isCtrlDown() || e.mods.isAltDown();
}

// The event as the library slider sees it: Alt becomes Ctrl, which the knob's
// settings leave without a meaning of its own.
juce::MouseEvent withAltAsCtrl (const juce::MouseEvent& e)
{
    auto mods = e.mods;
    if (mods.isAltDown())
        mods = mods.withoutFlags (juce::ModifierKeys::altModifier).withFlags (juce::ModifierKeys::ctrlModifier);
    return { e.source,
             e.position,
             mods,
             e.pressure,
             e.orientation,
             e.rotation,
             e.tiltX,
             e.tiltY,
             e.eventComponent,
             e.originalComponent,
             e.eventTime,
             e.mouseDownPosition,
             e.mouseDownTime,
             e.getNumberOfClicks(),
             e.mouseWasDraggedSinceMouseDown() };
}

// Units of pointer travel (in the slider's own coordinates) per fine step:
// 55 steps over the knob's full drag distance of 220.
constexpr double kTravelPerFineStep = 4.0;

double roundHalfAway (double x)
{
    return std::round (x);
}
} // namespace

// Never 0: a slider without an interval (a continuous range) steps by a
// thousandth of its range instead of dividing by zero.
double FineSlider::stepFor (double value) const
{
    const double step = fineStep ? fineStep (value) : getInterval();
    return step > 0.0 ? step : (getMaximum() - getMinimum()) / 1000.0;
}

void FineSlider::startFineDrag (const juce::MouseEvent& e)
{
    anchorValue = getValue();
    fineDragStart = pointer = e.position;
}

void FineSlider::mouseDown (const juce::MouseEvent& e)
{
    fineActive = fineModifierHeld (e);
    startFineDrag (e);
    stepSize = stepFor (anchorValue);
    juce::Slider::mouseDown (withAltAsCtrl (e));
}

void FineSlider::mouseDrag (const juce::MouseEvent& e)
{
    const auto libraryEvent = withAltAsCtrl (e);
    const bool fine = fineModifierHeld (e);
    pointer = e.position;
    if (fine == fineActive)
    {
        juce::Slider::mouseDrag (libraryEvent);
        return;
    }

    // The modifier changed in the middle of a drag: start a new drag from here,
    // so the value continues from where it is instead of jumping.
    fineActive = fine;
    startFineDrag (e);
    if (fineStep)
        stepSize = stepFor (anchorValue);
    juce::Slider::mouseUp (libraryEvent);
    juce::Slider::mouseDown (libraryEvent);
}

void FineSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (withAltAsCtrl (e));
}

double FineSlider::snapValue (double attemptedValue, DragMode mode)
{
    if (! fineActive || mode == notDragging)
        return attemptedValue;

    // Travel to the right or upwards, the two added.
    const double travel = (pointer.x - fineDragStart.x) + (fineDragStart.y - pointer.y);
    const double steps = roundHalfAway (travel / kTravelPerFineStep);
    double value = anchorValue + steps * stepSize;
    if (steps != 0.0)
        value = roundHalfAway (value / stepSize) * stepSize;
    return juce::jlimit (getMinimum(), getMaximum(), value);
}

void FineSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! fineModifierHeld (e) || ! isEnabled())
    {
        juce::Slider::mouseWheelMove (e, wheel);
        return;
    }

    double direction = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        direction = -direction;
    if (direction == 0.0)
        return;

    // One fine step per event: onto the next grid point in the wheel's
    // direction, or one step further when the value already lies on the grid.
    const double value = getValue();
    const double step = stepFor (value);
    const double k = value / step;
    double next;
    if (std::abs (roundHalfAway (k) * step - value) < 0.01 * step)
        next = roundHalfAway (k) * step + (direction > 0.0 ? step : -step);
    else
        next = (direction > 0.0 ? std::ceil (k) : std::floor (k)) * step;

    // A gesture around the step, as the library's own wheel handling does, so
    // that hosts record it like any other edit.
    const ScopedDragNotification gesture (*this);
    setValue (juce::jlimit (getMinimum(), getMaximum(), next), juce::sendNotificationSync);
}
} // namespace kavorex
