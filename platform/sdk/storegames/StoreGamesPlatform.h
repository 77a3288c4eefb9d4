#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

// How a store-games sign-in ended, as the service's status callback reports it.
enum class SignInStatus {
    Success,
    Canceled,       // the player closed the sign-in
    InternalError,  // the service failed
    NetworkError,   // the service could not be reached
};

// The status's name ("Success", "Canceled", ...).
std::string_view ToString(SignInStatus status);
// The status of that name (exact case), or none: for a command-line or data-directory setting.
std::optional<SignInStatus> ParseSignInStatus(std::string_view name);

// What the stand-in answers. The player id is who the service signs in; it must not be empty nor
// contain ':', since it is the part of every server code before the ':'.
struct StoreGamesSettings {
    SignInStatus SignInResult = SignInStatus::Success;
    std::string  PlayerId = "store-games-player";
};

// One thing the stand-in was asked, in the order asked. Detail is what the call carried or was
// answered ("Canceled", "forceRefresh=False"); never a server code.
struct StoreGamesCall {
    std::string Operation;  // "Activate", "Authenticate", "RequestServerSideAccess"
    std::string Detail;
};

// The identity-verification values of a game-centre sign-in (the other platform's service): its
// signature over the player, the bundle, the time and the salt, made with the key published at
// PublicKeyUrl.
struct GameCenterSignature {
    std::string PlayerId;
    std::string PublicKeyUrl;
    std::string Salt;
    std::string Signature;
    int64_t     TimestampSeconds = 0;
};

// The store-games service of the device, as a process-wide stand-in: it signs the player in or
// fails by its settings, and hands out one-time server codes "<player id>:<n>" that the game's
// backend exchanges for the player id. Answers arrive as the service's would: later, on the main
// loop (in the next scheduler pass), never inside the call.
//
// Everything it is asked is recorded in memory (Calls) and, when the engine has a data directory
// (Application::persistentDataPath), appended to "storegames.jsonl" there as one JSON object a
// line. Server codes are credentials: they are handed to the caller only, never recorded.
class StoreGamesPlatform {
public:
    static constexpr const char* RecordFileName = "storegames.jsonl";

    // Makes the service usable; Authenticate and RequestServerSideAccess before it fail.
    static void Activate();
    static bool IsActivated();

    // Signs in and calls back with the settings' result: Success signs the player in, anything
    // else leaves him signed out. Before Activate it answers InternalError.
    static void Authenticate(std::function<void(SignInStatus)> callback);
    static bool IsAuthenticated();

    // Calls back with a fresh server code while signed in, or with an empty text when not.
    // Every call yields a new code, whatever forceRefreshToken says.
    static void RequestServerSideAccess(bool forceRefreshToken, std::function<void(std::string)> callback);

    // The store-games player a code stands for, once: a code this service issued and nobody
    // redeemed yet. What the service's server does when the game's backend presents the code.
    static std::optional<std::string> RedeemServerCode(const std::string& code);

    // Signs the settings' player for the bundle at `timestampSeconds`, with a fresh salt and an
    // unguessable signature each time, as the game-centre service of the other platform does.
    static GameCenterSignature SignGameCenterIdentity(const std::string& bundleId, int64_t timestampSeconds);
    // True only for values this service signed, for that bundle, unchanged. What the game's
    // backend asks before it takes a game-centre identity.
    static bool VerifyGameCenterIdentity(const std::string& bundleId, const GameCenterSignature& identity);

    // Applies to the answers from now on; a signed-in player is signed out when the new result is
    // not Success. Throws ArgumentException for an unusable player id.
    static void                      Configure(StoreGamesSettings settings);
    static const StoreGamesSettings& Settings();
    static void                      SetSignInResult(SignInStatus status);

    static const std::vector<StoreGamesCall>& Calls();
    static void                               ClearCalls();
    // Codes handed out since the last reset.
    static int64_t CodesIssued();

    // Default settings, not activated, signed out, no calls and no codes.
    static void Reset();
};

}  // namespace Sdk
