#include "Trash.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace kavorex
{
namespace
{
// Every byte of the path but the unreserved characters of a URI and '/' as %XX.
juce::String percentEncoded (const juce::String& path)
{
    static const char* hex = "0123456789ABCDEF";
    juce::String encoded;
    for (const auto* p = path.toRawUTF8(); *p != 0; ++p)
    {
        const auto byte = static_cast<unsigned char> (*p);
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
                          || byte == '/' || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (kept)
            encoded += static_cast<char> (byte);
        else
            encoded << '%' << hex[byte >> 4] << hex[byte & 15];
    }
    return encoded;
}

// The n-th name tried for the file in the trash: its own, then "name 2.ext", ...
juce::String candidateName (const juce::File& file, int n)
{
    if (n == 1)
        return file.getFileName();
    return file.getFileNameWithoutExtension() + " " + juce::String (n) + file.getFileExtension();
}

enum class Claim
{
    made,
    taken,
    failed
};

// Creates the info file only if no such file exists, so that two programs
// trashing at once never take the same name.
Claim writeInfoExclusively (const juce::File& info, const juce::String& text)
{
    const int fd = ::open (info.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? Claim::taken : Claim::failed;
    const auto* bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    const bool written = ::write (fd, bytes, size) == static_cast<ssize_t> (size);
    const bool closed = ::close (fd) == 0;
    if (written && closed)
        return Claim::made;
    info.deleteFile();
    return Claim::failed;
}

bool moveIntoHomeTrash (const juce::File& file)
{
    const auto trash = homeTrashFolder();
    const auto files = trash.getChildFile ("files"), info = trash.getChildFile ("info");
    if (! trash.isDirectory() || ! files.createDirectory() || ! info.createDirectory())
        return false;
    const auto text = trashInfoText (file.getFullPathName(), juce::Time::getCurrentTime());
    constexpr int kMaxTries = 10000;
    for (int n = 1; n <= kMaxTries; ++n)
    {
        const auto name = candidateName (file, n);
        const auto target = files.getChildFile (name);
        if (target.exists())
            continue;
        const auto infoFile = info.getChildFile (name + ".trashinfo");
        const auto claim = writeInfoExclusively (infoFile, text);
        if (claim == Claim::taken)
            continue;
        if (claim == Claim::failed)
            return false;
        if (file.moveFileTo (target))
            return true;
        infoFile.deleteFile();
        return false;
    }
    return false;
}
} // namespace

juce::File homeTrashFolder()
{
    // A relative or empty XDG_DATA_HOME is to be ignored.
    const char* dataHome = std::getenv ("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return juce::File (juce::CharPointer_UTF8 (dataHome)).getChildFile ("Trash");
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
}

juce::String trashInfoText (const juce::String& path, juce::Time when)
{
    return "[Trash Info]\nPath=" + percentEncoded (path) + "\nDeletionDate=" + when.formatted ("%Y-%m-%dT%H:%M:%S")
           + "\n";
}

bool moveFileToTrash (const juce::File& file)
{
    if (! file.exists())
        return true;
    return moveIntoHomeTrash (file) || file.moveToTrash();
}
} // namespace kavorex
