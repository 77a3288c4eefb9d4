#pragma once

#include "foundation/startup/Environment.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace QuorVella {

// The environment a build talks to. A configuration may carry any number; every number other
// than QA and Prod selects the development settings.
enum class DevelopmentEnvironment : int32_t { QA = 0, Prod = 1, Dev = 2 };

// The build's configuration: the active environment, the settings of each environment, the
// client version and the build number. Read once at start-up from the "ResourcesData" asset.
struct ConfigurationData {
    DevelopmentEnvironment ActiveEnvironment = DevelopmentEnvironment::QA;
    Environment            _dev;
    Environment            _qa;
    Environment            _production;
    std::string            ClientVersion;
    int32_t                BuildNumber = 0;
    std::string            PrivacyPolicyUrl;
    std::string            TermsOfServiceUrl;

    // Reads the configuration text. Members are named as the fields are; a member the text leaves
    // out keeps the default of a new record, and members the record does not know are ignored.
    // Throws Engine::FormatException, naming the member, for text that is not a JSON object or a
    // member whose value does not fit its field.
    static ConfigurationData Parse(std::string_view text);

    // The settings of the active environment (see EnvironmentFor).
    const Environment& GetActiveEnvironment() const { return EnvironmentFor(ActiveEnvironment); }
    const std::string& GetAndroidApplicationIdentifier(DevelopmentEnvironment environment) const {
        return EnvironmentFor(environment).AndroidApplicationIdentifier;
    }
    const std::string& GetiOSApplicationIdentifier(DevelopmentEnvironment environment) const {
        return EnvironmentFor(environment).IosApplicationIdentifier;
    }

    // _qa for QA, _production for Prod, _dev for Dev and for every other number.
    const Environment& EnvironmentFor(DevelopmentEnvironment environment) const;
};

}  // namespace QuorVella
