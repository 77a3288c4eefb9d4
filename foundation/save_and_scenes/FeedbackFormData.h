#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"

#include <string>

namespace QuorVella {

// The record of "FeedbackForm": where the settings popup's feedback button leads.
struct FeedbackFormData {
    std::string url;  // "url": the address of the feedback form

    void Reflect(RCDataReader& json) { json("url", url); }
};

}  // namespace QuorVella
