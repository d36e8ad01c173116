#include "Lv2TestHost.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kavorex
{
namespace
{
LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<Lv2TestHost*> (handle)->map (uri);
}

// The framework's own text form of a block of bytes (its length, a dot, then
// six bits a character, lowest bits first), which its LV2 wrapper keeps a state in.
std::string frameworkBase64 (const std::vector<uint8_t>& bytes)
{
    static const char table[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::string text = std::to_string (bytes.size()) + ".";
    const size_t bits = bytes.size() * 8;
    for (size_t first = 0; first < bits; first += 6)
    {
        unsigned value = 0;
        for (size_t b = 0; b < 6 && first + b < bits; ++b)
            if ((bytes[(first + b) / 8] >> ((first + b) % 8)) & 1u)
                value |= 1u << b;
        text += table[value];
    }
    return text;
}

struct StateRetrieval
{
    Lv2TestHost* host;
    const std::string* text;
};

const void* retrieveState (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
    auto* retrieval = static_cast<StateRetrieval*> (handle);
    if (retrieval->host->unmap (key) != std::string (KAVOREX_LV2_URI) + ":StateString")
        return nullptr;
    *size = retrieval->text->size() + 1;
    *type = retrieval->host->map (LV2_ATOM__String);
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return retrieval->text->c_str();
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
    LilvNode* bundle = lilv_new_file_uri (world, nullptr, bundlePath().c_str());
    lilv_world_load_bundle (world, bundle);
    lilv_node_free (bundle);
    LilvNode* uri = lilv_new_uri (world, KAVOREX_LV2_URI);
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    lilv_node_free (uri);
}

std::string Lv2TestHost::bundlePath()
{
    // The package test points the suite at the bundle a package installed.
    const char* fromEnvironment = std::getenv ("KAVOREX_LV2_BUNDLE");
    std::string path = fromEnvironment != nullptr && *fromEnvironment != 0 ? fromEnvironment : KAVOREX_LV2_BUNDLE;
    return path.back() == '/' ? path : path + "/";
}

Lv2TestHost::~Lv2TestHost()
{
    lilv_world_free (world);
}

std::string Lv2TestHost::unmap (LV2_URID urid) const
{
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1] : std::string();
}

LV2_URID Lv2TestHost::map (const char* uri)
{
    for (size_t i = 0; i < uris.size(); ++i)
        if (uris[i] == uri)
            return static_cast<LV2_URID> (i + 1);
    uris.emplace_back (uri);
    return static_cast<LV2_URID> (uris.size());
}

Lv2TestInstance::Lv2TestInstance (Lv2TestHost& h, double rate, Outputs connected) : host (h)
{
    left.assign (Lv2TestHost::kMaxBlock, 0.0f);
    right.assign (Lv2TestHost::kMaxBlock, 0.0f);
    instance = lilv_plugin_instantiate (host.plugin, rate, host.features());
    if (instance == nullptr)
        return;
    // By default only the main pair of audio outputs is connected: the others are optional.
    if (connected == Outputs::all)
    {
        outputs.assign (32, std::vector<float> (Lv2TestHost::kMaxBlock, 0.0f));
        for (size_t i = 0; i < outputs.size(); ++i)
            connect (("audio_out_" + std::to_string (i + 1)).c_str(), outputs[i].data());
    }
    else
    {
        connect ("audio_out_1", left.data());
        connect ("audio_out_2", right.data());
    }

    LilvNode* outSymbol = lilv_new_string (host.world, "out");
    LilvNode* minimumSize = lilv_new_uri (host.world, LV2_RESIZE_PORT__minimumSize);
    if (const LilvPort* port = lilv_plugin_get_port_by_symbol (host.plugin, outSymbol))
        if (LilvNodes* sizes = lilv_port_get_value (host.plugin, port, minimumSize))
        {
            outputCapacity = static_cast<uint32_t> (lilv_node_as_int (lilv_nodes_get_first (sizes)));
            lilv_nodes_free (sizes);
        }
    lilv_node_free (minimumSize);
    lilv_node_free (outSymbol);
    outBuffer.assign ((outputCapacity + 7) / 8, 0);

    connect ("in", inBuffer);
    connect ("out", outBuffer.data());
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

    auto* out = reinterpret_cast<LV2_Atom_Sequence*> (outBuffer.data());
    out->atom.type = host.map (LV2_ATOM__Chunk);
    out->atom.size = outputCapacity - static_cast<uint32_t> (sizeof (LV2_Atom));

    lilv_instance_run (instance, frames);
    if (! outputs.empty())
    {
        std::copy (outputs[0].begin(), outputs[0].begin() + frames, left.begin());
        std::copy (outputs[1].begin(), outputs[1].begin() + frames, right.begin());
    }
    readEvents();
}

void Lv2TestInstance::readEvents()
{
    const auto* out = reinterpret_cast<const LV2_Atom_Sequence*> (outBuffer.data());
    if (out->atom.type != host.map (LV2_ATOM__Sequence))
        return;
    largestSequenceBytes = std::max (largestSequenceBytes, static_cast<uint32_t> (sizeof (LV2_Atom)) + out->atom.size);
    const LV2_URID object = host.map (LV2_ATOM__Object), set = host.map (LV2_PATCH__Set);
    const LV2_URID property = host.map (LV2_PATCH__property), value = host.map (LV2_PATCH__value);
    const LV2_URID urid = host.map (LV2_ATOM__URID), floatType = host.map (LV2_ATOM__Float);
    LV2_ATOM_SEQUENCE_FOREACH (out, event)
    {
        if (event->body.type != object)
            continue;
        const auto* body = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        if (body->body.otype != set)
            continue;
        const LV2_Atom* key = nullptr;
        const LV2_Atom* number = nullptr;
        lv2_atom_object_get (body, property, &key, value, &number, 0);
        if (key == nullptr || number == nullptr || key->type != urid || number->type != floatType)
            continue;
        sentValues[host.unmap (reinterpret_cast<const LV2_Atom_URID*> (key)->body)] =
            reinterpret_cast<const LV2_Atom_Float*> (number)->body;
        ++valuesSent;
    }
}

bool Lv2TestInstance::restoreStateXml (const std::string& xml)
{
    const auto* state =
        static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
    if (state == nullptr)
        return false;
    // A magic number, the text's length and the text with its terminating zero.
    std::vector<uint8_t> bytes { 0x56, 0x43, 0x32, 0x21 };
    const auto length = static_cast<uint32_t> (xml.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back (static_cast<uint8_t> (length >> shift));
    bytes.insert (bytes.end(), xml.begin(), xml.end());
    bytes.push_back (0);
    stateText = frameworkBase64 (bytes);
    StateRetrieval retrieval { &host, &stateText };
    return state->restore (lilv_instance_get_handle (instance), retrieveState, &retrieval, 0, host.features())
           == LV2_STATE_SUCCESS;
}
} // namespace kavorex
