#pragma once

// Stored reference lines for the golden tests: each line starts with its key.
// After an intended change of the sound, run the tests once with
// KAVOREX_UPDATE_GOLDEN=1 to rewrite the file from the current renders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kavorex
{
// lines holds (key, line) pairs; the key must not contain spaces.
inline void expectGoldenLines (const std::string& fileName,
                               const std::vector<std::pair<std::string, std::string>>& lines)
{
    const std::string path = std::string (KAVOREX_TEST_DATA) + "/" + fileName;
    const char* update = std::getenv ("KAVOREX_UPDATE_GOLDEN");
    if (update != nullptr && std::string (update) == "1")
    {
        std::ofstream out (path);
        for (const auto& [key, line] : lines)
            out << line << '\n';
        ASSERT_TRUE (out.good()) << "cannot write " << path;
        return;
    }

    std::ifstream in (path);
    ASSERT_TRUE (in.good()) << "missing " << path << " (run once with KAVOREX_UPDATE_GOLDEN=1)";
    std::map<std::string, std::string> stored;
    for (std::string line; std::getline (in, line);)
        if (! line.empty())
            stored[line.substr (0, line.find (' '))] = line;
    for (const auto& [key, line] : lines)
        EXPECT_EQ (line, stored[key]) << key;
}
} // namespace kavorex
