// The per-user data folder: where the settings file, the last document and the
// user's documents live.
//
// $TAMSEL_DATA_DIR wins when set (tests point it at a fresh temporary folder);
// otherwise $XDG_DATA_HOME (default ~/.local/share) + "/Mirrowan Software/Tamsel!/".
// The folder and its "Data/" subfolder are created on demand, with every missing
// parent. Paths handed out end with a separator, as callers append file names.
#pragma once

#include <filesystem>
#include <string>

// The folder the environment asks for, without touching the disk.
std::filesystem::path dataFolderLocation();

// The data folder, created with its "Data/" subfolder when missing. When it cannot be
// created the folder of the running program stands in for it (the settings then lie
// beside the program); `usable` tells the caller which case it got.
std::filesystem::path dataFolder(bool* usable = nullptr);

// The "Data/" subfolder of `folder` when it exists, else `folder` itself: the default
// start folder of the document dialogs.
std::filesystem::path defaultDocumentFolder(const std::filesystem::path& folder);

// The folder holding the running program (from /proc/self/exe), ending with a separator.
std::filesystem::path programFolder();

// A folder path as text, always ending with "/".
std::string folderText(const std::filesystem::path& folder);
