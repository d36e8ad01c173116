#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace kavorex
{
// Points HOME at a fresh, empty folder for as long as it lives, and removes the
// folder afterwards, so that a test or benchmark program finds only the factory
// bank and never reads or writes the real user's documents, settings or trash.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        char pattern[] = "/tmp/kavorex-home-XXXXXX";
        if (const char* made = ::mkdtemp (pattern))
        {
            folder = made;
            ::setenv ("HOME", made, 1);
        }
        ::unsetenv ("XDG_DOCUMENTS_DIR");
        ::unsetenv ("XDG_CONFIG_HOME");
        ::unsetenv ("XDG_DATA_HOME"); // the desktop's trash is under the home too
    }

    ~TemporaryHome()
    {
        std::error_code ignored;
        if (! folder.empty())
            std::filesystem::remove_all (folder, ignored);
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

private:
    std::string folder;
};
} // namespace kavorex
