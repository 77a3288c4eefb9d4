/*
 * Keeps a small list inside the player's save document as one JSON string. Add and Remove read the
 * whole list, change the copy in memory and write it back, so nothing is cached here between
 * calls. Reading is tolerant: unreadable text gives an empty list and malformed items are skipped,
 * which means the next write stores just the entries that could be read.
 */
#include "rewards/skins/PendingSkinGrants.h"

#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/MetaKitCoordinator.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

namespace SkinSystem {
namespace {

void Write(QuorVella::SavedData& document, const std::vector<PendingSkinGrants::Entry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const PendingSkinGrants::Entry& entry : entries) {
        list.push_back({{"skin", entry.skinId}, {"expires", entry.expiresAt}});
    }
    document.SetData(PendingSkinGrants::Key, QuorVella::SaveValue(list.dump()));
}

}  // namespace

std::vector<PendingSkinGrants::Entry> PendingSkinGrants::List(const QuorVella::SavedData& document) {
    std::optional<QuorVella::SaveValue> value;
    if (!document.GetData(Key, value) || !value.has_value()) {
        return {};
    }
    const std::string* const text = std::get_if<std::string>(&*value);
    // Exceptions are off for the parse: broken text gives a discarded value and a non-string save
    // value gives a null one. Neither is an array, so both end in the warning below.
    const nlohmann::json     list =
        text != nullptr ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::vector<Entry> entries;
    if (!list.is_array()) {
        Engine::Debug::LogWarning(std::string("The player's \"") + Key +
                                  "\" is not a list of won skins; it is read as empty.");
        return entries;
    }
    for (const nlohmann::json& item : list) {
        if (!item.is_object() || !item.contains("skin") || !item["skin"].is_string()) {
            continue;
        }
        Entry entry;
        entry.skinId = item["skin"].get<std::string>();
        // A missing or non-integer expiry leaves the default 0, and a negative one is raised to 0,
        // so each of these reads as held for good.
        if (const auto expires = item.find("expires");
            expires != item.end() && expires->is_number_integer()) {
            entry.expiresAt = std::max<int64_t>(0, expires->get<int64_t>());
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void PendingSkinGrants::Add(QuorVella::SavedData& document, const std::string& skinId, int64_t expiresAt) {
    std::vector<Entry> entries = List(document);
    const auto         found = std::find_if(entries.begin(), entries.end(),
                                            [&skinId](const Entry& entry) { return entry.skinId == skinId; });
    if (found == entries.end()) {
        entries.push_back(Entry{skinId, std::max<int64_t>(0, expiresAt)});
    } else if (found->expiresAt != 0) {
        // With 500 stored, adding 300 keeps 500, adding 900 gives 900, and adding 0 or -1 gives 0.
        // An entry already at 0 never gets here, so it can't be shortened.
        found->expiresAt = expiresAt <= 0 ? 0 : std::max(found->expiresAt, expiresAt);
    }
    Write(document, entries);
}

void PendingSkinGrants::Remove(QuorVella::SavedData& document, const std::string& skinId) {
    std::vector<Entry> entries = List(document);
    const size_t       removed =
        std::erase_if(entries, [&skinId](const Entry& entry) { return entry.skinId == skinId; });
    if (removed > 0) {
        Write(document, entries);
    }
}

int64_t PendingSkinGrants::RemainingSeconds(const Entry& entry, int64_t nowSec) {
    if (entry.expiresAt == 0) {
        return 0;
    }
    // An expiry of 100 gives 60 at second 40, and 1 at second 100 or later. The floor keeps a
    // timed entry apart from the 0 above, so a caller has to compare expiresAt itself to learn
    // that an entry has run out.
    return std::max<int64_t>(1, entry.expiresAt - nowSec);
}

QuorVella::SavedData* PendingSkinGrants::PlayerDocument() {
    const MetaKit::MetaKitCoordinator* const     coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::SaveSystem> saves =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::SaveSystem>() : nullptr;
    return saves != nullptr ? saves->PlayerData() : nullptr;
}

}  // namespace SkinSystem
