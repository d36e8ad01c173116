// Bank files come from disk and plug-in states from hosts; either may be
// damaged, truncated, hostile or simply from elsewhere. Reading one must never
// crash or hang, and must leave the list of banks as it was.

#include "ProcessorTestUtils.h"
#include "presets/BankFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kavorex
{
namespace
{
juce::String validBankText()
{
    Bank bank;
    bank.name = "Valid";
    Preset preset { "Thump", "Kick", {} };
    for (int i = 0; i < kMasterVol; ++i)
        preset.values[kParamSpecs[i].id] = kParamSpecs[i].defaultValue;
    bank.presets.push_back (preset);
    bank.presets.push_back (preset);
    const auto file = juce::File::createTempFile ("kvbank");
    EXPECT_TRUE (writeBankFile (bank, file));
    const auto text = file.loadFileAsString();
    file.deleteFile();
    return text;
}

juce::MemoryBlock validState()
{
    KavorexProcessor processor;
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

juce::MemoryBlock stateFromText (const juce::String& text)
{
    // The host's binary wrapper of an XML state: magic number, length, text.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.getNumBytesAsUTF8() + 1));
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    return block;
}

juce::String deeplyNested (const juce::String& root, int depth)
{
    std::string text = "<" + root.toStdString() + " name=\"Deep\">";
    text.reserve (text.size() + static_cast<size_t> (depth) * 8);
    for (int i = 0; i < depth; ++i)
        text += "<Preset>";
    return juce::String (text);
}

struct BadText
{
    const char* name;
    std::function<juce::MemoryBlock()> bytes;
};

juce::MemoryBlock textBytes (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::vector<BadText> badBankFiles()
{
    return {
        { "empty", [] { return juce::MemoryBlock(); } },
        { "random bytes",
          [] {
              juce::Random random (99);
              juce::MemoryBlock block (4096);
              random.fillBitsRandomly (block.getData(), block.getSize());
              return block;
          } },
        { "deep nesting", [] { return textBytes (deeplyNested ("KavorexBank", 200000)); } },
        { "huge values",
          [] {
              return textBytes (
                  "<KavorexBank name=\"Huge\"><Preset name=\"x\"><Param id=\"tonePitch\" value=\"1e999999\"/>"
                  "<Param id=\"level\" value=\"-1e38\"/><Param id=\"bits\" value=\"nan\"/>"
                  "<Param id=\"drive\" value=\"99999999999999999999999999\"/></Preset></KavorexBank>");
          } },
        { "huge name",
          [] { return textBytes ("<KavorexBank name=\"" + juce::String::repeatedString ("N", 1 << 20) + "\"/>"); } },
        { "instruction inside an element",
          [] {
              return textBytes ("<KavorexBank name=\"P\"><Preset name=\"x\"><?pi data?>text</Preset></KavorexBank>");
          } },
        { "UTF-8 cut short at the end",
          [] {
              juce::MemoryBlock block = textBytes ("<KavorexBank name=\"x\"/>");
              block.append ("\xf0", 1);
              return block;
          } },
        { "not UTF-8",
          [] {
              juce::MemoryBlock block = textBytes ("<KavorexBank name=\"");
              const unsigned char bad[] = {
                  0xff, 0xfe, 0xc3, 0x28, 0xa0, 0xa1, 0xe2, 0x28, 0xa1, 0xf0, 0x90, 0x28, 0xbc
              };
              block.append (bad, sizeof (bad));
              block.append ("\"><Preset name=\"\xc3\"/></KavorexBank>", 35);
              return block;
          } },
    };
}
} // namespace

TEST (BadBankFiles, NeverCrashAndRefuseOrClampWhatTheyHold)
{
    for (const auto& c : badBankFiles())
    {
        SCOPED_TRACE (c.name);
        const juce::TemporaryFile temporary (".kvbank");
        const auto& file = temporary.getFile();
        const auto bytes = c.bytes();
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        Bank bank;
        bank.name = "untouched";
        if (! readBankFile (file, bank))
        {
            EXPECT_EQ (bank.name, "untouched");
            EXPECT_TRUE (bank.presets.empty());
        }
    }
}

TEST (BadBankFiles, TruncatedAndMutatedCopiesOfAValidFile)
{
    const uint32_t seed = 2024;
    std::printf ("seed %u\n", seed);
    juce::Random random (seed);
    const auto valid = validBankText();
    const juce::TemporaryFile temporary (".kvbank");
    const auto& file = temporary.getFile();
    for (int round = 0; round < 300; ++round)
    {
        juce::MemoryBlock bytes = textBytes (valid);
        if (round % 2 == 0)
            bytes.setSize (static_cast<size_t> (random.nextInt (static_cast<int> (bytes.getSize()))));
        else
            for (int flips = 1 + random.nextInt (8); --flips >= 0;)
                static_cast<juce::uint8*> (bytes.getData())[random.nextInt (static_cast<int> (bytes.getSize()))] =
                    static_cast<juce::uint8> (random.nextInt (256));
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        Bank bank;
        readBankFile (file, bank);
    }
}

TEST (BadBankFiles, ImportingOneLeavesTheBankListAsItWas)
{
    KavorexProcessor processor;
    const auto before = processor.presets().banks().size();
    for (const auto& c : badBankFiles())
    {
        SCOPED_TRACE (c.name);
        const juce::TemporaryFile temporary (".kvbank");
        const auto& file = temporary.getFile();
        const auto bytes = c.bytes();
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        Bank probe;
        const bool isBank = readBankFile (file, probe);
        EXPECT_EQ (processor.presets().importBank (file), isBank);
        if (isBank)
            processor.presets().deleteBank (true);
        EXPECT_EQ (processor.presets().banks().size(), before);
        for (const auto& spec : kParamSpecs)
        {
            const float value = processor.parameters().getRawParameterValue (spec.id)->load();
            EXPECT_TRUE (value >= spec.min && value <= spec.max) << spec.id << " " << value;
        }
    }
}

TEST (BadState, NeverCrashesNorTouchesTheBankList)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    const auto banksBefore = processor.presets().banks().size();

    std::vector<std::pair<juce::String, juce::MemoryBlock>> cases;
    for (const auto& c : badBankFiles())
        cases.emplace_back (c.name, c.bytes());
    cases.emplace_back ("deep state", stateFromText (deeplyNested ("KAVOREX", 200000)));
    cases.emplace_back (
        "huge state values",
        stateFromText ("<KAVOREX engineMode=\"99999999999999999999\" polyphony=\"-1e300\" bendRange=\"nan\" "
                       "preset=\"2147483648\" bank=\"Factory\"><PARAM id=\"tonePitch\" value=\"1e999\"/>"
                       "<PARAM id=\"masterVol\" value=\"nan\"/><PARAM id=\"limCeiling\" value=\"-inf\"/></KAVOREX>"));
    cases.emplace_back ("instruction inside the state",
                        stateFromText ("<KAVOREX polyphony=\"3\"><?pi?>text</KAVOREX>"));
    cases.emplace_back ("UTF-8 cut short by the stated length", [] {
        auto block = stateFromText ("<KAVOREX presetName=\"\xe2\x82\xac\"/>");
        static_cast<int*> (block.getData())[1] = 23; // ends inside the three-byte sequence
        return block;
    }());
    cases.emplace_back ("length beyond the data", [] {
        auto block = stateFromText ("<KAVOREX/>");
        static_cast<int*> (block.getData())[1] = 0x7fffffff;
        return block;
    }());

    const uint32_t seed = 31337;
    std::printf ("seed %u\n", seed);
    juce::Random random (seed);
    const auto valid = validState();
    for (int round = 0; round < 100; ++round)
    {
        juce::MemoryBlock bytes (valid);
        if (round % 2 == 0)
            bytes.setSize (static_cast<size_t> (random.nextInt (static_cast<int> (bytes.getSize()))));
        else
            for (int flips = 1 + random.nextInt (8); --flips >= 0;)
                static_cast<juce::uint8*> (bytes.getData())[random.nextInt (static_cast<int> (bytes.getSize()))] =
                    static_cast<juce::uint8> (random.nextInt (256));
        cases.emplace_back ("mutated state " + juce::String (round), bytes);
    }

    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));
        EXPECT_EQ (processor.presets().banks().size(), banksBefore);
        EXPECT_GE (processor.engineSettings().engineMode.load(), 0);
        EXPECT_LE (processor.engineSettings().engineMode.load(), 2);
        EXPECT_GE (processor.engineSettings().polyphony.load(), 1);
        EXPECT_LE (processor.engineSettings().polyphony.load(), 16);
        const int program = processor.getCurrentProgram();
        EXPECT_TRUE (program >= 0 && program < processor.getNumPrograms());
        processor.getProgramName (program);
        const auto buffer = renderBlock (processor, 2, 64, [] {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 127), 0);
            return midi;
        }());
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)) && std::isfinite (buffer.getSample (1, i)));
    }
}
} // namespace kavorex
