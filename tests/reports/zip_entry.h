// Reads one entry of a zip container (.xlsx, .docx) written by an export.
#pragma once

#include <zip.h>

#include <filesystem>
#include <string>

// The bytes of entry `name`, "<missing>" when there is none, "<not a zip>" for a file
// that is no zip container.
inline std::string zipEntry(const std::filesystem::path& file, const char* name) {
    int error = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (!z)
        return "<not a zip>";
    std::string out;
    zip_stat_t st;
    zip_file_t* f = zip_stat(z, name, 0, &st) == 0 ? zip_fopen(z, name, 0) : nullptr;
    if (f) {
        out.resize(st.size);
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    } else {
        out = "<missing>";
    }
    zip_close(z);
    return out;
}
