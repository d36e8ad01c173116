// One bank library per process: every instance sees the same banks, a change
// made in one reaches the others' lists, and instances come and go on any
// thread while another writes.

#include "PresetTestUtils.h"
#include "presets/FactoryPresets.h"

#include <atomic>
#include <thread>
#include <vector>

namespace juce
{
// The message loop's own step (juce_events), which this plug-in build does not
// export as a public call: delivers one posted message, or returns false.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace kavorex
{
namespace
{
void deliverPostedMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {}
}

juce::StringArray bankNames (const PresetManager& manager)
{
    juce::StringArray names;
    for (const auto& bank : manager.banks())
        names.add (bank.name);
    return names;
}

struct Heard : juce::ChangeListener
{
    explicit Heard (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~Heard() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};
} // namespace

class BankLibraryTest : public EmptyDataFolder
{};

TEST_F (BankLibraryTest, TwoInstancesSeeOneLibraryAndEachOthersChanges)
{
    writeBankFile (makeBank ("Drums", { { "K1", "Kick" }, { "S1", "Snare" } }), dataFile ("Drums.kvbank"));
    KavorexProcessor first, second;
    auto &a = first.presets(), &b = second.presets();
    EXPECT_EQ (&a.banks().shared(), &b.banks().shared());
    EXPECT_EQ (&a.banks()[1], &b.banks()[1]) << "one copy of the bank for both";
    EXPECT_EQ (bankNames (b), juce::StringArray ({ "Factory", "Drums" }));

    // Saved in one instance: the other's menu has it once the message arrives.
    a.selectBank (1);
    b.selectBank (1);
    b.loadPreset (1);
    Heard heard (b);
    ASSERT_TRUE (a.savePresetAs ("NEW ONE", "Kick"));
    deliverPostedMessages();
    EXPECT_GT (heard.count, 0) << "the other instance announces the change to its editor";
    ASSERT_EQ (b.banks()[1].presets.size(), 3u);
    EXPECT_EQ (b.banks()[1].presets[2].name, "NEW ONE");
    EXPECT_EQ (b.getCurrentPresetName(), "S1") << "the other instance keeps its selection";

    // A new bank in one, then deleted in the other: gone from both.
    ASSERT_TRUE (b.newBank ("Spare"));
    deliverPostedMessages();
    EXPECT_EQ (bankNames (a), juce::StringArray ({ "Factory", "Drums", "Spare" }));
    a.selectBank (2);
    ASSERT_TRUE (a.deleteBank (true));
    deliverPostedMessages();
    EXPECT_EQ (bankNames (a), juce::StringArray ({ "Factory", "Drums" }));
    EXPECT_EQ (bankNames (b), juce::StringArray ({ "Factory", "Drums" }));
    EXPECT_EQ (b.currentBankRef().name, "Factory") << "its bank gone, the other instance shows the factory bank";
}

TEST_F (BankLibraryTest, ARescanPicksUpAFileAddedOnDiskForEveryInstance)
{
    KavorexProcessor first, second;
    EXPECT_EQ (first.presets().banks().size(), 1u);
    writeBankFile (makeBank ("Later", { { "H1", "Hat" } }), dataFile ("Later.kvbank"));
    dataFile ("Broken.kvbank").replaceWithText ("<KavorexBank name=\"x\"><Preset"); // damaged: skipped
    EXPECT_EQ (second.presets().banks().size(), 1u) << "read once per process, not on every look";
    first.presets().rescanBanks();
    deliverPostedMessages();
    EXPECT_EQ (bankNames (second.presets()), juce::StringArray ({ "Factory", "Later" }));
}

TEST_F (BankLibraryTest, AnInstancePlaysItsFirstSoundWithoutTheUserBanks)
{
    // Many banks, read on the library's own thread: the instance's own sound
    // is the factory bank's first, there before any user bank.
    for (int i = 0; i < 6; ++i)
        writeBankFile (makeBank ("Bank " + juce::String (i), { { "K1", "Kick" } }),
                       dataFile ("b" + juce::String (i) + ".kvbank"));
    KavorexProcessor processor;
    EXPECT_EQ (processor.presets().getCurrentPresetName(), buildFactoryBank().presets[0].name);
    EXPECT_EQ (processor.getNumPrograms(), 276);
    EXPECT_EQ (processor.presets().banks().size(), 7u) << "asking for the list waits for the user banks";
}

TEST_F (BankLibraryTest, InstancesComeAndGoOnSeveralThreadsWhileAnotherSaves)
{
    writeBankFile (makeBank ("Drums", { { "K1", "Kick" } }), dataFile ("Drums.kvbank"));
    KavorexProcessor writer;
    auto& manager = writer.presets();
    manager.selectBank (1);

    std::atomic<bool> done { false };
    std::atomic<int> made { 0 };
    // The instances' side of the library: preset managers, made and dropped
    // on their threads while this one saves and delivers the announcements.
    // (A whole processor made off the message thread races with its own
    // parameter state's timer there, which is the framework's, not the library's.)
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back ([&done, &made, &writer] {
            while (! done.load())
            {
                PresetManager instance (writer.parameters());
                EXPECT_EQ (instance.currentBankRef().presets.size(), 276u);
                EXPECT_GE (instance.banks().size(), 2u);
                made.fetch_add (1);
            }
        });
    for (int i = 0; i < 30; ++i)
    {
        EXPECT_TRUE (manager.savePresetAs ("P" + juce::String (i), "Kick"));
        deliverPostedMessages();
    }
    while (made.load() < 6)
        std::this_thread::yield();
    done.store (true);
    for (auto& thread : threads)
        thread.join();
    deliverPostedMessages();

    Bank onDisk;
    ASSERT_TRUE (readBankFile (dataFile ("Drums.kvbank"), onDisk));
    EXPECT_EQ (onDisk.presets.size(), 31u);
    EXPECT_EQ (manager.banks()[1].presets.size(), 31u);
}
} // namespace kavorex
