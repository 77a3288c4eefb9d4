/*
 * Maps the engine's language value to a code through one switch, with English as the fallback.
 * RegionalBackendLeaderboardProvider puts the code into its region key, so changing a code here
 * sends the players of that language to a different board.
 */
#include "ui_template/leaderboards/Utilities.h"

namespace Lirra::Utils {

std::string Utilities::Get2LetterISOCodeFromSystemLanguage(Engine::SystemLanguage language) {
    using Engine::SystemLanguage;
    // There is no default label, so a value without a case leaves the switch and takes the last
    // return.
    switch (language) {
    case SystemLanguage::Afrikaans:
        return "AF";
    case SystemLanguage::Arabic:
        return "AR";
    case SystemLanguage::Basque:
        return "EU";
    case SystemLanguage::Belarusian:
        return "BY";
    case SystemLanguage::Bulgarian:
        return "BG";
    case SystemLanguage::Catalan:
        return "CA";
    case SystemLanguage::Chinese:
        return "ZH";
    // Codes such as "CS", "DA" and "EL" stand for the language, where the country codes would be
    // "CZ", "DK" and "GR".
    case SystemLanguage::Czech:
        return "CS";
    case SystemLanguage::Danish:
        return "DA";
    case SystemLanguage::Dutch:
        return "NL";
    case SystemLanguage::English:
        return "EN";
    case SystemLanguage::Estonian:
        return "ET";
    case SystemLanguage::Faroese:
        return "FO";
    case SystemLanguage::Finnish:
        return "FI";
    case SystemLanguage::French:
        return "FR";
    case SystemLanguage::German:
        return "DE";
    case SystemLanguage::Greek:
        return "EL";
    case SystemLanguage::Hebrew:
        return "IW";
    case SystemLanguage::Hungarian:
        return "HU";
    case SystemLanguage::Icelandic:
        return "IS";
    case SystemLanguage::Indonesian:
        return "IN";
    case SystemLanguage::Italian:
        return "IT";
    case SystemLanguage::Japanese:
        return "JA";
    case SystemLanguage::Korean:
        return "KO";
    case SystemLanguage::Latvian:
        return "LV";
    case SystemLanguage::Lithuanian:
        return "LT";
    case SystemLanguage::Norwegian:
        return "NO";
    case SystemLanguage::Polish:
        return "PL";
    case SystemLanguage::Portuguese:
        return "PT";
    case SystemLanguage::Romanian:
        return "RO";
    case SystemLanguage::Russian:
        return "RU";
    case SystemLanguage::SerboCroatian:
        return "SH";
    case SystemLanguage::Slovak:
        return "SK";
    case SystemLanguage::Slovenian:
        return "SL";
    case SystemLanguage::Spanish:
        return "ES";
    case SystemLanguage::Swedish:
        return "SV";
    case SystemLanguage::Thai:
        return "TH";
    case SystemLanguage::Turkish:
        return "TR";
    case SystemLanguage::Ukrainian:
        return "UK";
    case SystemLanguage::Vietnamese:
        return "VI";
    // Both scripts meet under "region-CN", while the plain Chinese value above leads to
    // "region-ZH".
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
        return "CN";
    // Devices with these values share the English board.
    case SystemLanguage::Hindi:
    case SystemLanguage::Unknown:
        return "EN";
    }
    // Gives the function a result on every path, also for a number cast to the enum that matches
    // no enumerator.
    return "EN";
}

}  // namespace Lirra::Utils
