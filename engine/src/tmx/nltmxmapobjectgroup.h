#pragma once

#include "nltmxmapobject.h"

#include <string>
#include <vector>

/// One object group. Owns its objects.
struct NLTmxMapObjectGroup
{
    NLTmxMapObjectGroup() = default;
    ~NLTmxMapObjectGroup();
    NLTmxMapObjectGroup(const NLTmxMapObjectGroup&) = delete;
    NLTmxMapObjectGroup& operator=(const NLTmxMapObjectGroup&) = delete;

    std::string name;
    bool visible = false;                 ///< the reader sets it; true when the file says nothing
    std::vector<NLTmxMapObject*> objects; ///< document order
};
