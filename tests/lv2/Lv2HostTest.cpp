#include "Lv2TestHost.h"

#include <gtest/gtest.h>
#include <lv2/state/state.h>

#include <cmath>
#include <cstdlib>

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
    EXPECT_EQ (lilv_nodes_size (params), 910u);
    lilv_nodes_free (params);
    lilv_node_free (writable);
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
