/*
 * Imitates store sign-in together with the server-side checks that follow it. On the client side,
 * Activate comes first, then Authenticate, then RequestServerSideAccess, which issues a numbered
 * code that RedeemServerCode accepts once. A separate path signs a Game Center identity with
 * random text and later verifies it by looking it up among those signed. Both paths take the
 * player id from the settings and share one process-wide state, so issuing and checking must
 * happen in the same process with no Reset in between.
 */
#include "platform/sdk/storegames/StoreGamesPlatform.h"

#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Scheduler.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Sdk {
namespace {

struct PlatformState {
    StoreGamesSettings          settings;
    std::vector<StoreGamesCall> calls;
    std::set<std::string>       unredeemed;        // issued codes; looked up only
    std::set<std::string>       signedIdentities;  // every field of each signed identity, joined
    int64_t                     codesIssued = 0;
    bool                        activated = false;
    bool                        authenticated = false;
};

PlatformState& State() {
    static PlatformState state;
    return state;
}

// Copies the texts into the file line before moving them into the list. Only sign-in operations
// are logged; redeeming codes and signing or verifying identities leave no entry.
void Record(std::string operation, std::string detail) {
    PlatformState&    state = State();
    const std::string directory = Engine::Application::persistentDataPath();
    if (!directory.empty()) {
        const nlohmann::json line = {
            {"operation", operation}, {"detail", detail}, {"atMs", Engine::Scheduler::Main().NowMs()}};
        const std::filesystem::path path =
            std::filesystem::path(directory) / StoreGamesPlatform::RecordFileName;
        std::ofstream file(path, std::ios::app | std::ios::binary);
        file << line.dump() << '\n';
        file.flush();
        if (!file) {
            // The record is for inspection; the sign-in itself does not depend on it.
            Engine::Debug::LogWarning(
                fmt::format("StoreGamesPlatform: the record file '{}' could not be written.", path.string()));
        }
    }
    state.calls.push_back(StoreGamesCall{std::move(operation), std::move(detail)});
}

// The colon is barred because RedeemServerCode cuts a code at its first one: a player "a:b" would
// get the code "a:b:1" and be redeemed as "a".
void CheckPlayerId(const std::string& playerId) {
    if (playerId.empty() || playerId.find(':') != std::string::npos) {
        throw Engine::ArgumentException(
            "The store-games player id must be a non-empty text without ':'; it leads every server code.");
    }
}

}  // namespace

