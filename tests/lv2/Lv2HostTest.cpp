#include "Lv2TestHost.h"

#include <gtest/gtest.h>
#include <lv2/state/state.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace kavorex
{
namespace
{
// Tests never touch the real user's documents: the plug-in's data folder goes
// under a temporary HOME.
struct TemporaryHome : ::testing::Environment
{
    void SetUp() override
    {
        static char pattern[] = "/tmp/kavorex-lv2-home-XXXXXX";
        if (const char* home = ::mkdtemp (pattern))
            ::setenv ("HOME", home, 1);
    }
};
const auto* const temporaryHome = ::testing::AddGlobalTestEnvironment (new TemporaryHome);

int countPorts (const LilvPlugin* plugin, LilvWorld* world, const char* classUri)
{
    LilvNode* cls = lilv_new_uri (world, classUri);
    int n = 0;
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (plugin); ++i)
        if (lilv_port_is_a (plugin, lilv_plugin_get_port_by_index (plugin, i), cls))
            ++n;
    lilv_node_free (cls);
    return n;
}

float peakOf (const Lv2TestInstance& instance, uint32_t frames)
{
    float peak = 0.0f;
    for (uint32_t i = 0; i < frames; ++i)
    {
        EXPECT_TRUE (std::isfinite (instance.left[i]) && std::isfinite (instance.right[i]));
        peak = std::fmax (peak, std::fmax (std::fabs (instance.left[i]), std::fabs (instance.right[i])));
    }
    return peak;
}

float peakOf (const std::vector<float>& samples, uint32_t frames)
{
    float peak = 0.0f;
    for (uint32_t i = 0; i < frames; ++i)
        peak = std::fmax (peak, std::fabs (samples[i]));
    return peak;
}

float decibels (float gain)
{
    return 20.0f * std::log10 (std::fmax (gain, 1.0e-9f));
}

// Every parameter the bundle declares, by URI, with its range and default.
struct DeclaredParameter
{
    float minimum = 0.0f, maximum = 1.0f, initial = 0.0f;
};
std::map<std::string, DeclaredParameter> declaredParameters (Lv2TestHost& host)
{
    std::map<std::string, DeclaredParameter> declared;
    lilv_node_free (lilv_plugin_get_name (host.plugin)); // loads the plug-in's data
    LilvNode* writable = lilv_new_uri (host.world, "http://lv2plug.in/ns/ext/patch#writable");
    LilvNode* minimum = lilv_new_uri (host.world, LV2_CORE__minimum);
    LilvNode* maximum = lilv_new_uri (host.world, LV2_CORE__maximum);
    LilvNode* initial = lilv_new_uri (host.world, LV2_CORE__default);
    LilvNodes* params = lilv_world_find_nodes (host.world, lilv_plugin_get_uri (host.plugin), writable, nullptr);
    auto number = [&host] (const LilvNode* subject, const LilvNode* predicate) {
        LilvNode* found = lilv_world_get (host.world, subject, predicate, nullptr);
        const float value = found != nullptr ? lilv_node_as_float (found) : 0.0f;
        lilv_node_free (found);
        return value;
    };
    LILV_FOREACH (nodes, i, params)
    {
        const LilvNode* param = lilv_nodes_get (params, i);
        declared[lilv_node_as_uri (param)] = { number (param, minimum), number (param, maximum),
                                               number (param, initial) };
    }
    lilv_nodes_free (params);
    for (LilvNode* node : { writable, minimum, maximum, initial })
        lilv_node_free (node);
    return declared;
}

std::string idOf (const std::string& uri)
{
    return uri.substr (uri.rfind (':') + 1);
}

// Runs blocks until the host has heard a value for every one of the parameters,
// or gives up after some seconds: the plug-in reports them from its message
// thread, which runs beside these blocks.
bool runUntilEveryValueArrives (Lv2TestInstance& instance, size_t parameters)
{
    for (int attempt = 0; attempt < 1000 && instance.sentValues.size() < parameters; ++attempt)
    {
        instance.run (256);
        if (instance.sentValues.size() < parameters)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return instance.sentValues.size() == parameters;
}

// A state as the plug-in writes one: the given parameter values and a kit.
std::string stateXml (const std::map<std::string, float>& values, const std::string& kit)
{
    std::string xml = "<KAVOREX version=\"1.0\" bank=\"Factory\" preset=\"-1\" presetName=\"LV2 TEST\">";
    for (const auto& [id, value] : values)
        xml += "<PARAM id=\"" + id + "\" value=\"" + std::to_string (value) + "\"/>";
    return xml + kit + "</KAVOREX>";
}

const void* portValue (const char*, void*, uint32_t* size, uint32_t* type)
{
    *size = 0;
    *type = 0;
    return nullptr;
}
} // namespace

TEST (Lv2Host, BundleDescribesAStereoInstrumentWithMidiInAndAllParameters)
{
    Lv2TestHost host;
    ASSERT_NE (host.plugin, nullptr) << "the bundle does not list " << KAVOREX_LV2_URI;
    LilvNode* name = lilv_plugin_get_name (host.plugin);
    EXPECT_STREQ (lilv_node_as_string (name), "Kavorex");
    lilv_node_free (name);

    LilvNode* rdfType = lilv_new_uri (host.world, "http://www.w3.org/1999/02/22-rdf-syntax-ns#type");
    LilvNode* instrument = lilv_new_uri (host.world, LV2_CORE__InstrumentPlugin);
    EXPECT_TRUE (lilv_world_ask (host.world, lilv_plugin_get_uri (host.plugin), rdfType, instrument));
    lilv_node_free (instrument);
    lilv_node_free (rdfType);

    // The main stereo pair first, then Out 2 .. Out 16 as optional connections.
    EXPECT_EQ (countPorts (host.plugin, host.world, LV2_CORE__AudioPort), 32);
    LilvNode* optional = lilv_new_uri (host.world, LV2_CORE__connectionOptional);
    for (uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ (lilv_port_has_property (host.plugin, lilv_plugin_get_port_by_index (host.plugin, i), optional),
                   i >= 2)
            << "audio port " << i;
    lilv_node_free (optional);
    EXPECT_EQ (countPorts (host.plugin, host.world, LV2_CORE__InputPort) - 2, 1); // atom in (+ two control inputs)

    LilvNode* supports = lilv_new_uri (host.world, LV2_ATOM__supports);
    LilvNode* midi = lilv_new_uri (host.world, "http://lv2plug.in/ns/ext/midi#MidiEvent");
    LilvNode* inSymbol = lilv_new_string (host.world, "in");
    const LilvPort* in = lilv_plugin_get_port_by_symbol (host.plugin, inSymbol);
    lilv_node_free (inSymbol);
    ASSERT_NE (in, nullptr);
    EXPECT_TRUE (lilv_port_supports_event (host.plugin, in, midi));
    lilv_node_free (supports);
    lilv_node_free (midi);

    // every parameter (the kit's pads too) is declared as a patch parameter
    LilvNode* writable = lilv_new_uri (host.world, "http://lv2plug.in/ns/ext/patch#writable");
    LilvNodes* params = lilv_world_find_nodes (host.world, lilv_plugin_get_uri (host.plugin), writable, nullptr);
    EXPECT_EQ (lilv_nodes_size (params), 942u);
    lilv_nodes_free (params);
    lilv_node_free (writable);
}

// The plug-in found is the one in the bundle the host was pointed at, its
// library inside that folder: the package test relies on it.
TEST (Lv2Host, ThePluginAndItsLibraryComeFromTheBundleLoaded)
{
    Lv2TestHost host;
    ASSERT_NE (host.plugin, nullptr) << "the bundle does not list " << KAVOREX_LV2_URI;
    LilvNode* expected = lilv_new_file_uri (host.world, nullptr, Lv2TestHost::bundlePath().c_str());
    EXPECT_STREQ (lilv_node_as_uri (lilv_plugin_get_bundle_uri (host.plugin)), lilv_node_as_uri (expected));
    char* library = lilv_file_uri_parse (lilv_node_as_uri (lilv_plugin_get_library_uri (host.plugin)), nullptr);
    EXPECT_EQ (std::string (library).rfind (Lv2TestHost::bundlePath(), 0), 0u) << library;
    lilv_free (library);
    lilv_node_free (expected);
}

// Every mailbox in the bundle's metadata is a mailto URI; a bare address would
// be read as a file inside the bundle.
TEST (Lv2Host, MaintainerMailboxesAreMailtoUris)
{
    Lv2TestHost host;
    ASSERT_NE (host.plugin, nullptr);
    LilvNode* maintainer = lilv_new_uri (host.world, "http://usefulinc.com/ns/doap#maintainer");
    LilvNode* mbox = lilv_new_uri (host.world, "http://xmlns.com/foaf/0.1/mbox");
    LilvNodes* maintainers = lilv_plugin_get_value (host.plugin, maintainer); // loads the plug-in's data
    int checked = 0;
    LILV_FOREACH (nodes, m, maintainers)
    {
        LilvNodes* boxes = lilv_world_find_nodes (host.world, lilv_nodes_get (maintainers, m), mbox, nullptr);
        LILV_FOREACH (nodes, b, boxes)
        {
            const LilvNode* box = lilv_nodes_get (boxes, b);
            EXPECT_TRUE (lilv_node_is_uri (box));
            EXPECT_STREQ (lilv_node_as_string (box), "mailto:support@lumbrane.example");
            ++checked;
        }
        lilv_nodes_free (boxes);
    }
    EXPECT_GT (checked, 0);
    lilv_nodes_free (maintainers);
    lilv_node_free (mbox);
    lilv_node_free (maintainer);
}

TEST (Lv2Host, RendersNotesAndRestoresItsState)
{
    Lv2TestHost host;
    ASSERT_NE (host.plugin, nullptr);
    Lv2TestInstance first (host, 48000.0);
    ASSERT_NE (first.instance, nullptr);

    first.noteOn (0, 36, 120);
    first.run (1024);
    EXPECT_GT (peakOf (first, 1024), 0.01f);
    for (int block = 0; block < 20; ++block)
    {
        first.run (512);
        peakOf (first, 512);
    }

    LilvState* saved = lilv_state_new_from_instance (host.plugin, first.instance, host.uridMap(), nullptr, nullptr,
                                                     nullptr, nullptr, portValue, nullptr, 0, host.features());
    ASSERT_NE (saved, nullptr);

    Lv2TestInstance second (host, 48000.0);
    ASSERT_NE (second.instance, nullptr);
    lilv_state_restore (saved, second.instance, nullptr, nullptr, 0, host.features());
    LilvState* again = lilv_state_new_from_instance (host.plugin, second.instance, host.uridMap(), nullptr, nullptr,
                                                     nullptr, nullptr, portValue, nullptr, 0, host.features());
    ASSERT_NE (again, nullptr);
    EXPECT_TRUE (lilv_state_equals (saved, again));
    lilv_state_free (again);
    lilv_state_free (saved);

    second.noteOn (0, 38, 100);
    second.run (1024);
    EXPECT_GT (peakOf (second, 1024), 0.01f);
}

// A host that leaves the outputs after the main pair unconnected (a plain
// stereo track) hears every pad on the main pair until the user turns
// "Separate outputs" on; then the pad plays on its own pair.
TEST (Lv2Host, APadOnOut5PlaysOnTheMainPortsUntilSeparateOutputsIsOn)
{
    Lv2TestHost host;
    ASSERT_NE (host.plugin, nullptr);
    struct Case
    {
        const char* kitAttributes;
        bool onMain;
    };
    for (const Case& c :
         { Case { "", true }, Case { " separateOutputs=\"0\"", true }, Case { " separateOutputs=\"1\"", false } })
    {
        Lv2TestInstance instance (host, 48000.0, Lv2TestInstance::Outputs::all);
        ASSERT_NE (instance.instance, nullptr);
        const std::string kit = std::string ("<KIT mode=\"1\"") + c.kitAttributes
                                + "><PAD index=\"1\" output=\"4\"/></KIT>"; // pad 2, the snare's note, on Out 5
        ASSERT_TRUE (instance.restoreStateXml (stateXml ({}, kit)));
        instance.noteOn (0, 38, 120);
        float main = 0.0f, out5 = 0.0f, others = 0.0f;
        for (int block = 0; block < 8; ++block)
        {
            instance.run (1024);
            main = std::fmax (main, std::fmax (peakOf (instance.outputs[0], 1024), peakOf (instance.outputs[1], 1024)));
            out5 = std::fmax (out5, std::fmax (peakOf (instance.outputs[8], 1024), peakOf (instance.outputs[9], 1024)));
            for (size_t channel = 2; channel < instance.outputs.size(); ++channel)
                if (channel != 8 && channel != 9)
                    others = std::fmax (others, peakOf (instance.outputs[channel], 1024));
        }
        std::printf ("kit%s: Main peak %.1f dBFS, Out 5 peak %.1f dBFS\n", c.kitAttributes, decibels (main),
                     decibels (out5));
        EXPECT_EQ (main > 0.05f, c.onMain) << c.kitAttributes;
        EXPECT_EQ (out5 > 0.05f, ! c.onMain) << c.kitAttributes;
        EXPECT_EQ (c.onMain ? out5 : main, 0.0f) << c.kitAttributes;
        EXPECT_EQ (others, 0.0f) << c.kitAttributes;
    }
}

// After the instance starts and after every restored state the host has heard
// every parameter's value from the plug-in's event output, within the size the
// bundle declares for it.
TEST (Lv2Host, TheHostHearsEveryValueAfterStartAndAfterARestoredState)
{
    Lv2TestHost host;
    ASSERT_NE (host.plugin, nullptr);
    const auto declared = declaredParameters (host);
    ASSERT_EQ (declared.size(), 942u);
    Lv2TestInstance instance (host, 48000.0);
    ASSERT_NE (instance.instance, nullptr);
    ASSERT_GT (instance.outputCapacity, 0u);

    EXPECT_TRUE (runUntilEveryValueArrives (instance, declared.size()))
        << "after the start the host heard " << instance.sentValues.size() << " values";
    for (const auto& [uri, value] : instance.sentValues)
        EXPECT_EQ (declared.count (uri), 1u) << uri;
    // The values go out a chunk of 128 a block (a block may catch the end of
    // one chunk and the next), far below what the port declares and below
    // what hosts give an event port by default.
    constexpr uint32_t patchSetBytes = 72, sequenceHeaderBytes = 16;
    std::printf ("after the start: %zu values sent, the largest block wrote %u bytes\n", instance.valuesSent,
                 instance.largestSequenceBytes);
    EXPECT_LE (instance.largestSequenceBytes, sequenceHeaderBytes + 2 * 128 * patchSetBytes);
    EXPECT_EQ (instance.valuesSent, declared.size());

    // A kit state whose values are the defaults but for a few, so that most of
    // them are what the instance already holds.
    std::map<std::string, float> values;
    for (const auto& [uri, param] : declared)
        values[idOf (uri)] = param.initial;
    values["masterVol"] = -7.5f;
    values["tonePitch"] = 61.0f;
    values["p7_tonePitch"] = 193.0f;
    values["p2_mute"] = 1.0f;
    instance.sentValues.clear();
    instance.valuesSent = 0;
    instance.largestSequenceBytes = 0;
    ASSERT_TRUE (instance.restoreStateXml (stateXml (values, "<KIT mode=\"1\"/>")));
    EXPECT_TRUE (runUntilEveryValueArrives (instance, declared.size()))
        << "after the restore the host heard " << instance.sentValues.size() << " values";
    for (const auto& [uri, param] : declared)
    {
        const auto sent = instance.sentValues.find (uri);
        if (sent == instance.sentValues.end())
            continue;
        EXPECT_NEAR (sent->second, values[idOf (uri)], 1.0e-4f * (param.maximum - param.minimum)) << uri;
    }
    std::printf ("event output: %u bytes declared, the largest block wrote %u bytes; %zu values sent after the "
                 "restore\n",
                 instance.outputCapacity, instance.largestSequenceBytes, instance.valuesSent);
    EXPECT_LE (instance.largestSequenceBytes, instance.outputCapacity);
}
} // namespace kavorex
