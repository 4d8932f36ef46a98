// Writing an export file: the bytes are made in a private temporary file, then put in
// place atomically through the document layer's atomic write.
#pragma once

#include <filesystem>
#include <functional>

// Calls `make` with the path of a fresh temporary file to fill, then writes that file's
// bytes to `target` atomically. Throws EOfficeExportError when `make` fails (it throws)
// or the target cannot be written.
void writeOfficeFile(const std::filesystem::path& target,
                     const std::function<void(const std::filesystem::path&)>& make);
