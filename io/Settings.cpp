#include "Settings.h"

#include "NumberText.h"
#include "SafeXml.h"

namespace kavorex
{
namespace
{
const char* const kSettingsTag = "KavorexSettings";

// A write goes to a temporary file beside the settings file (named by the
// library: the file's name, "_temp", a random number, the extension) and is
// renamed over it. A writer killed before its rename leaves that file behind;
// the next write removes such leftovers once they are old enough that no
// other instance can still be writing one.
void removeLeftoverTemporaryFiles (const juce::File& settingsFile)
{
    constexpr juce::int64 kOldEnoughMs = 60 * 1000;
    const auto pattern = settingsFile.getFileNameWithoutExtension() + "_temp*" + settingsFile.getFileExtension();
    const auto now = juce::Time::getCurrentTime();
    for (const auto& leftover :
         settingsFile.getParentDirectory().findChildFiles (juce::File::findFiles, false, pattern))
        if ((now - leftover.getLastModificationTime()).inMilliseconds() > kOldEnoughMs)
            leftover.deleteFile();
}
} // namespace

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
    removeLeftoverTemporaryFiles (file);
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
} // namespace kavorex
