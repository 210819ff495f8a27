#pragma once

#include "nltmxmapobjectproperty.h"

#include <string>
#include <vector>

/// One placed object of an object group. Owns its properties.
struct NLTmxMapObject
{
    NLTmxMapObject() = default;
    ~NLTmxMapObject();
    NLTmxMapObject(const NLTmxMapObject&) = delete;
    NLTmxMapObject& operator=(const NLTmxMapObject&) = delete;

    std::string name;                                ///< empty when the file gives none
    std::string type;                                ///< empty when the file gives none
    int gid = 0;                                     ///< 0 when the file gives none
    int x = 0;                                       ///< in pixels
    int y = 0;                                       ///< in pixels
    int width = 0;                                   ///< in pixels; 0 when the file gives none
    int height = 0;                                  ///< in pixels; 0 when the file gives none
    std::vector<NLTmxMapObjectProperty*> properties; ///< document order
};
