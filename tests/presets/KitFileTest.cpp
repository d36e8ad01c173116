#include "PresetTestUtils.h"
#include "presets/KitFile.h"

#include <cstring>

namespace kavorex
{
using KitFile = EmptyDataFolder;

namespace
{
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

juce::File writeText (const juce::String& name, const juce::String& text)
{
    const auto file = PresetManager::getDataFolder().getChildFile (name);
    file.replaceWithText (text);
    return file;
}
} // namespace

TEST_F (KitFile, RoundTripKeepsEverythingBitForBit)
{
    KitData kit;
    kit.name = juce::String::fromUTF8 (u8"Grüße & <Kit> \"1\"");
    const float awkward[] = { 0.1f, -3.3333333f, 1.0e-7f, 16000.0f, 1.47f, 12345.679f, -0.0f };
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        auto& data = kit.pads[size_t (pad)];
        data.name = "P" + juce::String (pad) + " 'quoted' & <b>";
        data.settings = { 100 - pad, pad % 17, 15 - pad, pad % 9, pad % 2 == 0, pad % 3 == 0 };
        for (int i = 0; i < 7; ++i)
            data.values[kParamSpecs[(pad + i) % kNumPadSoundParams].id] = awkward[i];
        if (pad % 2 == 0) // where the sound came from, on every other pad
            data.source = { u8"Bänk & <1>", "SNARE \"" + juce::String (pad) + "\"", "Snare" };
    }
    kit.master["revAmount"] = 33.3f;
    kit.master["masterVol"] = -6.0f;
    kit.separateOutputs = true;
    const auto file = dataFile ("roundtrip.kvkit");
    ASSERT_TRUE (writeKitFile (kit, file));

    // A pad without a source is written as before pads kept one.
    const auto text = file.loadFileAsString();
    for (auto* key : { "sourceBank=", "sourcePreset=", "category=" })
    {
        int count = 0;
        for (int at = text.indexOf (key); at >= 0; at = text.indexOf (at + 1, key))
            ++count;
        EXPECT_EQ (count, kNumPads / 2) << key;
    }

    juce::String error;
    const auto read = readKitFile (file, error);
    ASSERT_TRUE (read.has_value()) << error;
    EXPECT_EQ (read->name, kit.name);
    EXPECT_EQ (read->separateOutputs, std::optional<bool> (true));
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const auto &a = kit.pads[size_t (pad)], &b = read->pads[size_t (pad)];
        EXPECT_EQ (b.name, a.name);
        EXPECT_EQ (b.settings.note, a.settings.note);
        EXPECT_EQ (b.settings.channel, a.settings.channel);
        EXPECT_EQ (b.settings.output, a.settings.output);
        EXPECT_EQ (b.settings.chokeGroup, a.settings.chokeGroup);
        EXPECT_EQ (b.settings.mute, a.settings.mute);
        EXPECT_EQ (b.settings.solo, a.settings.solo);
        EXPECT_EQ (b.source, a.source);
        ASSERT_EQ (b.values.size(), a.values.size());
        for (const auto& [id, value] : a.values)
            EXPECT_TRUE (sameBits (b.values.at (id), value)) << id;
    }
    EXPECT_EQ (read->master, kit.master);
}

