#include "Settings.h"

namespace
{
const char* const kSettingsTag = "KavorexSettings";
}

juce::File getDataFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Kavorex");
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}

juce::File getSettingsFile()
{
    return getDataFolder().getChildFile ("Kavorex.settings");
}

juce::String readSetting (const juce::String& key, const juce::String& fallback)
{
    const auto file = getSettingsFile();
    if (! file.existsAsFile())
        return fallback;
    // Any well-formed document serves reads, whatever its root tag.
    if (auto xml = juce::parseXML (file))
        return xml->getStringAttribute (key, fallback);
    return fallback;
}

bool writeSetting (const juce::String& key, const juce::String& value)
{
    const auto file = getSettingsFile();
    std::unique_ptr<juce::XmlElement> xml;
    if (file.existsAsFile())
        xml = juce::parseXML (file);
    if (xml == nullptr || xml->getTagName() != kSettingsTag)
        xml = std::make_unique<juce::XmlElement> (kSettingsTag);
    xml->setAttribute (key, value);
    return xml->writeTo (file);
}

int loadWindowScale()
{
    return juce::jlimit (50, 200, readSetting ("windowScale", "100").getIntValue());
}

void saveWindowScale (int scale)
{
    writeSetting ("windowScale", juce::String (scale));
}

bool loadSkinIsRetro()
{
    return readSetting ("skin", "modern") == "retro";
}

void saveSkin (int skin)
{
    writeSetting ("skin", skin == 1 ? "retro" : "modern");
}
