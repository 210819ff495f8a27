#pragma once

#include <string>

/// One tile layer. Owns its cell array.
struct NLTmxMapLayer
{
    NLTmxMapLayer() = default;
    ~NLTmxMapLayer();
    NLTmxMapLayer(const NLTmxMapLayer&) = delete;
    NLTmxMapLayer& operator=(const NLTmxMapLayer&) = delete;

    std::string name;
    int width = 0;  ///< in tiles; the layer's own size, not the map's
    int height = 0; ///< in tiles
    /// width * height global tile ids in row-major order: cell (c, r) is data[r * width + c];
    /// 0 is an empty cell. Array new, array delete; null until read.
    int* data = nullptr;
};
