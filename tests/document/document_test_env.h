// A fresh data folder and an explicit locale for each test that touches settings.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class DocumentEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tamsel-doc-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        setenv("TAMSEL_DATA_DIR", m_dir.c_str(), 1);
        setenv("TAMSEL_LOCALE", "en_US.UTF-8", 1);
        setenv("ORGANIZATION", "Acme & Sons", 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        unsetenv("TAMSEL_DATA_DIR");
        unsetenv("ORGANIZATION");
        // A test may switch the locale; the next one starts from the suites' own.
        setenv("TAMSEL_LOCALE", "en_US.UTF-8", 1);
    }

    std::filesystem::path dir() const { return m_dir; }
    std::filesystem::path settingsFile() const { return m_dir / "Tamsel.xml"; }

    static std::string readAll(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void writeAll(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    std::filesystem::path m_dir;
};
