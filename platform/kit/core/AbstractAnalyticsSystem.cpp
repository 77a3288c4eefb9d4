/*
 * Pairs a void reporting call for each analytics event with an Async method taking the same
 * arguments, and gives the Async methods default bodies that do nothing. The void call moves its
 * arguments into the Async method and drops the returned task, so its caller neither waits nor
 * receives a result. Where a derived class overrides an Async method, the void call reaches that
 * override, so the behaviour needs changing in one place. No state is kept here and no order
 * between events is enforced.
 */
#include "platform/kit/core/AbstractAnalyticsSystem.h"

#include <utility>

namespace MetaKit {

// Each call starts its variant and leaves it running; the variants send nothing here.

void AbstractAnalyticsSystem::AppClosed(AnalyticsParameters parameters) {
    AppClosedAsync(std::move(parameters)).Forget();
}

void AbstractAnalyticsSystem::AppLaunch(AnalyticsParameters parameters) {
    AppLaunchAsync(std::move(parameters)).Forget();
}

// All three arguments are strings, so the compiler would not notice a swap: the order id,
// placement, network has to agree here and in BannerShownAsync. They are moved on, so a body that
// finishes later need not refer to the caller's variables.
void AbstractAnalyticsSystem::BannerShown(std::string id, std::string placement, std::string network) {
    BannerShownAsync(std::move(id), std::move(placement), std::move(network)).Forget();
}

// Both values are integers of the same type, so duration has to stay ahead of sessionCount. The
// duration is passed on without converting its unit.
void AbstractAnalyticsSystem::GameplayDuration(int32_t duration, int32_t sessionCount) {
    GameplayDurationAsync(duration, sessionCount).Forget();
}

// Nothing here remembers an earlier call, so calling this twice starts InstallAsync twice.
void AbstractAnalyticsSystem::Install() {
    InstallAsync().Forget();
}

// Takes the same three strings as BannerShown, in the same order, with the level added last.
void AbstractAnalyticsSystem::InterstitialShown(std::string id, std::string placement, std::string network,
                                                int32_t level) {
    InterstitialShownAsync(std::move(id), std::move(placement), std::move(network), level).Forget();
}

// Takes an AnalyticsInAppPurchase, whereas the purchase-stage calls further down take an
// AnalyticsPurchase. Neither path triggers the other.
void AbstractAnalyticsSystem::InAppPurchase(AnalyticsInAppPurchase purchase) {
    InAppPurchaseAsync(std::move(purchase)).Forget();
}

// attemptNum and moves stay optional all the way through, so an unknown count reaches the variant
// as no value: moves given as std::nullopt stays distinct from moves given as 0.
void AbstractAnalyticsSystem::LevelAbandon(int32_t level, std::optional<int32_t> attemptNum,
                                           std::string variant, std::optional<int32_t> moves,
                                           std::string levelSessionId) {
    LevelAbandonAsync(level, attemptNum, std::move(variant), moves, std::move(levelSessionId)).Forget();
}

// isTutorial and score sit side by side, and bool and int32_t convert into each other implicitly,
// so a swap compiles. Passing 500 and then true, for example, would arrive as isTutorial true and
// score 1.
void AbstractAnalyticsSystem::LevelComplete(int32_t level, std::optional<int32_t> attemptNum,
                                            std::string type, bool isTutorial, int32_t score,
                                            AnalyticsParameters reward, std::string variant,
                                            std::optional<int32_t> moves, std::string levelSessionId) {
    LevelCompleteAsync(level, attemptNum, std::move(type), isTutorial, score, std::move(reward),
                       std::move(variant), moves, std::move(levelSessionId))
        .Forget();
}

// Takes what LevelComplete takes except the reward, so variant directly follows score. Keep that
// in mind when copying a call from one to the other.
void AbstractAnalyticsSystem::LevelFail(int32_t level, std::optional<int32_t> attemptNum, std::string type,
                                        bool isTutorial, int32_t score, std::string variant,
                                        std::optional<int32_t> moves, std::string levelSessionId) {
    LevelFailAsync(level, attemptNum, std::move(type), isTutorial, score, std::move(variant), moves,
                   std::move(levelSessionId))
        .Forget();
}

// Has the same parameter list as LevelAbandon, so forwarding to the wrong one of the two variants
// would still compile.
void AbstractAnalyticsSystem::LevelRestart(int32_t level, std::optional<int32_t> attemptNum,
                                           std::string variant, std::optional<int32_t> moves,
                                           std::string levelSessionId) {
    LevelRestartAsync(level, attemptNum, std::move(variant), moves, std::move(levelSessionId)).Forget();
}

// Matches LevelFail without the score, since none is passed at the start of a level.
void AbstractAnalyticsSystem::LevelStart(int32_t level, std::optional<int32_t> attemptNum, std::string type,
                                         bool isTutorial, std::string variant, std::optional<int32_t> moves,
                                         std::string levelSessionId) {
    LevelStartAsync(level, attemptNum, std::move(type), isTutorial, std::move(variant), moves,
                    std::move(levelSessionId))
        .Forget();
}

// The name and parameters go through as given; an empty name is neither rejected nor replaced at
// this point.
void AbstractAnalyticsSystem::LogEvent(std::string eventName, AnalyticsParameters parameters) {
    LogEventAsync(std::move(eventName), std::move(parameters)).Forget();
}

// Carries no attemptNum or moves, unlike the level calls; levelSessionId is what it has in common
// with them besides the level.
void AbstractAnalyticsSystem::PowerUpUsed(int32_t level, std::string name, bool isTutorial,
                                          std::string levelSessionId) {
    PowerUpUsedAsync(level, std::move(name), isTutorial, std::move(levelSessionId)).Forget();
}

// This and the next three calls take the same type, so the method chosen is what tells the stages
// apart, and the compiler cannot catch a forward to the wrong variant.
void AbstractAnalyticsSystem::PurchaseAccepted(AnalyticsPurchase purchase) {
    PurchaseAcceptedAsync(std::move(purchase)).Forget();
}

void AbstractAnalyticsSystem::PurchaseCanceled(AnalyticsPurchase purchase) {
    PurchaseCanceledAsync(std::move(purchase)).Forget();
}

void AbstractAnalyticsSystem::PurchaseFailed(AnalyticsPurchase purchase) {
    PurchaseFailedAsync(std::move(purchase)).Forget();
}

// Nothing here checks that an initiated purchase is later accepted, canceled or failed; reporting
// the stages in order is up to the caller.
void AbstractAnalyticsSystem::PurchaseInitiated(AnalyticsPurchase purchase) {
    PurchaseInitiatedAsync(std::move(purchase)).Forget();
}

// Shares its argument list and order with InterstitialShown; what differs is the variant it
// starts.
void AbstractAnalyticsSystem::RewardedVideoShown(std::string id, std::string placement, std::string network,
                                                 int32_t level) {
    RewardedVideoShownAsync(std::move(id), std::move(placement), std::move(network), level).Forget();
}

// The screen now shown comes first and the one before it second. Both are strings, so a swap would
// silently reverse the transition.
void AbstractAnalyticsSystem::ScreenViewed(std::string screenName, std::string screenBefore) {
    ScreenViewedAsync(std::move(screenName), std::move(screenBefore)).Forget();
}

// The result is plain text that is not checked against any set of values here.
void AbstractAnalyticsSystem::SdkInitialization(std::string name, std::string result, int32_t duration) {
    SdkInitializationAsync(std::move(name), std::move(result), duration).Forget();
}

// Two quick calls for the same name start two tasks, and nothing here waits for the first before
// starting the second.
void AbstractAnalyticsSystem::SetUserProperty(std::string name, std::string value) {
    SetUserPropertyAsync(std::move(name), std::move(value)).Forget();
}

void AbstractAnalyticsSystem::SignUp(std::string method) {
    SignUpAsync(std::move(method)).Forget();
}

// The id is not remembered, so the step and end calls have to be given it again.
void AbstractAnalyticsSystem::TutorialBegin(std::string id) {
    TutorialBeginAsync(std::move(id)).Forget();
}

void AbstractAnalyticsSystem::TutorialEnd(std::string id) {
    TutorialEndAsync(std::move(id)).Forget();
}

// The tutorial's id goes first and the step's second; both are strings, so the order is not
// checked by the compiler.
void AbstractAnalyticsSystem::TutorialStepCompleted(std::string id, std::string stepId) {
    TutorialStepCompletedAsync(std::move(id), std::move(stepId)).Forget();
}

// The default bodies start here. Parameter names are commented out because nothing reads them,
// which avoids unused-parameter warnings while still showing the order. The returned task is
// already complete, so awaiting a default does not wait for any work.
Engine::Task<void> AbstractAnalyticsSystem::AppClosedAsync(AnalyticsParameters /*parameters*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::AppLaunchAsync(AnalyticsParameters /*parameters*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::BannerShownAsync(std::string /*id*/, std::string /*placement*/,
                                                             std::string /*network*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::GameplayDurationAsync(int32_t /*duration*/,
                                                                  int32_t /*sessionCount*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::InstallAsync() {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::InterstitialShownAsync(std::string /*id*/,
                                                                   std::string /*placement*/,
                                                                   std::string /*network*/,
                                                                   int32_t /*level*/) {
    return Engine::Task<void>::CompletedTask();
}

// The purchase is taken by value and dropped on return; nothing here keeps it.
Engine::Task<void> AbstractAnalyticsSystem::InAppPurchaseAsync(AnalyticsInAppPurchase /*purchase*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::LevelAbandonAsync(int32_t /*level*/,
                                                              std::optional<int32_t> /*attemptNum*/,
                                                              std::string /*variant*/,
                                                              std::optional<int32_t> /*moves*/,
                                                              std::string /*levelSessionId*/) {
    return Engine::Task<void>::CompletedTask();
}

// The reward is discarded with the other arguments; this body neither grants nor records it.
Engine::Task<void> AbstractAnalyticsSystem::LevelCompleteAsync(
    int32_t /*level*/, std::optional<int32_t> /*attemptNum*/, std::string /*type*/, bool /*isTutorial*/,
    int32_t /*score*/, AnalyticsParameters /*reward*/, std::string /*variant*/,
    std::optional<int32_t> /*moves*/, std::string /*levelSessionId*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::LevelFailAsync(int32_t /*level*/,
                                                           std::optional<int32_t> /*attemptNum*/,
                                                           std::string /*type*/, bool /*isTutorial*/,
                                                           int32_t /*score*/, std::string /*variant*/,
                                                           std::optional<int32_t> /*moves*/,
                                                           std::string /*levelSessionId*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::LevelRestartAsync(int32_t /*level*/,
                                                              std::optional<int32_t> /*attemptNum*/,
                                                              std::string /*variant*/,
                                                              std::optional<int32_t> /*moves*/,
                                                              std::string /*levelSessionId*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void>
AbstractAnalyticsSystem::LevelStartAsync(int32_t /*level*/, std::optional<int32_t> /*attemptNum*/,
                                         std::string /*type*/, bool /*isTutorial*/, std::string /*variant*/,
                                         std::optional<int32_t> /*moves*/, std::string /*levelSessionId*/) {
    return Engine::Task<void>::CompletedTask();
}

// Any name is accepted, an empty one included, because the arguments are not looked at.
Engine::Task<void> AbstractAnalyticsSystem::LogEventAsync(std::string /*eventName*/,
                                                          AnalyticsParameters /*parameters*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::PowerUpUsedAsync(int32_t /*level*/, std::string /*name*/,
                                                             bool /*isTutorial*/,
                                                             std::string /*levelSessionId*/) {
    return Engine::Task<void>::CompletedTask();
}

// The purchase-stage defaults complete without reading the purchase, so a completed task from them
// does not mean that something was recorded.
Engine::Task<void> AbstractAnalyticsSystem::PurchaseAcceptedAsync(AnalyticsPurchase /*purchase*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::PurchaseCanceledAsync(AnalyticsPurchase /*purchase*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::PurchaseFailedAsync(AnalyticsPurchase /*purchase*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::PurchaseInitiatedAsync(AnalyticsPurchase /*purchase*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::RewardedVideoShownAsync(std::string /*id*/,
                                                                    std::string /*placement*/,
                                                                    std::string /*network*/,
                                                                    int32_t /*level*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::ScreenViewedAsync(std::string /*screenName*/,
                                                              std::string /*screenBefore*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::SdkInitializationAsync(std::string /*name*/,
                                                                   std::string /*result*/,
                                                                   int32_t /*duration*/) {
    return Engine::Task<void>::CompletedTask();
}

// The value is not stored, so there is nothing to read back after this default has run.
Engine::Task<void> AbstractAnalyticsSystem::SetUserPropertyAsync(std::string /*name*/,
                                                                 std::string /*value*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::SignUpAsync(std::string /*method*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::TutorialBeginAsync(std::string /*id*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> AbstractAnalyticsSystem::TutorialEndAsync(std::string /*id*/) {
    return Engine::Task<void>::CompletedTask();
}

// Completes even for an id that was not begun, as the defaults hold no tutorial state to compare
// it with.
Engine::Task<void> AbstractAnalyticsSystem::TutorialStepCompletedAsync(std::string /*id*/,
                                                                       std::string /*stepId*/) {
    return Engine::Task<void>::CompletedTask();
}

}  // namespace MetaKit
