#pragma once
#include <filesystem>
#include <string>

// Where the window tests keep what they leave behind (screenshots, saved-values files):
// build/window-screenshots, so CI keeps them as artefacts.
class WindowTestFiles {
public:
    // The folder, made if missing.
    static std::filesystem::path Dir();
    // A fresh saved-values file in that folder: none of a previous run may leak into this one.
    static std::string FreshPrefs(const std::string& name);
};
