/*
 * Puts two layers between game code and an analytics service: game code makes the plain void
 * calls, which are not virtual, and each has a virtual counterpart ending in Async that takes the
 * same arguments and returns a task. A service changes what is sent by overriding the counterpart,
 * so call sites stay the same whichever service is behind them. Arguments are taken by value in
 * both layers, and purchases travel as one of the two structs. The name given at construction is
 * the only state held here; the user and the initialised flag are left to the derived class.
 */
#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IAnalyticsSystem.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>

namespace MetaKit {

// An analytics event's parameters in the order they are sent: texts, numbers, flags, nested
// maps. An empty value stands for a value the caller did not have.
using AnalyticsParameters = Engine::Dictionary<std::string, std::any>;

// A store purchase at one of its four steps (initiated, accepted, canceled, failed).
struct AnalyticsPurchase {
    std::string Id;
    std::string Product;
    std::string Sku;
    std::string Store;
    std::string TransactionId;
    // Needs its initialiser: a bool left without one would be indeterminate, while the strings
    // start out empty on their own.
    bool        TestPurchase = false;
    std::string Source;
};

// A completed in-app purchase with its receipt.
struct AnalyticsInAppPurchase {
    double                Amount = 0;
    std::string           Currency;
    std::string           Id;
    // Optional so that an unknown dollar value stays distinct from a real 0: in a purchase left at
    // its defaults Amount reads 0 and this holds nothing. Check it before reading, since value()
    // throws when it is empty.
    std::optional<double> UsdAmount;
    std::string           Product;
    std::string           Receipt;
    std::string           Sku;
    std::string           Store;
    std::string           TransactionId;
    std::string           Signature;
    std::string           Source;
};

// The kit's base of an analytics system: the standard events every analytics service knows,
// each as a fire-and-forget call over an asynchronous variant that a service overrides to send
// it (a variant left alone sends nothing), and the user properties the same way. The fire-and-
// forget calls start the variant and do not wait for it; its failure goes to the engine log.
// A derived system sets Name through the constructor and implements the rest of its roles.
class AbstractAnalyticsSystem : public IAnalyticsSystem, public IGlobalSystem {
public:
    // Returns a copy, so the text stays usable after the system is gone. AnalyticsGroup gets here
    // through a cast to IGlobalSystem when it has to name a system that threw.
    std::string Name() const override { return _name; }

    // The plain calls return void, so the caller learns neither when the work ended nor how. Code
    // that needs the outcome, or one event finished before the next, awaits the Async variant
    // instead.
    void AppClosed(AnalyticsParameters parameters);
    void AppLaunch(AnalyticsParameters parameters);
    // The three texts share one type, so the compiler accepts them in any order. Keep to id,
    // placement, network, as in the other ad calls.
    void BannerShown(std::string id, std::string placement, std::string network);
    void GameplayDuration(int32_t duration, int32_t sessionCount);
    void Install();
    void InterstitialShown(std::string id, std::string placement, std::string network, int32_t level);
    void InAppPurchase(AnalyticsInAppPurchase purchase);
    // attemptNum and moves are optional so that "not known" differs from zero: std::nullopt means
    // there is no number, while 0 is a number to report.
    void LevelAbandon(int32_t level, std::optional<int32_t> attemptNum, std::string variant,
                      std::optional<int32_t> moves, std::string levelSessionId);
    // Takes the arguments of LevelFail in the same order, with reward added between score and
    // variant.
    void LevelComplete(int32_t level, std::optional<int32_t> attemptNum, std::string type, bool isTutorial,
                       int32_t score, AnalyticsParameters reward, std::string variant,
                       std::optional<int32_t> moves, std::string levelSessionId);
    void LevelFail(int32_t level, std::optional<int32_t> attemptNum, std::string type, bool isTutorial,
                   int32_t score, std::string variant, std::optional<int32_t> moves,
                   std::string levelSessionId);
    void LevelRestart(int32_t level, std::optional<int32_t> attemptNum, std::string variant,
                      std::optional<int32_t> moves, std::string levelSessionId);
    void LevelStart(int32_t level, std::optional<int32_t> attemptNum, std::string type, bool isTutorial,
                    std::string variant, std::optional<int32_t> moves, std::string levelSessionId);
    void LogEvent(std::string eventName, AnalyticsParameters parameters);
    void PowerUpUsed(int32_t level, std::string name, bool isTutorial, std::string levelSessionId);
    void PurchaseAccepted(AnalyticsPurchase purchase);
    void PurchaseCanceled(AnalyticsPurchase purchase);
    void PurchaseFailed(AnalyticsPurchase purchase);
    void PurchaseInitiated(AnalyticsPurchase purchase);
    void RewardedVideoShown(std::string id, std::string placement, std::string network, int32_t level);
    // The screen now shown comes first and the one before it second: going from "Home" to "Shop"
    // is ScreenViewed("Shop", "Home").
    void ScreenViewed(std::string screenName, std::string screenBefore);
    void SdkInitialization(std::string name, std::string result, int32_t duration);
    void SetUserProperty(std::string name, std::string value);
    void SignUp(std::string method);
    void TutorialBegin(std::string id);
    void TutorialEnd(std::string id);
    void TutorialStepCompleted(std::string id, std::string stepId);