// Refused whole, with a reason, and the processor's kit untouched.
TEST_F (KitFile, DamagedForeignOrHugeFilesAreRefusedWhole)
{
    const juce::String pad = "<Pad number=\"2\" note=\"40\"><Param id=\"level\" value=\"50\"/></Pad>";
    struct Case
    {
        const char* what;
        juce::String text;
    };
    const Case cases[] = {
        { "not XML", "just some words" },
        { "cut short", "<KavorexKit><Pad number=\"1\"" },
        { "a bank", "<KavorexBank name=\"b\"/>" },
        { "a pad twice", "<KavorexKit>" + pad + pad + "</KavorexKit>" },
        { "pad 0", "<KavorexKit><Pad number=\"0\"/></KavorexKit>" },
        { "pad 17", "<KavorexKit><Pad number=\"17\"/></KavorexKit>" },
        { "no pad number", "<KavorexKit><Pad note=\"40\"/></KavorexKit>" },
        { "a NaN value",
          "<KavorexKit>" + pad + "<Pad number=\"3\"><Param id=\"level\" value=\"nan\"/></Pad></KavorexKit>" },
        { "a note in words", "<KavorexKit><Pad number=\"3\" note=\"high\"/></KavorexKit>" },
        { "a send in words", "<KavorexKit><Pad number=\"3\" send=\"half\"/></KavorexKit>" },
        { "a NaN send", "<KavorexKit><Pad number=\"3\" send=\"nan\"/></KavorexKit>" },
        { "a tune in words", "<KavorexKit><Pad number=\"3\" tune=\"up\"/></KavorexKit>" },
        { "separate outputs in words", "<KavorexKit separateOutputs=\"yes\"/>" },
        { "a master value in words",
          "<KavorexKit><Master><Param id=\"revAmount\" value=\"lots\"/></Master></KavorexKit>" },
        { "an entity", "<!DOCTYPE k [<!ENTITY e \"x\">]><KavorexKit name=\"&e;\"/>" },
        { "too large", "<KavorexKit name=\"" + juce::String::repeatedString ("x", int (kMaxKitFileBytes)) + "\"/>" },
    };

    KavorexProcessor processor;
    const auto before = saveState (processor);
    for (const auto& c : cases)
    {
        const auto file = writeText ("damaged.kvkit", c.text);
        juce::String error;
        EXPECT_FALSE (readKitFile (file, error).has_value()) << c.what;
        error.clear();
        EXPECT_FALSE (processor.loadKitFile (file, error)) << c.what;
        EXPECT_TRUE (error.isNotEmpty()) << c.what;
        EXPECT_EQ (saveState (processor), before) << c.what;
    }
    juce::String error;
    EXPECT_FALSE (processor.loadKitFile (dataFile ("missing.kvkit"), error));
    EXPECT_EQ (error, "no such file");
}

TEST_F (KitFile, WildNumbersAreHeldAndMissingPadsAreDefaults)
{
    const auto file = writeText ("wild.kvkit", "<KavorexKit>"
                                               "<Pad number=\"3\" name=\""
                                                   + juce::String::repeatedString ("n", 50)
                                                   + "\" note=\"1e9\" channel=\"-5\" output=\"99\" choke=\"12\" "
                                                     "mute=\"7\"><Param id=\"tonePitch\" value=\"1e30\"/>"
                                                     "<Param id=\"toneShape\" value=\"1e-400\"/>"
                                                     "<Param id=\"noSuchId\" value=\"3\"/></Pad>"
                                                     "<Master><Param id=\"masterVol\" value=\"400\"/></Master>"
                                                     "</KavorexKit>");
    KavorexProcessor processor;
    juce::String error;
    ASSERT_TRUE (processor.loadKitFile (file, error)) << error;
    EXPECT_TRUE (processor.kit().kitMode());
    EXPECT_EQ (processor.kit().kitName(), "wild");

    const PadSettings third = processor.kit().pad (2);
    EXPECT_EQ (third.note, 127);
    EXPECT_EQ (third.channel, 0);
    EXPECT_EQ (third.output, kNumOutputs - 1);
    EXPECT_EQ (third.chokeGroup, kNumChokeGroups);
    EXPECT_EQ (processor.parameters().getRawParameterValue ("p3_mute")->load(), 1.0f);
    EXPECT_EQ (processor.kit().padName (2).length(), kMaxPadNameLength);
    EXPECT_EQ (processor.parameters().getRawParameterValue ("p3_tonePitch")->load(), kParamSpecs[kTonePitch].max);
    EXPECT_EQ (processor.parameters().getRawParameterValue ("p3_toneShape")->load(), 0.0f); // too small: 0
    EXPECT_EQ (processor.parameters().getRawParameterValue ("masterVol")->load(), kParamSpecs[kMasterVol].max);

    // The pads the file leaves out are as a new kit has them.
    for (int pad : { 0, 1, 15 })
    {
        EXPECT_EQ (processor.kit().pad (pad).note, defaultPadSettings (pad).note);
        EXPECT_EQ (processor.kit().padName (pad), defaultPadName (pad));
        EXPECT_EQ (processor.parameters().getRawParameterValue (hostParamSpec (padSoundParam (pad, kLevel)).id)->load(),
                   kParamSpecs[kLevel].defaultValue);
    }
}

