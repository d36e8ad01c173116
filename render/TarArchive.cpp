#include "TarArchive.h"

namespace kavorex
{

namespace
{
constexpr int kBlock = 512;

void putOctal (char* field, int width, juce::int64 value)
{
    // width - 1 octal digits and a NUL, as POSIX writes them.
    for (int i = width - 2; i >= 0; --i)
    {
        field[i] = static_cast<char> ('0' + (value & 7));
        value >>= 3;
    }
    field[width - 1] = 0;
}

struct Header
{
    char bytes[kBlock] {};

    Header (const juce::String& name, juce::int64 size, char type, juce::int64 time)
    {
        const auto utf8 = name.toUTF8();
        std::memcpy (bytes, utf8.getAddress(), std::min<size_t> (std::strlen (utf8.getAddress()), 100));
        putOctal (bytes + 100, 8, type == '5' ? 0755 : 0644);
        putOctal (bytes + 108, 8, 0);
        putOctal (bytes + 116, 8, 0);
        putOctal (bytes + 124, 12, size);
        putOctal (bytes + 136, 12, time);
        bytes[156] = type;
        std::memcpy (bytes + 257, "ustar  ", 8); // the GNU magic, which announces its long names
        // The checksum is summed with its own field as spaces.
        std::memset (bytes + 148, ' ', 8);
        unsigned int sum = 0;
        for (const char c : bytes)
            sum += static_cast<unsigned char> (c);
        putOctal (bytes + 148, 7, sum);
        bytes[155] = ' ';
    }
};

bool writePadding (juce::OutputStream& out, juce::int64 size)
{
    const auto rest = static_cast<int> ((kBlock - size % kBlock) % kBlock);
    return rest == 0 || out.writeRepeatedByte (0, static_cast<size_t> (rest));
}

bool writeEntry (juce::OutputStream& out, const juce::String& name, juce::int64 size, char type, juce::int64 time)
{
    const auto bytes = static_cast<juce::int64> (name.getNumBytesAsUTF8());
    if (bytes >= 100)
    {
        // GNU long name: an entry "././@LongLink" whose data is the name and its NUL.
        const Header longName ("././@LongLink", bytes + 1, 'L', 0);
        if (! out.write (longName.bytes, kBlock) || ! out.write (name.toRawUTF8(), static_cast<size_t> (bytes + 1))
            || ! writePadding (out, bytes + 1))
            return false;
    }
    const Header header (name, size, type, time);
    return out.write (header.bytes, kBlock);
}
} // namespace

bool writeFolderTarGz (const juce::File& folder, const juce::File& archive, juce::Time modified, juce::String& error)
{
    const auto time = modified.toMilliseconds() / 1000;
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });

    juce::TemporaryFile temporary (archive);
    {
        juce::FileOutputStream file (temporary.getFile());
        if (! file.openedOk())
        {
            error = "cannot write \"" + temporary.getFile().getFullPathName() + "\"";
            return false;
        }
        juce::GZIPCompressorOutputStream gzip (file, 9, juce::GZIPCompressorOutputStream::windowBitsGZIP);
        const auto top = folder.getFileName() + "/";
        bool ok = writeEntry (gzip, top, 0, '5', time);
        for (const auto& entry : files)
        {
            const auto size = entry.getSize();
            juce::FileInputStream in (entry);
            ok = ok && in.openedOk() && writeEntry (gzip, top + entry.getFileName(), size, '0', time)
                 && gzip.writeFromInputStream (in, -1) == size && writePadding (gzip, size);
            if (! ok)
                break;
        }
        // Two empty blocks end the archive.
        ok = ok && gzip.writeRepeatedByte (0, 2 * kBlock);
        gzip.flush();
        file.flush();
        if (! ok || file.getStatus().failed())
        {
            error = "cannot write \"" + archive.getFullPathName() + "\"";
            return false;
        }
    }
    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot replace \"" + archive.getFullPathName() + "\"";
        return false;
    }
    return true;
}
} // namespace kavorex
