// Fuzzes the settings store with an arbitrary "Tamsel.xml" in a temporary data folder:
// the store opens it, a document loads its defaults from it, and the program-end
// writes run. The store may refuse a value only with EConvertError; a write never
// throws. Anything else is a fault.
#include "app_info_xml.h"
#include "buf_tamsel.h"
#include "regional_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::filesystem::path g_folder;

void resetFolder(std::string_view bytes) {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    std::filesystem::create_directories(g_folder / "Data", ec);
    std::ofstream out(g_folder / std::string(TAppInfoXML::kFileName),
                      std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every change of the store is flushed to disk: a memory file system keeps the
    // fuzzer fast.
    std::string pattern = std::filesystem::is_directory("/dev/shm")
                              ? "/dev/shm/tamsel-fuzz-settings-XXXXXX"
                              : "/tmp/tamsel-fuzz-settings-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    g_folder = pattern;
    ::setenv("TAMSEL_DATA_DIR", pattern.c_str(), 1);
    ::setenv("TAMSEL_LOCALE", "en_US.UTF-8", 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resetFolder(std::string_view(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<TAppInfoXML> store = TAppInfoXML::openDefault();
    try {
        (void)store->restoreWindowPosition({10, 10, 640, 480}, "TamselNWMain", false,
                                           {0, 0, 1920, 1080});
        (void)store->readFloat("TamselNWMain", "PointsPercent", false, 0);
        for (int f = 0; f < kAccountFieldCount; ++f)
            (void)store->accountRecordValue(static_cast<AccountField>(f));
    } catch (const EConvertError&) {
    }
    for (const char* section : {TbufTamsel::kClassicSection, TbufTamsel::kWizardSection}) {
        TbufTamsel doc(store.get(), section);
        try {
            doc.loadSettings();
        } catch (const EConvertError&) {
        }
    }
    store->countRun();
    return 0;
}
