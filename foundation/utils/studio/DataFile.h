#pragma once

#include <string>
#include <string_view>

namespace QuorVella::Scripts::Core::Files {

// Whole-file reads and writes for the file helpers, over the system's file calls. A file that is
// a link is refused (the helpers' paths are checked when made, and this keeps a link put in the
// place later from redirecting them). The reads and writes take a shared / exclusive advisory
// lock, so a LockedFile (which holds its file exclusively) keeps them out while it lives.
// Failures throw Engine::IOException naming the file.
class DataFile {
public:
    static bool        Exists(const std::string& path);
    static std::string ReadAllText(const std::string& path);
    // Creates or overwrites the file with `content`.
    static void WriteAllText(const std::string& path, std::string_view content);
};

// A file kept open for reading and writing (created when missing) and held exclusively against
// other openers until this object goes.
class LockedFile {
public:
    explicit LockedFile(const std::string& path);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Everything from the start of the file.
    std::string ReadAll();
    // Cuts the file to length 0 and writes `content`.
    void Replace(std::string_view content);

private:
    std::string _path;
    int         _descriptor = -1;
};

}  // namespace QuorVella::Scripts::Core::Files
