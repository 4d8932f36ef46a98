// Fuzzes the document reader with arbitrary file bytes, then calculates every document
// that loads. The reader may refuse a file or an event only with EDocumentFileError; the
// calculation may stop only with an exception. Anything else (a crash, a hang, a
// sanitizer report, another exception escaping) is a fault.
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "regional_settings.h"
#include "tamsel_file_codec.h"
#include "tamsel_file_data.h"
#include "xml_read_write.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

std::filesystem::path g_file;

// Step one: the reader alone, on the bytes, every event read as the document does.
void readBytes(std::string_view bytes) {
    TXMLReadWrite reader(RegionalSettings::unitedStates());
    TTamselFileData data;
    TXMLReadWrite::Header header;
    try {
        header = reader.parseHeader(bytes, data);
    } catch (const EDocumentFileError&) {
        return;
    }
    Frequency carried =
        data.computeMethod == ComputeMethod::Canadian ? data.canadianBasis : data.compounding;
    for (int i = 0; i < header.eventCount; ++i) {
        try {
            if (!reader.readEvent(i, carried, data))
                break;
        } catch (const EDocumentFileError&) {
        }
    }
}

// Step two: the whole open path from a file, then the Calculate command.
void openAndCalculate(std::string_view bytes) {
    {
        std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            std::abort();
    }
    TbufTamsel doc(nullptr);
    try {
        doc.openFromFile(g_file);
    } catch (const EDocumentFileError&) {
        return;
    }
    try {
        calculateDocument(doc, true);
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code ec;
    // Every input is written and read back: a memory file system keeps the fuzzer fast.
    const std::filesystem::path dir = std::filesystem::is_directory("/dev/shm", ec)
                                          ? std::filesystem::path("/dev/shm")
                                          : std::filesystem::temp_directory_path(ec);
    g_file = (ec ? std::filesystem::path("/tmp") : dir) /
             ("tamsel-fuzz-document-" + std::to_string(::getpid()) + ".tm1");
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove(g_file, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readBytes(bytes);
    openAndCalculate(bytes);
    return 0;
}
