#pragma once
// Reads the layer order out of docs/architecture.md and the include lines of the sources, and says
// where an include points up the order. The order is the fenced block under "## Layers": one layer
// per line, top first, its folders ("kit/flow/") before the description; indented lines continue
// the description above them.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tarnhold::layers {

class LayerOrder {
public:
    /// The order written in the markdown text; empty with `error` set when there is no such block.
    static LayerOrder Parse(std::string_view markdown, std::string* error);

    /// Layers from the top; each is its folders without the trailing slash ("kit/flow").
    const std::vector<std::vector<std::string>>& Layers() const { return m_layers; }
    bool Empty() const { return m_layers.empty(); }

    /// The folder of the order a repository path ("kit/ui/QvUIPanel.h") belongs to: the longest
    /// listed folder it lies in. Unset when it lies in none.
    std::optional<std::string> FolderOf(std::string_view path) const;
    /// 0 for the top layer; unset for a folder that is not listed.
    std::optional<std::size_t> Depth(const std::string& folder) const;

private:
    std::vector<std::vector<std::string>> m_layers;
    std::map<std::string, std::size_t> m_depth;
};

struct Include {
    std::string file;    ///< the including file, relative to the root
    int line = 0;
    std::string target;  ///< the included file, relative to the root
};

/// Every quoted include of the sources below the listed folders of `root` that names a file of the
/// repository, either from the root ("platform/core/Engine.h") or beside the including file.
/// Includes of third-party headers resolve to nothing and are left out.
std::vector<Include> ReadIncludes(const std::filesystem::path& root, const LayerOrder& order);

/// One line per include that points up the order, "file:line includes target: ...".
std::vector<std::string> UpwardIncludes(const std::vector<Include>& includes, const LayerOrder& order);

/// Top folders of `root` holding sources that the order does not place (tests/, bench/, docs/,
/// scripts/, cmake/, build folders and hidden folders stand outside it).
std::vector<std::string> UnplacedFolders(const std::filesystem::path& root, const LayerOrder& order);

/// One line per folder of `from` whose includes reach a folder of `forbidden`, directly or through
/// other folders' includes, naming the path ("sample -> meta -> game").
std::vector<std::string> ForbiddenReaches(const std::vector<Include>& includes, const LayerOrder& order,
                                          const std::set<std::string>& from, const std::set<std::string>& forbidden);

}  // namespace tarnhold::layers
