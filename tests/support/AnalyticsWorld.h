#pragma once

#include "platform/backend/Endpoints.h"
#include "platform/backend/services/liveops/LiveOpsService.h"
#include "platform/backend/services/liveops/LocalServiceTransport.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsClient.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "services/AttributionSystem.h"
#include "services/CloudAnalyticsSystem.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "tests/support/ContainerCoordinator.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace TestSupport {

// One thing an analytics service took, as its record file in the device's data folder shows it.
struct SentAnalytics {
    std::string service;  // "live_ops", "cloud" or "attribution"
    // The event's name; for the attribution service the call ("TrackEvent", "TrackAdRevenue").
    std::string name;
    // The event's properties in the order sent, each as the text the service took.
    std::vector<std::pair<std::string, std::string>> properties;
    std::optional<std::string>                       value;  // a live-ops event's value
    std::string detail;  // an attribution call's record: its event token first

    // The attribution event's token: the record's first word.
    std::string Token() const { return detail.substr(0, detail.find(' ')); }
};

// The events named `name` the cloud analytics stand-in was given in this process, each as its
// parameters with their texts, in order: what a game booted in the test sent (the catalogue hands
// every value over as text).
inline std::vector<std::vector<std::pair<std::string, std::string>>> CloudEventsNamed(std::string_view name) {
    std::vector<std::vector<std::pair<std::string, std::string>>> found;
    for (const Sdk::AnalyticsEvent& event : Sdk::CloudAnalyticsPlatform::Events()) {
        if (event.Name != name) {
            continue;
        }
        std::vector<std::pair<std::string, std::string>> parameters;
        for (const Sdk::AnalyticsParameter& parameter : event.Parameters) {
            const std::string* const text = std::get_if<std::string>(&parameter.Value);
            parameters.emplace_back(parameter.Name, text != nullptr ? *text : std::string("<number>"));
        }
        found.push_back(std::move(parameters));
    }
    return found;
}

// What the game's analytics sends reaches, in a test: the live-ops service in this process at its
// own address (the kit's live-ops system signs in to it as the start-up's does) and the device's
// data folder, where the live-ops service and the outside services' stand-ins keep their records;
// the cloud analytics and attribution systems over those stand-ins, and the catalogue over the
// three. Build it, add `liveOps` and `catalogue` to the systems container (in
// that order) or initialise `liveOps` yourself; read what arrived with Sent.
class AnalyticsWorld {
public:
    static constexpr const char* Host = "liveops.analytics.test";
    static constexpr int32_t     Port = 443;
    static constexpr const char* UserId = "analytics-user";

