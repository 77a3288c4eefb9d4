#pragma once

#include "platform/engine/Application.h"

#include <string>

namespace Lirra::Utils {

class Utilities {
public:
    // The device language as an upper-case two-letter code, as the backend's regions name it.
    // Mostly ISO 639-1, but Belarusian is "BY", Hebrew "IW" and Indonesian "IN" (the older codes),
    // both Chinese scripts are "CN" while plain Chinese is "ZH", and Hindi, an undetermined
    // language and anything else are "EN".
    static std::string Get2LetterISOCodeFromSystemLanguage(Engine::SystemLanguage language);
};

}  // namespace Lirra::Utils
