#pragma once

#include <string>

/// One property of a placed object. The value stays text; whoever reads the
/// property converts it.
struct NLTmxMapObjectProperty
{
    NLTmxMapObjectProperty() = default;
    NLTmxMapObjectProperty(const NLTmxMapObjectProperty&) = delete;
    NLTmxMapObjectProperty& operator=(const NLTmxMapObjectProperty&) = delete;

    std::string name;
    std::string value;
};
