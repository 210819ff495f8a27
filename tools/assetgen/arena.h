#pragma once

#include <string>

namespace assetgen
{

// Designs the arena, draws its tilesets and writes "arena.tmx" with the tileset pictures
// into the folder. With a preview path, also writes the whole arena at a reduced scale.
bool writeArena(const std::string& folder, const std::string& previewPath);

} // namespace assetgen
