#pragma once

#include "plugin/KavorexProcessor.h"
#include "skin/LookAndFeel80s.h"
#include "skin/LookAndFeelModern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kavorex
{
enum class Skin
{
    Retro,
    Modern
};

inline std::string skinName (const testing::TestParamInfo<Skin>& info)
{
    return info.param == Skin::Modern ? "Modern" : "Retro";
}

inline std::unique_ptr<juce::LookAndFeel> makeLook (Skin skin)
{
    if (skin == Skin::Modern)
        return std::make_unique<LookAndFeelModern>();
    return std::make_unique<LookAndFeel80s>();
}

// A parent carrying the skin, as the main view does: controls placed in it
// find the skin through their parent. The look-and-feel outlives the view.
struct SkinnedView
{
    explicit SkinnedView (Skin skin) : look (makeLook (skin)) { view.setLookAndFeel (look.get()); }
    ~SkinnedView() { view.setLookAndFeel (nullptr); }

    void place (juce::Component& control, juce::Rectangle<int> bounds)
    {
        view.addAndMakeVisible (control);
        control.setBounds (bounds);
    }

    std::unique_ptr<juce::LookAndFeel> look;
    juce::Component view;
};

// A skinned view in a real window, for what the library only tracks through
// real pointer input (which component is under the pointer, hover, focus).
// Needs an X display: the test command runs this suite under xvfb-run.
struct WindowedView : SkinnedView
{
    WindowedView (Skin skin, juce::Component& control, juce::Rectangle<int> bounds) : SkinnedView (skin)
    {
        place (control, bounds);
        view.setSize (bounds.getRight(), bounds.getBottom());
        view.addToDesktop (0);
        view.setVisible (true);
    }

    ~WindowedView() { view.removeFromDesktop(); }

    static bool available() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    // The library reads the pointer position back from the display, so the
    // display's pointer is moved too.
    void pointer (juce::Point<float> at, int modifiers = 0)
    {
        juce::Desktop::setMousePosition (view.localPointToGlobal (at).roundToInt());
        if (auto* peer = view.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (modifiers),
                                    juce::MouseInputSource::defaultPressure, 0.0f, ++time);
    }

    juce::int64 time = juce::Time::currentTimeMillis();
};

#define SKIP_WITHOUT_DISPLAY()                                                                                         \
    if (! WindowedView::available())                                                                                   \
    GTEST_SKIP() << "needs a window on an X display: run under xvfb-run"

// The first descendant of the given type (depth first) that passes the test.
template <typename ComponentType>
ComponentType* findChild (juce::Component& parent, const std::function<bool (ComponentType&)>& wanted = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<ComponentType*> (child); typed != nullptr && (! wanted || wanted (*typed)))
            return typed;
        if (auto* found = findChild<ComponentType> (*child, wanted))
            return found;
    }
    return nullptr;
}

// The component with its children, painted into an image of its own size.
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

inline juce::uint32 pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

inline juce::uint32 pixel (const juce::Image& image, juce::Point<float> p)
{
    return pixel (image, static_cast<int> (std::floor (p.x)), static_cast<int> (std::floor (p.y)));
}

// Colours equal within a few steps per channel (for blends and gradients).
inline ::testing::AssertionResult nearColour (juce::uint32 actual, juce::uint32 expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int> ((actual >> shift) & 0xff), e = static_cast<int> ((expected >> shift) & 0xff);
        if (std::abs (a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

} // namespace kavorex

namespace juce
{
// The message loop's own step (juce_events), which this plug-in build does not
// export as a public call: delivers one posted message, or returns false.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace kavorex
{
// Delivers what the library posted for later, such as a text editor's Return key.
inline void deliverPostedMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {}
}

// A synthetic pointer event on a component, as the library would deliver it.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods,
                                 juce::Point<float> downPosition, int clicks = 1,
                                 juce::Time time = juce::Time::getCurrentTime())
{
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             mods,
             juce::MouseInputSource::defaultPressure,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &component,
             &component,
             time,
             downPosition,
             time,
             clicks,
             position != downPosition };
}

inline const juce::ModifierKeys kLeftButton { juce::ModifierKeys::leftButtonModifier };

inline juce::ModifierKeys pressedWith (int modifierFlags)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | modifierFlags);
}

// A press, drags through the given offsets and a release, with one modifier state per step.
struct DragStep
{
    juce::Point<float> offset;
    int modifiers;
};

inline void drag (juce::Component& component, juce::Point<float> start, const std::vector<DragStep>& steps,
                  int pressModifiers)
{
    component.mouseDown (mouseAt (component, start, pressedWith (pressModifiers), start));
    int last = pressModifiers;
    juce::Point<float> at = start;
    for (const auto& step : steps)
    {
        at = start + step.offset;
        last = step.modifiers;
        component.mouseDrag (mouseAt (component, at, pressedWith (last), start));
    }
    component.mouseUp (mouseAt (component, at, juce::ModifierKeys (last), start));
}

// What a host sees of the processor's parameters, in order.
struct HostRecorder : juce::AudioProcessorListener
{
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.push_back ("change " + std::to_string (index));
        lastValue = value;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + std::to_string (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + std::to_string (index));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // The events with repeated changes folded into one, e.g. "begin 1|change 1|end 1".
    std::string summary() const
    {
        std::string out;
        std::string previous;
        for (const auto& e : events)
        {
            if (e == previous && e.rfind ("change", 0) == 0)
                continue;
            out += (out.empty() ? "" : "|") + e;
            previous = e;
        }
        return out;
    }

    juce::AudioProcessor& processor;
    std::vector<std::string> events;
    float lastValue = -1.0f;
};

inline void setPlain (KavorexProcessor& processor, int index, float value)
{
    auto* param = processor.parameters().getParameter (kParamSpecs[index].id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

inline float plain (KavorexProcessor& processor, int index)
{
    return processor.parameters().getRawParameterValue (kParamSpecs[index].id)->load();
}
} // namespace kavorex
