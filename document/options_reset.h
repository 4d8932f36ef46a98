// Reset of the program options: the files this program keeps in the per-user data
// folder are deleted and the settings start again from their built-in defaults.
//
// Only files this program writes there are touched: the last document "Last.tm1" and
// the settings file "Tamsel.xml". Documents of the user, other programs' files and the
// copy of a damaged settings file stay.
#pragma once

#include "text_marker.h"

#include <filesystem>
#include <string>
#include <vector>

class TAppInfoXML;

namespace OptionsReset {

inline constexpr const char* kFailedText = N_("Program Options failed to reset!");
inline constexpr const char* kLastDocumentName = "Last.tm1";

// The files the reset deletes (besides the settings file), by name.
const std::vector<std::string>& ownFiles();

// Deletes the own files of `store`'s data folder (missing ones are skipped), then the
// settings file, and restarts `store` from its defaults. Returns false, with the
// settings store and its file untouched, when the settings file could not be deleted.
bool resetProgramOptions(TAppInfoXML& store);

} // namespace OptionsReset
