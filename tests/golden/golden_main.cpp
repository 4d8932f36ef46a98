// The golden-output check: every generated cash flow and every example document is
// computed and its record compared, character for character, with the recorded file.
//
//   golden_outputs record FILE [EXAMPLES]    write the records (scripts/record_golden.sh)
//   golden_outputs compare FILE [EXAMPLES]   exit 1 and name each case whose record moved
//   golden_outputs full FILE [EXAMPLES]      every line in full, to diff two builds when a
//                                            case moved
//
// Long doubles are written as hexadecimal floating point, so a changed bit shows.
#include "buf_tamsel.h"
#include "golden_cases.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

// The example documents as the Calculate command hands them to the engine.
std::vector<GoldenCase> exampleCases(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".tm1" || entry.path().extension() == ".rv5")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<GoldenCase> cases;
    for (const auto& file : files) {
        TbufTamsel doc(nullptr);
        doc.openFromFile(file);
        if (TBufferInputClass* first = doc.row(1))
            first->compounding = doc.computeSettings().compounding;
        doc.toEngineInputs();
        cases.push_back({"example " + file.filename().string(), doc.engineInputs(),
                         doc.computeSettings()});
    }
    return cases;
}

// Records by case name, in the order of the file.
std::vector<std::pair<std::string, std::string>> readRecords(std::istream& in) {
    std::vector<std::pair<std::string, std::string>> records;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("CASE ", 0) == 0)
            records.emplace_back(line.substr(5), std::string());
        else if (!records.empty())
            records.back().second += line + '\n';
    }
    return records;
}

std::string firstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string x, y;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(a, x));
        const bool moreB = static_cast<bool>(std::getline(b, y));
        if (!moreA && !moreB)
            return {};
        if (!moreA || !moreB || x != y)
            return "record line " + std::to_string(n) + "\n  recorded: " + (moreA ? x : "(none)") +
                   "\n  computed: " + (moreB ? y : "(none)");
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 3 ? argv[1] : "";
    if (mode != "record" && mode != "compare" && mode != "full") {
        std::cerr << "usage: golden_outputs record|compare|full FILE [EXAMPLES]\n";
        return 2;
    }
    std::vector<GoldenCase> cases = generatedGoldenCases();
    if (argc > 3)
        for (GoldenCase& c : exampleCases(argv[3]))
            cases.push_back(std::move(c));

    if (mode != "compare") {
        std::ofstream out(argv[2], std::ios::binary);
        for (const GoldenCase& c : cases)
            out << "CASE " << c.name << '\n' << goldenRecord(c, mode == "full");
        std::cout << "recorded " << cases.size() << " cases in " << argv[2] << '\n';
        return out ? 0 : 1;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[2] << '\n';
        return 1;
    }
    const auto records = readRecords(in);
    std::map<std::string, std::string> byName(records.begin(), records.end());
    int moved = 0;
    for (const GoldenCase& c : cases) {
        const auto found = byName.find(c.name);
        if (found == byName.end()) {
            std::cerr << c.name << ": not recorded\n";
            ++moved;
            continue;
        }
        const std::string diff = firstDifference(found->second, goldenRecord(c));
        if (!diff.empty()) {
            std::cerr << c.name << ": " << diff << '\n';
            ++moved;
        }
    }
    if (records.size() != cases.size()) {
        std::cerr << records.size() << " cases recorded, " << cases.size() << " computed\n";
        ++moved;
    }
    std::cout << cases.size() - static_cast<std::size_t>(std::min<int>(moved, static_cast<int>(cases.size())))
              << " of " << cases.size() << " cases bit for bit the same\n";
    return moved == 0 ? 0 : 1;
}
