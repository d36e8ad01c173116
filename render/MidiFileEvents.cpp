#include "MidiFileEvents.h"

namespace kavorex
{
bool readMidiFileEvents (const juce::File& file, std::vector<TimedMidi>& events, juce::String& error)
{
    juce::FileInputStream stream (file);
    juce::MidiFile midiFile;
    // No note-offs are invented for unmatched note-ons: the render plays the file as written.
    if (! stream.openedOk() || ! midiFile.readFrom (stream, false))
    {
        error = "cannot read MIDI file \"" + file.getFullPathName() + "\"";
        return false;
    }
    midiFile.convertTimestampTicksToSeconds();

    for (int track = 0; track < midiFile.getNumTracks(); ++track)
        for (const auto* holder : *midiFile.getTrack (track))
        {
            const auto& message = holder->message;
            if (message.isNoteOnOrOff() || message.isPitchWheel() || message.isController())
                events.push_back ({ message.getTimeStamp(), message });
        }
    return true;
}
} // namespace kavorex
