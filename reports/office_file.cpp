#include "office_file.h"

#include "office_report.h"
#include "tamsel_file_codec.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Removes the temporary file however the export ends.
class TempFile {
public:
    TempFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tamsel-export-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            throw EOfficeExportError("Cannot create a temporary file: " +
                                     std::string(std::strerror(errno)));
        ::close(fd);
        m_path = pattern;
    }
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace

void writeOfficeFile(const std::filesystem::path& target,
                     const std::function<void(const std::filesystem::path&)>& make) {
    TempFile temp;
    make(temp.path());
    try {
        tamsel_file::writeFileAtomically(target, tamsel_file::readFileBytes(temp.path()));
    } catch (const std::exception& e) {
        throw EOfficeExportError(e.what());
    }
}
