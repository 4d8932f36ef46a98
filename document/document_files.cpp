#include "document_files.h"

#include "buf_tamsel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The part of a file name after its last dot, the dot included; "" without one.
std::string extensionOf(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool containsUnknown(const std::string& text) {
    return upper(text).find("UNKNOWN") != std::string::npos;
}

} // namespace

bool TDocumentFiles::isOwnFlavour(const std::string& path) {
    return upper(extensionOf(path)) == ".TM1";
}

std::string TDocumentFiles::completedFileName(const std::string& path, int filterIndex) {
    if (path.empty())
        return path;
    const std::string ext = extensionOf(path);
    if (!ext.empty() && ext != ".")
        return path;
    const std::string stem = ext == "." ? path.substr(0, path.size() - 1) : path;
    return stem + (filterIndex == 1 ? ".TM1" : ".RV5");
}

std::string TDocumentFiles::proposedFileName(const std::string& label) {
    std::string name;
    // Whole characters only: a cut never splits a UTF-8 sequence.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(label[i]);
        if (c == '\r' || c == '\n')
            break;
        const bool starts = (c & 0xC0) != 0x80;
        if (starts && ++characters > kProposedNameLength)
            break;
        // A slash would lead into another folder; control characters have no place in
        // a file name.
        if (c == '/' || c == '\\')
            name += '-';
        else if (c >= 0x20 && c != 0x7F)
            name += static_cast<char>(c);
    }
    const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    name.erase(name.begin(), std::find_if(name.begin(), name.end(), notBlank));
    name.erase(std::find_if(name.rbegin(), name.rend(), notBlank).base(), name.end());
    // "." and ".." name folders, not files.
    if (name.empty() || name.find_first_not_of('.') == std::string::npos)
        return kNewFileName;
    return name;
}

TDocumentFiles::SaveStep TDocumentFiles::saveStep(bool hasUnknowns, bool modified,
                                                  bool resultsCurrent, bool pathEmpty) {
    if ((hasUnknowns && modified) || pathEmpty)
        return SaveStep::SaveNow;
    if (modified && !resultsCurrent)
        return SaveStep::AskCalculate;
    if (modified)
        return SaveStep::SaveNow;
    return SaveStep::Nothing;
}

bool TDocumentFiles::hasUnknowns(const TbufTamsel& doc, const std::string& rateText) {
    if (containsUnknown(rateText))
        return true;
    return std::any_of(doc.rows().items.begin(), doc.rows().items.end(),
                       [](const TBufferInputClass& r) {
                           return r.amountIsUnknown() || r.numberIsUnknown();
                       });
}

bool TDocumentFiles::addRecentFile(TbufTamsel& doc, const std::string& path) {
    if (path.empty() || fs::path(path).filename() == kLastFileName)
        return false;
    for (int n = 1; n <= kRecentCount; ++n)
        if (doc.recentFileName(n) == path)
            return false;
    for (int n = kRecentCount; n > 1; --n)
        doc.setRecentFileName(n, doc.recentFileName(n - 1));
    doc.setRecentFileName(1, path);
    return true;
}