    // The variants take their arguments by value because a coroutine can outlive the call that
    // started it: its frame then owns the texts, where a reference could dangle after the first
    // suspension. An override has to repeat the parameter types exactly; marking it override lets
    // the compiler check that. A member coroutine keeps only a pointer to its object, so the
    // system must outlive the tasks still running on it.
    virtual Engine::Task<void> AppClosedAsync(AnalyticsParameters parameters);
    virtual Engine::Task<void> AppLaunchAsync(AnalyticsParameters parameters);
    virtual Engine::Task<void> BannerShownAsync(std::string id, std::string placement, std::string network);
    virtual Engine::Task<void> GameplayDurationAsync(int32_t duration, int32_t sessionCount);
    virtual Engine::Task<void> InstallAsync();
    virtual Engine::Task<void> InterstitialShownAsync(std::string id, std::string placement,
                                                      std::string network, int32_t level);
    virtual Engine::Task<void> InAppPurchaseAsync(AnalyticsInAppPurchase purchase);
    virtual Engine::Task<void> LevelAbandonAsync(int32_t level, std::optional<int32_t> attemptNum,
                                                 std::string variant, std::optional<int32_t> moves,
                                                 std::string levelSessionId);
    virtual Engine::Task<void> LevelCompleteAsync(int32_t level, std::optional<int32_t> attemptNum,
                                                  std::string type, bool isTutorial, int32_t score,
                                                  AnalyticsParameters reward, std::string variant,
                                                  std::optional<int32_t> moves, std::string levelSessionId);
    virtual Engine::Task<void> LevelFailAsync(int32_t level, std::optional<int32_t> attemptNum,
                                              std::string type, bool isTutorial, int32_t score,
                                              std::string variant, std::optional<int32_t> moves,
                                              std::string levelSessionId);
    virtual Engine::Task<void> LevelRestartAsync(int32_t level, std::optional<int32_t> attemptNum,
                                                 std::string variant, std::optional<int32_t> moves,
                                                 std::string levelSessionId);
    virtual Engine::Task<void> LevelStartAsync(int32_t level, std::optional<int32_t> attemptNum,
                                               std::string type, bool isTutorial, std::string variant,
                                               std::optional<int32_t> moves, std::string levelSessionId);
    // A std::any gives its value back only as the exact type that was stored. A literal put in
    // directly is held as const char*, not std::string, and 3 is held as int, so a cast to int64_t
    // fails; an override has to test for each type it supports.
    virtual Engine::Task<void> LogEventAsync(std::string eventName, AnalyticsParameters parameters);
    virtual Engine::Task<void> PowerUpUsedAsync(int32_t level, std::string name, bool isTutorial,
                                                std::string levelSessionId);
    // The struct has no field for the step, so an override of these four knows it only from which
    // method was called.
    virtual Engine::Task<void> PurchaseAcceptedAsync(AnalyticsPurchase purchase);
    virtual Engine::Task<void> PurchaseCanceledAsync(AnalyticsPurchase purchase);
    virtual Engine::Task<void> PurchaseFailedAsync(AnalyticsPurchase purchase);
    virtual Engine::Task<void> PurchaseInitiatedAsync(AnalyticsPurchase purchase);
    virtual Engine::Task<void> RewardedVideoShownAsync(std::string id, std::string placement,
                                                       std::string network, int32_t level);
    virtual Engine::Task<void> ScreenViewedAsync(std::string screenName, std::string screenBefore);
    virtual Engine::Task<void> SdkInitializationAsync(std::string name, std::string result, int32_t duration);
    // Passes one named text about the user, unlike SetUser, which hands over the user object
    // itself.
    virtual Engine::Task<void> SetUserPropertyAsync(std::string name, std::string value);
    virtual Engine::Task<void> SignUpAsync(std::string method);
    virtual Engine::Task<void> TutorialBeginAsync(std::string id);
    virtual Engine::Task<void> TutorialEndAsync(std::string id);
    virtual Engine::Task<void> TutorialStepCompletedAsync(std::string id, std::string stepId);

protected:
    // Protected because the class is only a base: SetUser, InitializeAsync and other pure methods
    // are still open here.
    explicit AbstractAnalyticsSystem(std::string name) : _name(std::move(name)) {}

    // Not const and open to derived classes; Name() returns whatever it holds at the time of the
    // call.
    std::string _name;
};

}  // namespace MetaKit
