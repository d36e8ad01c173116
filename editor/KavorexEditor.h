#pragma once

#include "MainView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kavorex
{
class KavorexProcessor;

// The plug-in window. It holds one MainView at the design size of 1240 x 800
// and scales it with a transform, from 50 % to 200 %; the scale the user
// drags to is saved once the resizing has stopped for 600 ms.
class KavorexEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit KavorexEditor (KavorexProcessor& processor);
    ~KavorexEditor() override;

    void resized() override;
    void timerCallback() override;

    // Builds the view for the stored skin; also how a skin change takes effect.
    void createView();
    // Sizes the window and the view's transform from the processor's scale.
    void applyScale();

    static constexpr int kSaveDelayMs = 600;

    bool applyingScale = true;
    KavorexProcessor& processor;
    std::unique_ptr<MainView> view;

private:
    void sizeToScale();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KavorexEditor)
};
} // namespace kavorex
