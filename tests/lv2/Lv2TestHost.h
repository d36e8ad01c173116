#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kavorex
{
// A minimal LV2 host, on the bundle of bundlePath(): the features the plug-in requires (URID map, options with
// the block lengths), one instance with every port connected, MIDI in through
// the atom input.
class Lv2TestHost
{
public:
    static constexpr int kMaxBlock = 4096;

    Lv2TestHost();
    ~Lv2TestHost();

    // The build's bundle, or the one named by KAVOREX_LV2_BUNDLE (a folder);
    // always with a closing slash, as lilv wants a bundle's URI.
    static std::string bundlePath();

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;

    LV2_URID map (const char* uri);
    std::string unmap (LV2_URID urid) const;
    const LV2_Feature* const* features() const { return featureList.data(); }
    LV2_URID_Map* uridMap() { return &mapFeatureData; }

private:
    std::vector<std::string> uris;
    LV2_URID_Map mapFeatureData {};
    int32_t maxBlock = kMaxBlock, minBlock = 0;
    float sampleRate = 48000.0f;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature {}, optionsFeature {}, boundedFeature {};
    std::vector<const LV2_Feature*> featureList;
};

// One running instance with its buffers. The event output gets the size the
// bundle declares for it, no more, as a host that follows it would give.
class Lv2TestInstance
{
public:
    // The main pair only, or every audio output (outputs[2 * k], [2 * k + 1]: the pair of Out k + 1).
    enum class Outputs
    {
        mainOnly,
        all
    };

    Lv2TestInstance (Lv2TestHost& host, double rate, Outputs outputs = Outputs::mainOnly);
    ~Lv2TestInstance();

    void noteOn (uint32_t frame, uint8_t note, uint8_t velocity);
    void run (uint32_t frames);
    // Hands the plug-in a state through its state interface, as a host
    // restoring a project does: the XML the plug-in keeps, in the wrapper's wrapping.
    bool restoreStateXml (const std::string& xml);

    LilvInstance* instance = nullptr;
    std::vector<float> left, right;
    std::vector<std::vector<float>> outputs; // every audio output, with Outputs::all

    // What the plug-in told the host on its event output: the last value sent
    // for each parameter (by its URI), the parameter values sent in all, and
    // the largest event sequence one block wrote, in bytes.
    std::map<std::string, float> sentValues;
    size_t valuesSent = 0;
    uint32_t largestSequenceBytes = 0;
    uint32_t outputCapacity = 0; // the bytes the bundle declares the event output needs

private:
    Lv2TestHost& host;
    void connect (const char* symbol, void* data);
    void readEvents();
    alignas (8) uint8_t inBuffer[8192] {};
    std::vector<uint64_t> outBuffer; // 8-byte aligned
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    std::vector<uint8_t> pendingEvents;
    std::string stateText;
};
} // namespace kavorex
