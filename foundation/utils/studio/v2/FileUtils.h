#pragma once

#include "foundation/utils/studio/DataFile.h"
#include "foundation/utils/studio/FileOperations.h"
#include "foundation/utils/studio/JsonRecord.h"
#include "foundation/utils/studio/PathResolver.h"

#include <memory>
#include <string>
#include <string_view>

namespace QuorVella::Scripts::Core::Files::V2 {

// A record file in the data folder that is opened once, when the helper is made (created when
// missing), and held exclusively until the helper goes: other helpers cannot read or write it
// meanwhile. The file stays open across loads and writes, so one helper serves any number of
// them. T is as for the first version; the work is likewise done in place, each task finished
// when the call returns and carrying any failure to its awaiter.
template <class T>
class FileUtils : public FileOperations<T> {
public:
    // Throws as PathResolver::GetFullPath does for a name that leaves the data folder, and
    // Engine::IOException when the file cannot be opened or is held by another helper.
    explicit FileUtils(std::string_view path)
        : _path(PathResolver::GetFullPath(path)), _stream(std::make_unique<LockedFile>(_path)) {}

    const std::string& FullPath() const { return _path; }

    bool FileExists() override { return DataFile::Exists(_path); }

    Engine::Task<T> LoadFileAsync() override { co_return JsonRecord::FromJson<T>(_stream->ReadAll(), _path); }

    Engine::Task<void> WriteToFileAsync(T obj) override {
        const std::string content = SerializeToJson(std::move(obj));
        co_await WriteToFile(content);
    }

    std::string SerializeToJson(T obj) { return JsonRecord::ToJson(std::move(obj)); }

    // Cuts the file to length 0 and writes `content`.
    Engine::Task<void> WriteToFile(std::string content) {
        _stream->Replace(content);
        co_return;
    }

private:
    std::string                 _path;
    std::unique_ptr<LockedFile> _stream;
};

}  // namespace QuorVella::Scripts::Core::Files::V2