    explicit AnalyticsWorld(std::shared_ptr<MetaKit::ILogger> logger) : _folder("analytics-world") {
        Engine::Application::OpenPersistentDataFolder(_folder.Path().string());
        Backend::LiveOpsOptions options;
        options.EventsPath = Backend::LiveOpsService::EventsFileIn(_folder.Path().string());
        service = std::make_shared<Backend::LiveOpsService>(options);
        const std::weak_ptr<Backend::LiveOpsService> weak = service;
        transport = std::make_shared<Backend::LocalServiceTransport>(
            [weak](const Backend::TransportRequest& request) { return weak.lock()->Handle(request); });
        Backend::Endpoints::Register(Backend::Endpoints::Address("https", Host, Port), transport);
        auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient> client) -> Engine::Task<MetaKit::LiveOpsSession> {
                Engine::Task<MetaKit::LiveOpsSession> signIn = client->AuthenticateAsync(UserId, {}, {});
                MetaKit::LiveOpsSession               session = co_await signIn;
                co_return session;
            });
        liveOps =
            std::make_shared<MetaKit::LiveOpsSystem>(logger, "https", Host, Port, "", authorizer, false);
        // The cloud analytics and attribution systems need no initialisation to take events.
        cloud = std::make_shared<QuorVella::CloudAnalyticsSystem>(
            logger, 43200, QuorVella::CloudAnalyticsSystem::DefaultRemoteConfigFilename);
        attribution = std::make_shared<QuorVella::AttributionSystem>(
            nullptr, logger, "analyticstestapp", Sdk::AttributionEnvironment::Sandbox,
            Sdk::AttributionLogLevel::Info, false, false, true);
        catalogue = std::make_shared<CustomGameAnalyticsSystem>(liveOps, cloud, attribution, logger);
    }

    ~AnalyticsWorld() { Backend::Endpoints::Unregister(Backend::Endpoints::Address("https", Host, Port)); }
    AnalyticsWorld(const AnalyticsWorld&) = delete;
    AnalyticsWorld& operator=(const AnalyticsWorld&) = delete;

    const std::filesystem::path& Folder() const { return _folder.Path(); }

    // For a test without a coordinator of its own: puts the live-ops system, the catalogue and
    // `others` into a systems container behind a kit coordinator, as the start-up does, so the
    // game's code finds the catalogue through the kit's lookup; steps until the container is
    // initialised. False when it is not within two seconds.
    bool StartCoordinator(std::shared_ptr<MetaKit::ILogger>                    logger,
                          std::vector<std::shared_ptr<MetaKit::IGlobalSystem>> others = {}) {
        auto container = std::make_shared<MetaKit::SystemsContainer>("analytics-tests", nullptr, logger);
        container->Add(liveOps);
        container->Add(catalogue);
        for (std::shared_ptr<MetaKit::IGlobalSystem>& system : others) {
            container->Add(std::move(system));
        }
        ContainerCoordinator::NextContainer = container;
        Engine::GameObject::Create("Coordinator")->AddComponent<ContainerCoordinator>();
        for (int frame = 0; frame < 120 && !container->IsInitialized(); ++frame) {
            Engine::Runtime::Step(1.0f / 60.0f);
        }
        ContainerCoordinator::NextContainer.reset();
        return container->IsInitialized();
    }

    // Steps frames until no live-ops call is on its way (at most `frames`).
    void StepUntilArrived(int frames = 30) const {
        for (int frame = 0; frame < frames && transport->InFlightCount() > 0; ++frame) {
            Engine::Runtime::Step(1.0f / 60.0f);
        }
    }

    // Everything the three services took, read from their record files: the live-ops service's
    // events, then the cloud analytics service's events, then the attribution service's calls, each
    // in the order taken. A service that took nothing has no file.
    std::vector<SentAnalytics> Sent() const {
        std::vector<SentAnalytics> sent;
        for (const nlohmann::ordered_json& line :
             Lines(Backend::LiveOpsService::EventsFileIn(_folder.Path().string()))) {
            SentAnalytics entry{"live_ops", line.at("name").get<std::string>(), {}, std::nullopt, {}};
            for (const auto& [key, text] : line.at("metadata").items()) {
                entry.properties.emplace_back(key, text.get<std::string>());
            }
            if (line.contains("value") && line.at("value").is_string()) {
                entry.value = line.at("value").get<std::string>();
            }
            sent.push_back(std::move(entry));
        }
        for (const nlohmann::ordered_json& line : Lines((_folder.Path() / "cloudanalytics.jsonl").string())) {
            if (line.value("operation", "") != "LogEvent") {
                continue;
            }
            SentAnalytics entry{"cloud", line.at("name").get<std::string>(), {}, std::nullopt, {}};
            if (line.contains("parameters")) {
                for (const auto& [key, text] : line.at("parameters").items()) {
                    entry.properties.emplace_back(key,
                                                  text.is_string() ? text.get<std::string>() : text.dump());
                }
            }
            sent.push_back(std::move(entry));
        }
        for (const nlohmann::ordered_json& line : Lines((_folder.Path() / "attribution.jsonl").string())) {
            const std::string operation = line.value("operation", "");
            if (operation != "TrackEvent" && operation != "TrackAdRevenue") {
                continue;
            }
            sent.push_back(
                SentAnalytics{"attribution", operation, {}, std::nullopt, line.value("detail", "")});
        }
        return sent;
    }

    // What one service took, in order.
    std::vector<SentAnalytics> Sent(std::string_view serviceName) const {
        std::vector<SentAnalytics> all = Sent();
        std::vector<SentAnalytics> chosen;
        for (SentAnalytics& entry : all) {
            if (entry.service == serviceName) {
                chosen.push_back(std::move(entry));
            }
        }
        return chosen;
    }

    // The live-ops events named `name`, in order.
    std::vector<SentAnalytics> LiveOps(std::string_view name) const {
        std::vector<SentAnalytics> chosen;
        for (SentAnalytics& entry : Sent("live_ops")) {
            if (entry.name == name) {
                chosen.push_back(std::move(entry));
            }
        }
        return chosen;
    }

    std::shared_ptr<Backend::LiveOpsService>         service;
    std::shared_ptr<Backend::LocalServiceTransport>  transport;
    std::shared_ptr<MetaKit::LiveOpsSystem>          liveOps;
    std::shared_ptr<QuorVella::CloudAnalyticsSystem> cloud;
    std::shared_ptr<QuorVella::AttributionSystem>    attribution;
    std::shared_ptr<CustomGameAnalyticsSystem>       catalogue;

private:
    static std::vector<nlohmann::ordered_json> Lines(const std::string& path) {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream                       file(path);
        for (std::string line; std::getline(file, line);) {
            if (!line.empty()) {
                lines.push_back(nlohmann::ordered_json::parse(line));
            }
        }
        return lines;
    }

    TempFolder _folder;
};

}  // namespace TestSupport