// What a kit file saves, loads back into another instance as the same kit.
TEST_F (KitFile, SavedFromOneInstanceLoadsIntoAnother)
{
    KavorexProcessor source;
    juce::Random random (5);
    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (random.nextFloat());
    source.setKitMode (true);
    PadSettings routed = source.kit().pad (4);
    routed.output = 6;
    source.kit().setPad (4, routed);
    const auto file = KavorexProcessor::kitsFolder().getChildFile ("Mine.kvkit");
    ASSERT_TRUE (source.saveKitFile (file));
    EXPECT_EQ (source.kit().kitName(), "Mine");

    KavorexProcessor other;
    juce::String error;
    ASSERT_TRUE (other.loadKitFile (file, error)) << error;
    for (int i = 0; i < kNumHostParams; ++i)
        ASSERT_EQ (other.parameters().getRawParameterValue (hostParamSpec (i).id)->load(),
                   source.parameters().getRawParameterValue (hostParamSpec (i).id)->load())
            << hostParamSpec (i).id;
    EXPECT_EQ (other.kit().pad (4).output, 6);
    EXPECT_EQ (other.kit().kitName(), "Mine");
}

// A pad's send and tune: read as the file gives them (held to their ranges),
// and a file from before pads had them sends all and plays untuned.
TEST_F (KitFile, SendAndTuneAreReadAndOlderFilesSendAllUntuned)
{
    const auto file = writeText ("mix.kvkit", "<KavorexKit>"
                                              "<Pad number=\"1\" note=\"36\"/>"
                                              "<Pad number=\"2\" send=\"30.5\" tune=\"-5\"/>"
                                              "<Pad number=\"3\" send=\"400\" tune=\"99\"/>"
                                              "<Pad number=\"4\" send=\"-3\" tune=\"-99\"/>"
                                              "</KavorexKit>");
    KavorexProcessor processor;
    for (int pad = 0; pad < kNumPads; ++pad)
        for (const auto [index, value] :
             { std::pair { padSendParam (pad), 10.0f }, std::pair { padTuneParam (pad), 3.0f } })
        {
            auto* param = processor.parameters().getParameter (hostParamSpec (index).id);
            param->setValueNotifyingHost (param->convertTo0to1 (value));
        }
    juce::String error;
    ASSERT_TRUE (processor.loadKitFile (file, error)) << error;
    auto plain = [&] (int hostIndex) {
        return processor.parameters().getRawParameterValue (hostParamSpec (hostIndex).id)->load();
    };
    const std::pair<float, float> expected[] = {
        { 100.0f, 0.0f }, { 30.5f, -5.0f }, { 100.0f, 24.0f }, { 0.0f, -24.0f }, { 100.0f, 0.0f }
    };
    for (int pad = 0; pad < 5; ++pad)
    {
        EXPECT_EQ (plain (padSendParam (pad)), expected[pad].first) << "pad " << pad + 1;
        EXPECT_EQ (plain (padTuneParam (pad)), expected[pad].second) << "pad " << pad + 1;
    }

    // and they come back from a saved file
    const auto saved = PresetManager::getDataFolder().getChildFile ("saved.kvkit");
    ASSERT_TRUE (processor.saveKitFile (saved));
    KavorexProcessor other;
    ASSERT_TRUE (other.loadKitFile (saved, error)) << error;
    EXPECT_EQ (other.currentKit().pads[1].settings.send, 30.5f);
    EXPECT_EQ (other.currentKit().pads[1].settings.tune, -5);
}
} // namespace kavorex
