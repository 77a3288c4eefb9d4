#pragma once

#include <string>
#include <string_view>

namespace QuorVella::Scripts::Core::Files {

// Where the file helpers keep their files: inside the application's persistent data folder.
class PathResolver {
public:
    // The data folder combined with `fileName`. The name may name a file in a sub-folder
    // ("saves/slot1.json") but must stay inside the folder, since it may come from outside:
    // an empty name, an absolute path, a ".." part, or a name that leads out through a link
    // throws Engine::ArgumentException saying so. Throws Engine::InvalidOperationException when
    // the data folder has not been set.
    static std::string GetFullPath(std::string_view fileName);
};

namespace V2 {
// The second version of the helpers resolves paths exactly as the first.
using PathResolver = Files::PathResolver;
}  // namespace V2

}  // namespace QuorVella::Scripts::Core::Files
