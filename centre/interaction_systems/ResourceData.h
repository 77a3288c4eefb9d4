#pragma once

#include <cstdint>
#include <string>

// A cost or an output in a device configuration: "gem" means gems; any other cost id the current
// map's cash; an output id is a token id.
struct ResourceData {
    std::string type;  // not read
    std::string id;
    int32_t     value = 0;
};
