#pragma once

#include "RenderTool.h"
#include "plugin/KavorexProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <sstream>

namespace kavorex
{
// What one run of the tool printed and returned.
struct ToolRun
{
    int status = -1;
    std::string out, err;
};

inline ToolRun runTool (const juce::StringArray& args)
{
    std::ostringstream out, err;
    ToolRun run;
    run.status = runRenderTool (args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A WAV file read back: its format and its samples as floats.
struct WavContents
{
    bool ok = false;
    double rate = 0.0;
    int bits = 0;
    bool isFloat = false;
    juce::AudioBuffer<float> audio;
};

inline WavContents readWav (const juce::File& file)
{
    WavContents contents;
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return contents;
    contents.ok = true;
    contents.rate = reader->sampleRate;
    contents.bits = static_cast<int> (reader->bitsPerSample);
    contents.isFloat = reader->usesFloatingPointData;
    contents.audio.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&contents.audio, 0, static_cast<int> (reader->lengthInSamples), 0, true, true);
    return contents;
}

inline bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c),
                         sizeof (float) * static_cast<size_t> (a.getNumSamples()))
            != 0)
            return false;
    return true;
}

// A fresh folder for one test's files, removed afterwards.
class ScratchFolder
{
public:
    ScratchFolder() : folder (juce::File::createTempFile ("kavorex-render-test")) { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    juce::String path (const juce::String& name) const { return file (name).getFullPathName(); }
    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};
} // namespace kavorex
