#pragma once

#include "foundation/utils/studio/DataFile.h"
#include "foundation/utils/studio/FileOperations.h"
#include "foundation/utils/studio/JsonRecord.h"
#include "foundation/utils/studio/PathResolver.h"

#include <string>
#include <string_view>

namespace QuorVella::Scripts::Core::Files {

// A record file in the data folder, opened anew for every read and write. T is a default-
// constructible record with a `Reflect(Engine::Fields&)` method (see JsonRecord).
//
// The work is done in place on the calling (main) thread, so each task has finished when the
// call returns; a failure (a missing or unreadable file, bad JSON, a failed write) is carried by
// the task to whoever awaits it, and nothing is retried.
template <class T>
class FileUtils : public FileOperations<T> {
public:
    // Throws as PathResolver::GetFullPath does for a name that leaves the data folder.
    explicit FileUtils(std::string_view path) : _path(PathResolver::GetFullPath(path)) {}

    const std::string& FullPath() const { return _path; }

    bool FileExists() override { return DataFile::Exists(_path); }

    Engine::Task<T> LoadFileAsync() override {
        co_return JsonRecord::FromJson<T>(DataFile::ReadAllText(_path), _path);
    }

    Engine::Task<void> WriteToFileAsync(T obj) override {
        const std::string content = SerializeToJson(std::move(obj));
        co_await WriteToFile(content);
    }

    std::string SerializeToJson(T obj) { return JsonRecord::ToJson(std::move(obj)); }

    // Creates or overwrites the file with `content` (UTF-8 text) and closes it.
    Engine::Task<void> WriteToFile(std::string content) {
        DataFile::WriteAllText(_path, content);
        co_return;
    }

private:
    std::string _path;
};

}  // namespace QuorVella::Scripts::Core::Files
