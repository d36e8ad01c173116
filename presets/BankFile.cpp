#include "BankFile.h"

#include "../io/NameText.h"
#include "../io/NumberText.h"
#include "../io/SafeXml.h"

namespace kavorex
{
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
        for (const auto& [id, value] : preset.values.inIdOrder())
        {
            auto* param = presetXml->createNewChildElement ("Param");
            param->setAttribute ("id", id);
            param->setAttribute ("value", static_cast<double> (value));
        }
    }
    return root.writeTo (file);
}

namespace
{
// Read without the library's number code, which overflows on a long exponent.
// A value that is missing or is not a finite number ("inf", "nan", 1E999) reads
// as 0; any value is then limited to the parameter's range when applied.
float readParamValue (const juce::XmlElement& param)
{
    return parseFloatValue (param.getStringAttribute ("value").toStdString()).value_or (0.0f);
}
} // namespace

bool readBankFile (const juce::File& file, Bank& bank)
{
    juce::String error;
    return readBankFile (file, bank, error);
}

bool readBankFile (const juce::File& file, Bank& bank, juce::String& error)
{
    XmlRefusal refusal = XmlRefusal::none;
    const auto root = parseCheckedXmlFile (file, kMaxBankFileBytes, &refusal);
    if (root == nullptr)
    {
        error = describeXmlRefusal (refusal, "bank");
        return false;
    }
    if (! root->getTagName().equalsIgnoreCase ("KavorexBank"))
    {
        error = kNotABankFile;
        return false;
    }

    // Names may hold anything; they are kept without control characters.
    bank.name = cleanName (root->getStringAttribute ("name", file.getFileNameWithoutExtension()));
    bank.file = file;
    bank.readOnly = false;
    bank.presets.clear();
    for (auto* presetXml : root->getChildWithTagNameIterator ("Preset"))
    {
        Preset preset;
        preset.name = cleanName (presetXml->getStringAttribute ("name", "UNTITLED"));
        preset.category = cleanName (presetXml->getStringAttribute ("category", "FX"));
        for (auto* param : presetXml->getChildWithTagNameIterator ("Param"))
            preset.values[param->getStringAttribute ("id")] = readParamValue (*param);
        bank.presets.push_back (std::move (preset));
    }
    return true;
}
} // namespace kavorex
