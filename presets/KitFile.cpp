#include "KitFile.h"

#include "../io/NameText.h"
#include "../io/NumberText.h"
#include "../io/SafeXml.h"

#include <algorithm>
#include <set>

namespace kavorex
{
namespace
{
void writeValues (juce::XmlElement& parent, const std::map<juce::String, float>& values)
{
    for (const auto& [id, value] : values)
    {
        auto* param = parent.createNewChildElement ("Param");
        param->setAttribute ("id", id);
        param->setAttribute ("value", static_cast<double> (value));
    }
}

// Reads the element's Param children; false when one has no id or a value
// that is not a finite number.
bool readValues (const juce::XmlElement& parent, std::map<juce::String, float>& values)
{
    for (auto* param : parent.getChildWithTagNameIterator ("Param"))
    {
        const auto id = param->getStringAttribute ("id");
        const auto value = parseFloatValue (param->getStringAttribute ("value").toStdString());
        if (id.isEmpty() || ! value)
            return false;
        values[id] = *value;
    }
    return true;
}

// A whole-number attribute held to [low, high]; the fallback when absent, and
// false when present but not a number.
bool readField (const juce::XmlElement& xml, const char* key, int low, int high, int& field)
{
    if (! xml.hasAttribute (key))
        return true;
    const auto text = xml.getStringAttribute (key).toStdString();
    if (! parseFiniteNumber (text))
        return false;
    field = parseClampedInt (text, low, high, field);
    return true;
}

// A number attribute held to [low, high]; as readField.
bool readFloatField (const juce::XmlElement& xml, const char* key, float low, float high, float& field)
{
    if (! xml.hasAttribute (key))
        return true;
    const auto value = parseFloatValue (xml.getStringAttribute (key).toStdString());
    if (! value)
        return false;
    field = std::clamp (*value, low, high);
    return true;
}

bool readPad (const juce::XmlElement& xml, int index, KitPadData& pad)
{
    PadSettings& s = pad.settings;
    int mute = 0, solo = 0;
    if (! readField (xml, "note", 0, 127, s.note) || ! readField (xml, "channel", 0, 16, s.channel)
        || ! readField (xml, "output", 0, kNumOutputs - 1, s.output)
        || ! readField (xml, "choke", 0, kNumChokeGroups, s.chokeGroup) || ! readField (xml, "mute", 0, 1, mute)
        || ! readField (xml, "solo", 0, 1, solo) || ! readFloatField (xml, "send", 0.0f, kMaxPadSend, s.send)
        || ! readField (xml, "tune", -kMaxPadTune, kMaxPadTune, s.tune) || ! readValues (xml, pad.values))
        return false;
    s.mute = mute != 0;
    s.solo = solo != 0;
    pad.name = cleanPadName (index, xml.getStringAttribute ("name"));
    // Optional: a kit written before pads kept their source has none.
    pad.source = cleanPadSource ({ xml.getStringAttribute ("sourceBank"), xml.getStringAttribute ("sourcePreset"),
                                   xml.getStringAttribute ("category") });
    return true;
}
} // namespace

juce::String defaultPadName (int pad)
{
    return "Pad " + juce::String (juce::jlimit (0, kNumPads - 1, pad) + 1);
}

juce::String cleanKitName (const juce::String& name)
{
    return cleanName (name).substring (0, kMaxPadNameLength).trim();
}

juce::String cleanPadName (int pad, const juce::String& name)
{
    const auto clean = cleanKitName (name);
    return clean.isEmpty() ? defaultPadName (pad) : clean;
}

PadSource cleanPadSource (const PadSource& source)
{
    constexpr int kMaxLength = 256;
    auto clean = [] (const juce::String& text) { return text.trim().substring (0, kMaxLength).trim(); };
    return { clean (source.bank), clean (source.preset), clean (source.category) };
}

bool writeKitFile (const KitData& kit, const juce::File& file)
{
    juce::XmlElement root ("KavorexKit");
    root.setAttribute ("name", kit.name);
    root.setAttribute ("version", 1);
    if (kit.separateOutputs)
        root.setAttribute ("separateOutputs", *kit.separateOutputs ? 1 : 0);
    for (int i = 0; i < kNumPads; ++i)
    {
        const auto& pad = kit.pads[static_cast<size_t> (i)];
        auto* padXml = root.createNewChildElement ("Pad");
        padXml->setAttribute ("number", i + 1);
        padXml->setAttribute ("name", pad.name);
        padXml->setAttribute ("note", pad.settings.note);
        padXml->setAttribute ("channel", pad.settings.channel);
        padXml->setAttribute ("output", pad.settings.output);
        padXml->setAttribute ("choke", pad.settings.chokeGroup);
        padXml->setAttribute ("mute", pad.settings.mute ? 1 : 0);
        padXml->setAttribute ("solo", pad.settings.solo ? 1 : 0);
        padXml->setAttribute ("send", static_cast<double> (pad.settings.send));
        padXml->setAttribute ("tune", pad.settings.tune);
        // Only a pad that knows its source says so: other pads are written as they always were.
        for (const auto& [key, text] :
             { std::pair { "sourceBank", pad.source.bank }, std::pair { "sourcePreset", pad.source.preset },
               std::pair { "category", pad.source.category } })
            if (text.isNotEmpty())
                padXml->setAttribute (key, text);
        writeValues (*padXml, pad.values);
    }
    writeValues (*root.createNewChildElement ("Master"), kit.master);
    return root.writeTo (file);
}

std::optional<KitData> kitFromXml (const juce::XmlElement& root, juce::String& error)
{
    if (! root.hasTagName ("KavorexKit"))
    {
        error = "not a kit file";
        return std::nullopt;
    }
    KitData kit;
    kit.name = cleanKitName (root.getStringAttribute ("name"));
    if (root.hasAttribute ("separateOutputs"))
    {
        int separate = 0;
        if (! readField (root, "separateOutputs", 0, 1, separate))
        {
            error = "the separate outputs setting is not a number";
            return std::nullopt;
        }
        kit.separateOutputs = separate != 0;
    }
    for (int i = 0; i < kNumPads; ++i)
    {
        kit.pads[static_cast<size_t> (i)].settings = defaultPadSettings (i);
        kit.pads[static_cast<size_t> (i)].name = defaultPadName (i);
    }

    std::set<int> seen;
    for (auto* padXml : root.getChildWithTagNameIterator ("Pad"))
    {
        const auto number = parseWholeNumber (padXml->getStringAttribute ("number").toStdString());
        if (! number || *number < 1 || *number > kNumPads || ! seen.insert (static_cast<int> (*number)).second)
        {
            error = "a pad's number is missing, outside 1 to 16 or given twice";
            return std::nullopt;
        }
        const int index = static_cast<int> (*number) - 1;
        if (! readPad (*padXml, index, kit.pads[static_cast<size_t> (index)]))
        {
            error = "pad " + juce::String (index + 1) + " holds a value that is not a number";
            return std::nullopt;
        }
    }
    if (auto* master = root.getChildByName ("Master"); master != nullptr && ! readValues (*master, kit.master))
    {
        error = "the master section holds a value that is not a number";
        return std::nullopt;
    }
    return kit;
}

std::optional<KitData> readKitFile (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "no such file";
        return std::nullopt;
    }
    if (file.getSize() > kMaxKitFileBytes)
    {
        error = "the file is too large for a kit";
        return std::nullopt;
    }
    XmlRefusal refusal = XmlRefusal::none;
    const auto root = parseCheckedXmlFile (file, kMaxKitFileBytes, &refusal);
    if (root == nullptr)
    {
        error = describeXmlRefusal (refusal, "kit");
        return std::nullopt;
    }
    return kitFromXml (*root, error);
}
} // namespace kavorex
