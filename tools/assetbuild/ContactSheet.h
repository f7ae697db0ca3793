#pragma once
// A labelled contact sheet of one group's images: every skin of every image row, on a checker
// board that shows its transparency, labelled "name:n W×H", so the art can be reviewed at a
// glance. Made fresh from the recipes (into a scratch folder) and written as a PNG; never shipped.

#include <filesystem>
#include <string>

// Runs the list's image recipes at the scale and writes the sheet; false with a message on error.
bool writeContactSheet(const std::filesystem::path& listFile, const std::filesystem::path& assetRoot, int scale,
                       const std::filesystem::path& output, std::string& error);
