#include "Lv2TestHost.h"

#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/parameters/parameters.h>

#include <cstring>

namespace
{
LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<Lv2TestHost*> (handle)->map (uri);
}
} // namespace

Lv2TestHost::Lv2TestHost()
{
    mapFeatureData = { this, mapUri };
    const LV2_URID intType = map (LV2_ATOM__Int);
    options = {
        { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &minBlock },
        { LV2_OPTIONS_INSTANCE, 0, map (LV2_PARAMETERS__sampleRate), sizeof (float), map (LV2_ATOM__Float),
          &sampleRate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    mapFeature = { LV2_URID__map, &mapFeatureData };
    optionsFeature = { LV2_OPTIONS__options, options.data() };
    boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    featureList = { &mapFeature, &optionsFeature, &boundedFeature, nullptr };

    world = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri (world, nullptr, KAVOREX_LV2_BUNDLE);
    lilv_world_load_bundle (world, bundle);
    lilv_node_free (bundle);
    LilvNode* uri = lilv_new_uri (world, KAVOREX_LV2_URI);
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    lilv_node_free (uri);
}

Lv2TestHost::~Lv2TestHost()
{
    lilv_world_free (world);
}

LV2_URID Lv2TestHost::map (const char* uri)
{
    for (size_t i = 0; i < uris.size(); ++i)
        if (uris[i] == uri)
            return static_cast<LV2_URID> (i + 1);
    uris.emplace_back (uri);
    return static_cast<LV2_URID> (uris.size());
}

Lv2TestInstance::Lv2TestInstance (Lv2TestHost& h, double rate) : host (h)
{
    left.assign (Lv2TestHost::kMaxBlock, 0.0f);
    right.assign (Lv2TestHost::kMaxBlock, 0.0f);
    instance = lilv_plugin_instantiate (host.plugin, rate, host.features());
    if (instance == nullptr)
        return;
    // Only the main pair of audio outputs is connected: the others are optional.
    connect ("audio_out_1", left.data());
    connect ("audio_out_2", right.data());
    connect ("in", inBuffer);
    connect ("out", outBuffer);
    connect ("latency", &latency);
    connect ("freeWheeling", &freeWheeling);
    connect ("enabled", &enabled);
    lilv_instance_activate (instance);
}

void Lv2TestInstance::connect (const char* symbol, void* data)
{
    LilvNode* name = lilv_new_string (host.world, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol (host.plugin, name);
    lilv_node_free (name);
    if (port != nullptr)
        lilv_instance_connect_port (instance, lilv_port_get_index (host.plugin, port), data);
}

Lv2TestInstance::~Lv2TestInstance()
{
    if (instance != nullptr)
    {
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }
}

void Lv2TestInstance::noteOn (uint32_t frame, uint8_t note, uint8_t velocity)
{
    struct
    {
        LV2_Atom_Event event;
        uint8_t midi[8];
    } e {};
    e.event.time.frames = frame;
    e.event.body.size = 3;
    e.event.body.type = host.map (LV2_MIDI__MidiEvent);
    e.midi[0] = 0x90;
    e.midi[1] = note;
    e.midi[2] = velocity;
    const auto* bytes = reinterpret_cast<const uint8_t*> (&e);
    pendingEvents.insert (pendingEvents.end(), bytes, bytes + sizeof (LV2_Atom_Event) + 8);
}

void Lv2TestInstance::run (uint32_t frames)
{
    auto* in = reinterpret_cast<LV2_Atom_Sequence*> (inBuffer);
    in->atom.type = host.map (LV2_ATOM__Sequence);
    in->atom.size = static_cast<uint32_t> (sizeof (LV2_Atom_Sequence_Body) + pendingEvents.size());
    in->body.unit = 0;
    in->body.pad = 0;
    std::memcpy (inBuffer + sizeof (LV2_Atom_Sequence), pendingEvents.data(), pendingEvents.size());
    pendingEvents.clear();

    auto* out = reinterpret_cast<LV2_Atom_Sequence*> (outBuffer);
    out->atom.type = host.map (LV2_ATOM__Chunk);
    out->atom.size = sizeof (outBuffer) - sizeof (LV2_Atom);

    lilv_instance_run (instance, frames);
}
