#include "KavorexEditor.h"

#include "../plugin/KavorexProcessor.h"
#include "../io/Settings.h"

#include <cmath>

namespace kavorex
{
KavorexEditor::KavorexEditor (KavorexProcessor& p) : juce::AudioProcessorEditor (p), processor (p)
{
    applyingScale = true;
    processor.setWindowScale (loadWindowScale());
    createView();

    sizeToScale();
    setResizable (true, true);
    setResizeLimits (620, 400, 2480, 1600);
    getConstrainer()->setFixedAspectRatio (1.55);
    sizeToScale();
    applyingScale = false;
}

KavorexEditor::~KavorexEditor()
{
    // A scale still waiting for its delayed save is never lost.
    if (isTimerRunning())
    {
        stopTimer();
        saveWindowScale (processor.windowScale());
    }
    setLookAndFeel (nullptr);
    view.reset();
}

void KavorexEditor::sizeToScale()
{
    const float s = static_cast<float> (processor.windowScale()) / 100.0f;
    setSize (juce::roundToInt (MainView::kBaseWidth * s), juce::roundToInt (MainView::kBaseHeight * s));
    if (view != nullptr)
    {
        view->setBounds (0, 0, MainView::kBaseWidth, MainView::kBaseHeight);
        view->setTransform (juce::AffineTransform::scale (s));
    }
}

void KavorexEditor::applyScale()
{
    const juce::ScopedValueSetter<bool> sizing (applyingScale, true);
    sizeToScale();
}

void KavorexEditor::createView()
{
    // Menus and dialogs opened from the editor use the view's look-and-feel,
    // which goes away with the view.
    setLookAndFeel (nullptr);
    if (view != nullptr)
    {
        removeChildComponent (view.get());
        view.reset();
    }

    view = std::make_unique<MainView> (processor, ! loadSkinIsRetro());
    setLookAndFeel (view->activeLook);
    addAndMakeVisible (*view);

    view->onScaleChanged = [this] {
        applyScale();
        startTimer (kSaveDelayMs);
    };
    // Deferred: the request comes from a menu callback running inside the view
    // that the rebuild destroys.
    view->onSkinChanged = [this] {
        juce::Component::SafePointer<KavorexEditor> safe (this);
        juce::MessageManager::callAsync ([safe] {
            if (safe != nullptr)
            {
                safe->createView();
                safe->applyScale();
            }
        });
    };

    view->setBounds (0, 0, MainView::kBaseWidth, MainView::kBaseHeight);
    view->setTransform (juce::AffineTransform::scale (static_cast<float> (processor.windowScale()) / 100.0f));
}

void KavorexEditor::resized()
{
    if (view == nullptr)
        return;
    view->setBounds (0, 0, MainView::kBaseWidth, MainView::kBaseHeight);
    if (applyingScale)
        return;

    float s = static_cast<float> (getWidth()) / static_cast<float> (MainView::kBaseWidth);
    int percent;
    if (s < 0.5f)
    {
        s = 0.5f;
        percent = 50;
    }
    else if (s > 2.0f)
    {
        s = 2.0f;
        percent = 200;
    }
    else
    {
        percent = static_cast<int> (std::lround (100.0f * s));
    }
    processor.setWindowScale (percent);
    // The exact scale, not the rounded percent, so the view fills the window.
    view->setTransform (juce::AffineTransform::scale (s));
    startTimer (kSaveDelayMs);
}

void KavorexEditor::timerCallback()
{
    stopTimer();
    saveWindowScale (processor.windowScale());
}
} // namespace kavorex