std::string_view ToString(SignInStatus status) {
    switch (status) {
    case SignInStatus::Success:
        return "Success";
    case SignInStatus::Canceled:
        return "Canceled";
    case SignInStatus::InternalError:
        return "InternalError";
    case SignInStatus::NetworkError:
        return "NetworkError";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

// Compares against ToString's own output, so the two cannot drift apart in spelling. The match is
// case-sensitive, and "Unknown" gives no status. A new enumerator has to be added to this list as
// well as to the switch.
std::optional<SignInStatus> ParseSignInStatus(std::string_view name) {
    for (const SignInStatus status : {SignInStatus::Success, SignInStatus::Canceled,
                                      SignInStatus::InternalError, SignInStatus::NetworkError}) {
        if (ToString(status) == name) {
            return status;
        }
    }
    return std::nullopt;
}

void StoreGamesPlatform::Activate() {
    State().activated = true;
    Record("Activate", "");
}

bool StoreGamesPlatform::IsActivated() {
    return State().activated;
}

void StoreGamesPlatform::Authenticate(std::function<void(SignInStatus)> callback) {
    if (!callback) {
        throw Engine::ArgumentNullException("StoreGamesPlatform::Authenticate needs a status callback.");
    }
    PlatformState&     state = State();
    // Without a prior Activate the configured result is ignored and the sign-in ends in
    // InternalError.
    const SignInStatus status = state.activated ? state.settings.SignInResult : SignInStatus::InternalError;
    // Set at once, before the callback runs, so IsAuthenticated already tells the outcome when
    // Authenticate returns. A failed attempt also ends an earlier sign-in.
    state.authenticated = status == SignInStatus::Success;
    Record("Authenticate", std::string(ToString(status)));
    // Posted so that the callback does not run inside this call. The status is captured by value,
    // and a later Configure does not alter what is reported.
    Engine::Scheduler::Main().Post([callback = std::move(callback), status] { callback(status); });
}

bool StoreGamesPlatform::IsAuthenticated() {
    return State().authenticated;
}

// The callback is called either way: with a fresh code when signed in, with an empty text
// otherwise. The refresh flag is logged and has no other effect.
void StoreGamesPlatform::RequestServerSideAccess(bool                             forceRefreshToken,
                                                 std::function<void(std::string)> callback) {
    if (!callback) {
        throw Engine::ArgumentNullException(
            "StoreGamesPlatform::RequestServerSideAccess needs a callback for the server code.");
    }
    PlatformState& state = State();
    Record("RequestServerSideAccess", forceRefreshToken ? "forceRefresh=True" : "forceRefresh=False");
    std::string code;
    if (state.activated && state.authenticated) {
        // Counted up before use, so the first code for player "p1" is "p1:1" and the next "p1:2".
        // The running number keeps codes distinct for one player.
        ++state.codesIssued;
        code = state.settings.PlayerId + ":" + std::to_string(state.codesIssued);
        state.unredeemed.insert(code);
    }
    Engine::Scheduler::Main().Post(
        [callback = std::move(callback), code = std::move(code)] { callback(code); });
}

std::optional<std::string> StoreGamesPlatform::RedeemServerCode(const std::string& code) {
    PlatformState& state = State();
    const auto     issued = state.unredeemed.find(code);
    if (issued == state.unredeemed.end()) {
        return std::nullopt;
    }
    // Erasing the code makes it good for one use; a second attempt finds nothing and returns no
    // value.
    state.unredeemed.erase(issued);
    // The player comes from the code itself, not the settings, so a code issued before a Configure
    // still names the player it was issued to.
    return code.substr(0, code.find(':'));
}

void StoreGamesPlatform::Configure(StoreGamesSettings settings) {
    // Checked before anything is changed, so a rejected id leaves the old settings and the sign-in
    // in place.
    CheckPlayerId(settings.PlayerId);
    PlatformState& state = State();
    state.settings = std::move(settings);
    // A result other than Success signs the player out at once. Changing back to Success does not
    // sign in again; that takes another Authenticate.
    if (state.settings.SignInResult != SignInStatus::Success) {
        state.authenticated = false;
    }
}

const StoreGamesSettings& StoreGamesPlatform::Settings() {
    return State().settings;
}

void StoreGamesPlatform::SetSignInResult(SignInStatus status) {
    // Changes a copy and hands it to Configure, so that the player id is kept and the sign-out
    // rule there applies here too.
    StoreGamesSettings settings = State().settings;
    settings.SignInResult = status;
    Configure(std::move(settings));
}

const std::vector<StoreGamesCall>& StoreGamesPlatform::Calls() {
    return State().calls;
}

void StoreGamesPlatform::ClearCalls() {
    State().calls.clear();
}

int64_t StoreGamesPlatform::CodesIssued() {
    return State().codesIssued;
}

namespace {

// Handed out as one field of a signed identity and compared as text on verification; nothing here
// fetches it.
constexpr const char* GameCenterPublicKeyUrl = "https://game-centre.example/public-key/1.cer";

// Gives two lowercase digits per byte, high half first: byte 0xa7 becomes "a7", and eight bytes
// make sixteen characters.
std::string RandomHex(size_t bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::random_device    device;
    std::string           text;
    for (size_t i = 0; i < bytes; ++i) {
        const unsigned byte = device() & 0xffu;
        text.push_back(Digits[byte >> 4]);
        text.push_back(Digits[byte & 0xfu]);
    }
    return text;
}

// Signing and verifying must both build their text here, since a lookup succeeds only on an exact
// match. Without a separator, "ab" followed by "c" would join to the same text as "a" followed by
// "bc".
std::string IdentityRecord(const std::string& bundleId, const GameCenterSignature& identity) {
    // A separator no field can hold keeps two different identities from joining to one text.
    return fmt::format("{}\x1f{}\x1f{}\x1f{}\x1f{}\x1f{}", bundleId, identity.PlayerId, identity.PublicKeyUrl,
                       identity.Salt, identity.Signature, identity.TimestampSeconds);
}

}  // namespace

// Needs neither activation nor a sign-in. The signature is random text, not computed from the
// other fields; what makes the identity verifiable is the joined record stored before returning.
GameCenterSignature StoreGamesPlatform::SignGameCenterIdentity(const std::string& bundleId,
                                                               int64_t            timestampSeconds) {
    GameCenterSignature identity;
    identity.PlayerId = State().settings.PlayerId;
    identity.PublicKeyUrl = GameCenterPublicKeyUrl;
    identity.Salt = RandomHex(8);
    identity.Signature = RandomHex(32);
    identity.TimestampSeconds = timestampSeconds;
    State().signedIdentities.insert(IdentityRecord(bundleId, identity));
    return identity;
}

bool StoreGamesPlatform::VerifyGameCenterIdentity(const std::string&         bundleId,
                                                  const GameCenterSignature& identity) {
    // Turned away before the lookup: an empty signature, and ids holding the separator, which
    // would shift the borders between fields in the joined text.
    if (identity.Signature.empty() || bundleId.find('\x1f') != std::string::npos ||
        identity.PlayerId.find('\x1f') != std::string::npos) {
        return false;
    }
    // A change in any field, the bundle id and timestamp included, gives a different text and
    // fails. The entry is not removed, so the same identity can be verified repeatedly, unlike a
    // server code.
    return State().signedIdentities.count(IdentityRecord(bundleId, identity)) > 0;
}

void StoreGamesPlatform::Reset() {
    // Also forgets unredeemed codes and signed identities, so those handed out earlier no longer
    // pass, and code numbering starts again at 1.
    State() = PlatformState{};
}

}  // namespace Sdk
