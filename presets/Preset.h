#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// A sound: plain values of the parameters 0..96 by id (the master volume is
// never part of a preset). Ids are kept in code-point order, which is also the
// order they are written to bank files.
struct Preset
{
    juce::String name;
    juce::String category;
    std::map<juce::String, float> values;
};

// A list of presets. Bank 0 is the read-only factory bank; every other bank is
// one ".kvbank" file in the data folder.
struct Bank
{
    juce::String name;
    juce::File file;
    bool readOnly = false;
    std::vector<Preset> presets;
};
