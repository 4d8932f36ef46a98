#include "data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path homeFolder() {
    std::string home = envText("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    return home.empty() ? fs::path("/tmp") : fs::path(home);
}

fs::path withSeparator(fs::path p) {
    if (!p.empty() && !p.has_filename())
        return p;
    return p / "";
}

} // namespace

std::string folderText(const fs::path& folder) {
    std::string s = folder.string();
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

fs::path dataFolderLocation() {
    if (const std::string own = envText("TAMSEL_DATA_DIR"); !own.empty())
        return withSeparator(fs::path(own));
    // XDG asks to ignore a relative XDG_DATA_HOME.
    fs::path base;
    if (const std::string xdg = envText("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        base = xdg;
    else
        base = homeFolder() / ".local" / "share";
    return withSeparator(base / "Mirrowan Software" / "Tamsel!");
}

fs::path programFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return withSeparator(fs::current_path(ec));
    return withSeparator(exe.parent_path());
}

fs::path dataFolder(bool* usable) {
    const fs::path folder = dataFolderLocation();
    std::error_code ec;
    fs::create_directories(folder / "Data", ec);
    const bool ok = fs::is_directory(folder, ec);
    if (usable)
        *usable = ok;
    return ok ? folder : programFolder();
}

fs::path defaultDocumentFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::path data = withSeparator(folder / "Data");
    return fs::is_directory(data, ec) ? data : withSeparator(folder);
}
