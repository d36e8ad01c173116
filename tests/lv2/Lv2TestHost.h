#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A minimal LV2 host: the features the plug-in requires (URID map, options with
// the block lengths), one instance with every port connected, MIDI in through
// the atom input.
class Lv2TestHost
{
public:
    static constexpr int kMaxBlock = 4096;

    Lv2TestHost();
    ~Lv2TestHost();

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;

    LV2_URID map (const char* uri);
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

// One running instance with its buffers.
class Lv2TestInstance
{
public:
    Lv2TestInstance (Lv2TestHost& host, double rate);
    ~Lv2TestInstance();

    void noteOn (uint32_t frame, uint8_t note, uint8_t velocity);
    void run (uint32_t frames);

    LilvInstance* instance = nullptr;
    std::vector<float> left, right;

private:
    Lv2TestHost& host;
    void connect (const char* symbol, void* data);
    alignas (8) uint8_t inBuffer[8192] {};
    alignas (8) uint8_t outBuffer[96 * 1024] {}; // room for every parameter at once
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    std::vector<uint8_t> pendingEvents;
};
