/*
 * Offers fake global systems whose calls can be followed in one journal. FakeSystem covers the
 * life cycle: it logs each request by name and then completes, throws or waits, as its constructor
 * argument and public switches tell it. The other classes derive from it, several adding an
 * interface such as pausing or storage. Because systems can share a journal, the order of its
 * entries shows how calls to different systems interleave.
 */
#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/kit/core/IAnalyticsSystem.h"
#include "platform/kit/core/ICrashLogSystem.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/IPauseSystem.h"
#include "platform/kit/core/IStorageSystem.h"
#include "platform/kit/core/ISyncSystem.h"
#include "platform/kit/core/IUserSystem.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KitTests {

using Journal = std::shared_ptr<std::vector<std::string>>;

inline Journal NewJournal() {
    return std::make_shared<std::vector<std::string>>();
}

// A global system that writes what is asked of it into a shared journal. Its initialisation
// completes at once, throws, or waits until the test opens its gate.
class FakeSystem : public MetaKit::IGlobalSystem {
public:
    enum class Init { Completes, Throws, Waits };

    FakeSystem(std::string name, Journal journal, Init init = Init::Completes)
        : _name(std::move(name)), _journal(std::move(journal)), _init(init) {}

    std::string Name() const override { return _name; }
    bool        IsInitialized() const override { return _initialized; }

    // The init entry is logged before the outcome is decided and ready after it, so a system that
    // threw or still waits shows init alone. A waiting one goes on once the test completes the
    // gate.
    Engine::Task<void> InitializeAsync() override {
        _journal->push_back("init:" + _name);
        if (_init == Init::Throws) {
            throw Engine::InvalidOperationException(_name + " cannot start");
        }
        if (_init == Init::Waits) {
            co_await gate.Task();
        }
        _initialized = true;
        _journal->push_back("ready:" + _name);
    }

    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override {
        _journal->push_back("failed:" + _name);
        // A bare address, valid while the caller's logger lives; the exception_ptr by contrast
        // keeps its exception alive.
        hookLogger = &logger;
        hookError = error;
        if (rethrowFromHook) {
            std::rethrow_exception(error);
        }
        // Without this line the body would hold no coroutine keyword: it would be an ordinary
        // function that ends without returning a task and throws straight at its caller.
        co_return;
    }

    Engine::Task<void> ShutdownAsync() override {
        _journal->push_back("shutdown:" + _name);
        if (throwOnShutdown) {
            throw Engine::InvalidOperationException(_name + " cannot stop");
        }
        co_return;
    }

    Engine::TaskCompletionSource<> gate;  // opened by the test for Init::Waits
    MetaKit::ILogger*              hookLogger = nullptr;
    std::exception_ptr             hookError;
    bool                           rethrowFromHook = false;
    bool                           throwOnShutdown = false;

protected:
    // Lets derived fakes add entries of their own to the journal, in sequence with those of the
    // base.
    Journal& journal() { return _journal; }

private:
    std::string _name;
    Journal     _journal;
    Init        _init;
    bool        _initialized = false;
};

// Two levels of inheritance without new behaviour: a DerivedLookupSystem is also a
// BaseLookupSystem, so a lookup by the base type can match either.
class BaseLookupSystem : public FakeSystem {
public:
    using FakeSystem::FakeSystem;
};

class DerivedLookupSystem : public BaseLookupSystem {
public:
    using BaseLookupSystem::BaseLookupSystem;
};

class PauseSystem : public FakeSystem, public MetaKit::IPauseSystem {
public:
    using FakeSystem::FakeSystem;
    void OnApplicationPause(bool paused) override {
        // Logged before the throw, so a refused pause still shows in the journal.
        journal()->push_back(Name() + (paused ? ":paused" : ":resumed"));
        if (throwOnPause) {
            throw Engine::InvalidOperationException("pause refused");
        }
    }
    bool throwOnPause = false;
};

class SyncSystem : public FakeSystem, public MetaKit::ISyncSystem {
public:
    using FakeSystem::FakeSystem;
    void OnConnectivityChanged(bool isOnline) override {
        journal()->push_back(Name() + (isOnline ? ":online" : ":offline"));
    }
};

class UserSystem : public FakeSystem, public MetaKit::IUserSystem {
public:
    UserSystem(std::string name, Journal journal, std::string userId, Init init = Init::Completes)
        : FakeSystem(std::move(name), std::move(journal), init), _userId(std::move(userId)) {}
    // Answers from construction on, whether or not the system is initialised.
    std::string UserId() const override { return _userId; }

private:
    std::string _userId;
};

// Analytics and crash log at once, as the cloud analytics system is.
class ReportingSystem : public FakeSystem, public MetaKit::IAnalyticsSystem, public MetaKit::ICrashLogSystem {
public:
    using FakeSystem::FakeSystem;
    // Copies the id at the time of the call and keeps no hold on the user, whose pointer must not
    // be null.
    void SetUser(const std::shared_ptr<MetaKit::IUserSystem>& user) override {
        analyticsUser = user->UserId();
    }
    void SetCrashLogUser(const std::shared_ptr<MetaKit::IUserSystem>& user) override {
        crashLogUser = user->UserId();
    }
    void SendException(std::exception_ptr) override { ++exceptionsSent; }
    void SendLog(std::string_view message) override { logLines.emplace_back(message); }

    std::string              analyticsUser;
    std::string              crashLogUser;
    int                      exceptionsSent = 0;
    std::vector<std::string> logLines;
};

class StorageSystem : public FakeSystem, public MetaKit::IStorageSystem {
public:
    using FakeSystem::FakeSystem;
    // Loading finds nothing even after a save, as SaveAsync discards its arguments. Neither call
    // is written to the journal.
    Engine::Task<std::optional<std::string>> LoadAsync(std::string) override { co_return std::nullopt; }
    Engine::Task<void>                       SaveAsync(std::string, std::string) override { co_return; }
};

}  // namespace KitTests
