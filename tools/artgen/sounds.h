// Makes every sound of the manifest as an MP3 under root (voices, effects,
// music); a sound whose recipe is unchanged and whose file exists is kept.
#pragma once

#include <string>

#include "manifest.h"

namespace art {

bool makeSounds(const Manifest& m, const std::string& root, int jobs, std::string& error, int& made, int& kept);

}  // namespace art
