#include "BankFile.h"

#include "../core/XmlPrecheck.h"

bool writeBankFile (const Bank& bank, const juce::File& file)
{
    juce::XmlElement root ("KavorexBank");
    root.setAttribute ("name", bank.name);
    root.setAttribute ("version", 1);
    for (const auto& preset : bank.presets)
    {
        auto* presetXml = root.createNewChildElement ("Preset");
        presetXml->setAttribute ("name", preset.name);
        presetXml->setAttribute ("category", preset.category);
        for (const auto& [id, value] : preset.values)
        {
            auto* param = presetXml->createNewChildElement ("Param");
            param->setAttribute ("id", id);
            param->setAttribute ("value", static_cast<double> (value));
        }
    }
    return root.writeTo (file);
}

bool readBankFile (const juce::File& file, Bank& bank)
{
    if (! file.existsAsFile())
        return false;
    // Checked and parsed as the same text, so that nothing unchecked reaches the parser.
    const auto text = file.loadFileAsString();
    if (! xmlIsSafeToParse (text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return false;
    const auto root = juce::parseXML (text);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("KavorexBank"))
        return false;

    bank.name = root->getStringAttribute ("name", file.getFileNameWithoutExtension());
    bank.file = file;
    bank.readOnly = false;
    bank.presets.clear();
    for (auto* presetXml : root->getChildWithTagNameIterator ("Preset"))
    {
        Preset preset;
        preset.name = presetXml->getStringAttribute ("name", "UNTITLED");
        preset.category = presetXml->getStringAttribute ("category", "FX");
        for (auto* param : presetXml->getChildWithTagNameIterator ("Param"))
            preset.values[param->getStringAttribute ("id")] = static_cast<float> (param->getDoubleAttribute ("value", 0.0));
        bank.presets.push_back (std::move (preset));
    }
    return true;
}
