#pragma once

#include "platform/engine/async/Task.h"

namespace QuorVella::Scripts::Core::Files {

// A JSON file holding one record of type T.
template <class T>
class FileOperations {
public:
    virtual ~FileOperations() = default;

    virtual Engine::Task<T>    LoadFileAsync() = 0;
    virtual bool               FileExists() = 0;
    virtual Engine::Task<void> WriteToFileAsync(T obj) = 0;
};

}  // namespace QuorVella::Scripts::Core::Files
