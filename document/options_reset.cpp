#include "options_reset.h"

#include "app_info_xml.h"

namespace fs = std::filesystem;

namespace OptionsReset {

namespace {

// A name in the folder that is a file (or a link, of which only the link goes); a
// folder of that name is not ours to delete.
bool removeFile(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec || !fs::exists(st))
        return true;
    if (fs::is_directory(st))
        return false;
    return fs::remove(p, ec) && !ec;
}

} // namespace

const std::vector<std::string>& ownFiles() {
    static const std::vector<std::string> names = {kLastDocumentName};
    return names;
}

bool resetProgramOptions(TAppInfoXML& store) {
    for (const std::string& name : ownFiles())
        removeFile(store.dataFolder() / name);
    if (!removeFile(store.fileName()))
        return false;
    store.resetToDefaults();
    return true;
}

} // namespace OptionsReset
