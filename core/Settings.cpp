#include "Settings.h"

#include "NumberText.h"
#include "SafeXml.h"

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
    // Any well-formed document serves reads, whatever its root tag; a damaged
    // one reads as missing.
    if (auto xml = parseCheckedXmlFile (getSettingsFile(), kMaxSettingsFileBytes))
        return xml->getStringAttribute (key, fallback);
    return fallback;
}

bool writeSetting (const juce::String& key, const juce::String& value)
{
    const auto file = getSettingsFile();
    auto xml = parseCheckedXmlFile (file, kMaxSettingsFileBytes);
    if (xml == nullptr || xml->getTagName() != kSettingsTag)
        xml = std::make_unique<juce::XmlElement> (kSettingsTag);
    xml->setAttribute (key, value);
    // The library writes a temporary file beside it and renames it over the
    // old one, so a crash in the middle leaves the old file or the new one,
    // never a broken one.
    return xml->writeTo (file);
}

int loadWindowScale()
{
    // Text that is not a number reads as 0, and so as the smallest scale.
    return parseClampedInt (readSetting ("windowScale", "100").toStdString(), 50, 200, 50);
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
