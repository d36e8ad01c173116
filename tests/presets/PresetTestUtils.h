#pragma once

#include "plugin/KavorexProcessor.h"
#include "tests/plugin/ProcessorTestUtils.h"
#include "presets/BankFile.h"

#include <gtest/gtest.h>

namespace kavorex
{
// Each test starts with an empty data folder (inside the test HOME).
class EmptyDataFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clear();
        trashFolder().createDirectory(); // as on a desktop, where deleted banks go
    }

    static juce::File trashFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash/files");
    }
    void TearDown() override { clear(); }

    static void clear()
    {
        for (const auto& f : PresetManager::getDataFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
            f.deleteRecursively();
    }

    static juce::File dataFile (const juce::String& name) { return PresetManager::getDataFolder().getChildFile (name); }

    static Bank makeBank (const juce::String& name, std::initializer_list<std::pair<const char*, const char*>> presets)
    {
        Bank bank;
        bank.name = name;
        for (const auto& [presetName, category] : presets)
            bank.presets.push_back (
                { presetName, category, { { "tonePitch", 100.0f + float (bank.presets.size()) } } });
        return bank;
    }

    static float plain (KavorexProcessor& processor, const char* id)
    {
        return processor.parameters().getRawParameterValue (id)->load();
    }
};
} // namespace kavorex
