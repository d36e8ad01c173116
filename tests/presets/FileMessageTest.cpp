// A kit or bank file that cannot be read says why, in the words the editor and
// the render tool show: another encoding, too large, nested too deeply, damaged.

#include "PresetTestUtils.h"
#include "io/SafeXml.h"
#include "presets/KitFile.h"

#include <string>

namespace kavorex
{
using FileMessage = EmptyDataFolder;

namespace
{
std::string repeated (const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

std::string utf16 (const std::string& ascii, bool bigEndian, bool mark)
{
    std::string bytes = mark ? (bigEndian ? "\xfe\xff" : "\xff\xfe") : "";
    for (const char c : ascii)
        bytes += bigEndian ? std::string { '\0', c } : std::string { c, '\0' };
    return bytes;
}

std::string nestedIn (const std::string& root, int depth)
{
    return "<" + root + ">" + repeated ("<Deeper>", depth - 1) + repeated ("</Deeper>", depth - 1) + "</" + root + ">";
}

const std::string kit = "<KavorexKit name=\"Kit\"/>", bank = "<KavorexBank name=\"Bank\"/>";
} // namespace

TEST_F (FileMessage, EachDamagedFileSaysWhatIsWrongWithIt)
{
    const auto notUtf8 = [] (const char* kind) {
        return "the file is not UTF-8 text (" + std::string (kind) + " files are UTF-8 XML)";
    };
    const std::string tooDeep = "the file's elements are nested too deeply (more than 64 levels)";
    const struct
    {
        const char* what;
        bool isKit;
        std::string bytes;
        std::string message; // empty: the file reads
    } rows[] = {
        { "a kit in UTF-16 with its mark", true, utf16 (kit, false, true), notUtf8 ("kit") },
        { "a kit in UTF-16 BE without a mark", true, utf16 (kit, true, false), notUtf8 ("kit") },
        { "a kit in Latin-1", true, "<KavorexKit name=\"\xc4rger\"/>", notUtf8 ("kit") },
        { "a kit in UTF-8 with its mark", true, "\xef\xbb\xbf" + kit, "" },
        { "a kit with zero bytes at its end", true, kit + std::string (4, '\0'), "" },
        { "a kit 64 levels deep", true, nestedIn ("KavorexKit", 64), "" },
        { "a kit 65 levels deep", true, nestedIn ("KavorexKit", 65), tooDeep },
        { "a kit cut short", true, "<KavorexKit><Pad number=", "the file is not well-formed XML" },
        { "a kit holding a control character", true, "<KavorexKit name=\"a\x01\"/>",
          "the file is not well-formed XML" },
        { "a bank in UTF-16", false, utf16 (bank, false, true), notUtf8 ("bank") },
        { "a bank in Latin-1", false, "<KavorexBank name=\"\xe9t\xe9\"/>", notUtf8 ("bank") },
        { "a bank 65 levels deep", false, nestedIn ("KavorexBank", 65), tooDeep },
        { "a bank nested deep without end", false, "<KavorexBank>" + repeated ("<Preset>", 200000), tooDeep },
        { "a bank over 4 MB", false, "<KavorexBank name=\"" + std::string (size_t (kMaxBankFileBytes), 'x') + "\"/>",
          "the file is too large for a bank" },
        { "a kit over 1 MB", true, "<KavorexKit name=\"" + std::string (size_t (kMaxKitFileBytes), 'x') + "\"/>",
          "the file is too large for a kit" },
        { "not a bank", false, "<Other/>", kNotABankFile },
        { "not a kit", true, bank, "not a kit file" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto file = dataFile (row.isKit ? "file.kvkit" : "file.kvbank");
        ASSERT_TRUE (file.replaceWithData (row.bytes.data(), row.bytes.size()));
        juce::String error;
        bool read = false;
        if (row.isKit)
            read = readKitFile (file, error).has_value();
        else
        {
            Bank loaded;
            read = readBankFile (file, loaded, error);
        }
        EXPECT_EQ (read, row.message.empty());
        EXPECT_EQ (error.toStdString(), row.message);
    }
    juce::String error;
    Bank loaded;
    EXPECT_FALSE (readBankFile (dataFile ("missing.kvbank"), loaded, error));
    EXPECT_EQ (error, "no such file");
}
} // namespace kavorex
