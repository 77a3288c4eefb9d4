/*
 * Converts key codes to and from their text names. Both directions scan the same constant table
 * from the top and stop at the first match, so a name that parses to a key is also the name that
 * key is given back. Neither lookup changes any state, and a miss is reported through the return
 * value, without logging.
 */
#include "platform/engine/input/KeyCode.h"

#include <utility>

namespace Engine {

namespace {
// A key without a row here can be neither parsed nor named, so a new KeyCode enumerator needs one
// to take part in either lookup. Names and values should each stay unique, since a later duplicate
// would never be reached. The table is constexpr and therefore ready before any dynamic
// initialisation, so static objects elsewhere may use the lookups while they are being
// constructed.
constexpr std::pair<std::string_view, KeyCode> kNames[] = {
    {"None", KeyCode::None},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Clear", KeyCode::Clear},
    {"Return", KeyCode::Return},
    {"Pause", KeyCode::Pause},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Quote", KeyCode::Quote},
    {"Comma", KeyCode::Comma},
    {"Minus", KeyCode::Minus},
    {"Period", KeyCode::Period},
    {"Slash", KeyCode::Slash},
    {"Alpha0", KeyCode::Alpha0},
    {"Alpha1", KeyCode::Alpha1},
    {"Alpha2", KeyCode::Alpha2},
    {"Alpha3", KeyCode::Alpha3},
    {"Alpha4", KeyCode::Alpha4},
    {"Alpha5", KeyCode::Alpha5},
    {"Alpha6", KeyCode::Alpha6},
    {"Alpha7", KeyCode::Alpha7},
    {"Alpha8", KeyCode::Alpha8},
    {"Alpha9", KeyCode::Alpha9},
    {"Semicolon", KeyCode::Semicolon},
    {"Equals", KeyCode::Equals},
    {"LeftBracket", KeyCode::LeftBracket},
    {"Backslash", KeyCode::Backslash},
    {"RightBracket", KeyCode::RightBracket},
    {"BackQuote", KeyCode::BackQuote},
    {"A", KeyCode::A},
    {"B", KeyCode::B},
    {"C", KeyCode::C},
    {"D", KeyCode::D},
    {"E", KeyCode::E},
    {"F", KeyCode::F},
    {"G", KeyCode::G},
    {"H", KeyCode::H},
    {"I", KeyCode::I},
    {"J", KeyCode::J},
    {"K", KeyCode::K},
    {"L", KeyCode::L},
    {"M", KeyCode::M},
    {"N", KeyCode::N},
    {"O", KeyCode::O},
    {"P", KeyCode::P},
    {"Q", KeyCode::Q},
    {"R", KeyCode::R},
    {"S", KeyCode::S},
    {"T", KeyCode::T},
    {"U", KeyCode::U},
    {"V", KeyCode::V},
    {"W", KeyCode::W},
    {"X", KeyCode::X},
    {"Y", KeyCode::Y},
    {"Z", KeyCode::Z},
    {"Delete", KeyCode::Delete},
    {"Keypad0", KeyCode::Keypad0},
    {"Keypad1", KeyCode::Keypad1},
    {"Keypad2", KeyCode::Keypad2},
    {"Keypad3", KeyCode::Keypad3},
    {"Keypad4", KeyCode::Keypad4},
    {"Keypad5", KeyCode::Keypad5},
    {"Keypad6", KeyCode::Keypad6},
    {"Keypad7", KeyCode::Keypad7},
    {"Keypad8", KeyCode::Keypad8},
    {"Keypad9", KeyCode::Keypad9},
    {"KeypadPeriod", KeyCode::KeypadPeriod},
    {"KeypadDivide", KeyCode::KeypadDivide},
    {"KeypadMultiply", KeyCode::KeypadMultiply},
    {"KeypadMinus", KeyCode::KeypadMinus},
    {"KeypadPlus", KeyCode::KeypadPlus},
    {"KeypadEnter", KeyCode::KeypadEnter},
    {"KeypadEquals", KeyCode::KeypadEquals},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"Insert", KeyCode::Insert},
    {"Home", KeyCode::Home},
    {"End", KeyCode::End},
    {"PageUp", KeyCode::PageUp},
    {"PageDown", KeyCode::PageDown},
    {"F1", KeyCode::F1},
    {"F2", KeyCode::F2},
    {"F3", KeyCode::F3},
    {"F4", KeyCode::F4},
    {"F5", KeyCode::F5},
    {"F6", KeyCode::F6},
    {"F7", KeyCode::F7},
    {"F8", KeyCode::F8},
    {"F9", KeyCode::F9},
    {"F10", KeyCode::F10},
    {"F11", KeyCode::F11},
    {"F12", KeyCode::F12},
    {"RightShift", KeyCode::RightShift},
    {"LeftShift", KeyCode::LeftShift},
    {"RightControl", KeyCode::RightControl},
    {"LeftControl", KeyCode::LeftControl},
    {"RightAlt", KeyCode::RightAlt},
    {"LeftAlt", KeyCode::LeftAlt},
    {"Mouse0", KeyCode::Mouse0},
    {"Mouse1", KeyCode::Mouse1},
    {"Mouse2", KeyCode::Mouse2},
    {"Mouse3", KeyCode::Mouse3},
    {"Mouse4", KeyCode::Mouse4},
    {"Mouse5", KeyCode::Mouse5},
    {"Mouse6", KeyCode::Mouse6},
};
}  // namespace

// The match is exact and case-sensitive: "Escape" parses, "escape" does not, and a digit needs its
// prefix, as in "Alpha1" or "Keypad1". The text "None" succeeds with KeyCode::None, so callers
// must tell that apart from the nullopt of an unknown or empty name.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    for (const auto& [keyName, key] : kNames) {
        if (keyName == name) {
            return key;
        }
    }
    return std::nullopt;
}

// The returned view points at a string literal, so it stays valid for the whole run and needs no
// copy. A key that has no row gives an empty view, whose data pointer is null.
std::string_view KeyCodeName(KeyCode key) {
    for (const auto& [keyName, value] : kNames) {
        if (value == key) {
            return keyName;
        }
    }
    return {};
}

}  // namespace Engine
