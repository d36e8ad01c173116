#include "WavOutput.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace kavorex
{
bool writeWavFile (const juce::File& target, const juce::AudioBuffer<float>& audio, int rate, int bits,
                   juce::String& error)
{
    juce::TemporaryFile temporary (target);
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
        if (! stream->openedOk())
        {
            error = "cannot write \"" + temporary.getFile().getFullPathName() + "\"";
            return false;
        }

        juce::WavAudioFormat format;
        // No metadata: the file's bytes depend on the samples alone.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
            stream.get(), rate, static_cast<unsigned int> (audio.getNumChannels()), bits, {}, 0));
        if (writer == nullptr)
        {
            error = "cannot create a " + juce::String (bits) + "-bit WAV writer";
            return false;
        }
        stream.release(); // the writer owns the stream now

        if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        {
            error = "cannot write \"" + temporary.getFile().getFullPathName() + "\"";
            return false;
        }
        // Destroying the writer completes the header and closes the file before the rename.
    }

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot replace \"" + target.getFullPathName() + "\"";
        return false;
    }
    return true;
}
} // namespace kavorex
