/*
 * Wraps the atomic writes of the file-I/O layer for the exports, turning each EFileError into an
 * EOfficeExportError that keeps its message, so callers catch one error type.
 */
#include "office_file.h"

#include "file_io.h"
#include "office_report.h"

void writeOfficeFile(const std::filesystem::path& target,
                     const std::function<void(const std::filesystem::path&)>& make) {
    try {
        file_io::writeFileAtomicallyVia(target, make);
    } catch (const file_io::EFileError& e) {
        throw EOfficeExportError(e.what());
    }
}

void writeOfficeBytes(const std::filesystem::path& target, std::string_view bytes) {
    try {
        file_io::writeFileAtomically(target, bytes);
    } catch (const file_io::EFileError& e) {
        throw EOfficeExportError(e.what());
    }
}
