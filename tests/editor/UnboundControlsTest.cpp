// Controls whose parameter id is missing from the value-tree state are shown
// but change nothing.

#include "EditorTestSupport.h"

#include "controls/Choice.h"
#include "controls/Knob.h"
#include "controls/Led.h"

namespace kavorex
{
namespace
{
// A processor whose state holds one parameter that no control row names.
struct BareProcessor : juce::AudioProcessor
{
    BareProcessor()
        : state (*this, nullptr, "Bare",
                 { std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "other", 1 }, "Other", 0.0f, 1.0f,
                                                                0.5f) })
    {}

    const juce::String getName() const override { return "Bare"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState state;
};
} // namespace

TEST (UnboundControls, AreShownButTypedAndDraggedValuesGoNowhere)
{
    BareProcessor processor;
    SkinnedView host (Skin::Retro);
    Knob knob (processor.state, kTonePitch, juce::Colours::red);
    Choice choice (processor.state, kToneWave);
    Led led (processor.state, kCompOn);
    host.place (knob, { 0, 0, 62, 80 });
    host.place (choice, { 62, 0, 92, 80 });
    host.place (led, { 154, 0, 56, 80 });

    EXPECT_EQ (nullptr, knob.parameter);
    EXPECT_EQ (nullptr, knob.attachment);
    EXPECT_EQ (nullptr, choice.attachment);
    EXPECT_EQ (nullptr, led.attachment);
    EXPECT_EQ (6, choice.combo.getNumItems());

    HostRecorder recorder (processor);
    const auto shown = knob.valueLabel.getText();
    knob.valueLabel.showEditor();
    knob.valueLabel.getCurrentTextEditor()->setText ("440");
    knob.valueLabel.hideEditor (false);
    EXPECT_EQ (shown, knob.valueLabel.getText()) << "the typed text is rejected";

    drag (knob.slider, { 25.0f, 25.0f }, { { { 0.0f, -30.0f }, 0 } }, 0);
    EXPECT_TRUE (recorder.events.empty());
    EXPECT_FLOAT_EQ (0.5f, processor.state.getRawParameterValue ("other")->load());
}
} // namespace kavorex
