// Writing an export file: the library fills a temporary file beside the target (or hands
// over the bytes), which then takes the target's place atomically (the document layer's
// atomic write).
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

// Calls `make` with the path of a fresh temporary file beside `target` to fill, then puts
// it in place of `target` atomically. Throws EOfficeExportError when `make` fails (it
// throws) or the target cannot be written; a failed export leaves the old file as it was.
void writeOfficeFile(const std::filesystem::path& target,
                     const std::function<void(const std::filesystem::path&)>& make);
// Puts `bytes` in place of `target` atomically. Throws EOfficeExportError.
void writeOfficeBytes(const std::filesystem::path& target, std::string_view bytes);
