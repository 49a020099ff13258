/*
 * Parses the layer order from markdown, resolves quoted includes to files under the root, and
 * checks them against that order. The parsed order must come first, since it decides which folders
 * are scanned. The include records then feed two checks: one compares the depths of both ends of
 * an include, the other searches a graph of folders for forbidden paths. A separate walk over the
 * tree finds sources the order does not place, which the include scan never opens. Paths are
 * compared as text, relative to the root and with forward slashes.
 */
#include "layers/LayerCheck.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <sstream>

namespace tarnhold::layers {

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& path) {
    static const std::set<std::string> extensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};
    return extensions.contains(path.extension().string());
}

bool LiesIn(std::string_view path, std::string_view folder) {
    // The character after the prefix must be a slash: "kitchen/Sink.h" starts with "kit" but has
    // 'c' there, so it does not lie in "kit".
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// The file named by a quoted include line ('  #  include "a/b.h"'); unset for any other line.
std::optional<std::string> QuotedInclude(std::string_view line) {
    auto skipSpaces = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    skipSpaces();
    if (!line.starts_with('#')) return std::nullopt;
    line.remove_prefix(1);
    skipSpaces();
    if (!line.starts_with("include")) return std::nullopt;
    // Seven is the length of "include". What follows must be a quote, so an include_next line
    // fails at its underscore.
    line.remove_prefix(7);
    skipSpaces();
    if (!line.starts_with('"')) return std::nullopt;
    line.remove_prefix(1);
    const std::size_t end = line.find('"');
    if (end == std::string_view::npos || end == 0) return std::nullopt;
    return std::string(line.substr(0, end));
}

std::string Relative(const fs::path& path, const fs::path& root) {
    // Works on the text alone, without following links: "kit/ui/../flow/G.h" becomes
    // "kit/flow/G.h", which FolderOf can then match.
    return path.lexically_normal().lexically_relative(root.lexically_normal()).generic_string();
}

// Folders that hold no layered code: tests and benchmarks may include anything.
bool StandsOutside(const std::string& top) {
    static const std::set<std::string> outside = {"tests", "bench", "docs", "scripts", "cmake"};
    return outside.contains(top) || top.starts_with("build") || top.starts_with(".");
}

}  // namespace

LayerOrder LayerOrder::Parse(std::string_view markdown, std::string* error) {
    LayerOrder order;
    std::istringstream in{std::string(markdown)};
    std::string line;
    enum class Where { BeforeHeading, BeforeBlock, InBlock } where = Where::BeforeHeading;
    while (std::getline(in, line)) {
        if (where == Where::BeforeHeading) {
            // The whole line must match, so even a trailing space keeps the heading from being
            // seen.
            if (line == "## Layers") where = Where::BeforeBlock;
            continue;
        }
        // The first fence after the heading opens the block and the second ends the parse, so
        // later blocks are not read.
        if (line.starts_with("```")) {
            if (where == Where::InBlock) break;
            where = Where::InBlock;
            continue;
        }
        if (where == Where::BeforeBlock && line.starts_with("## ")) break;
        // The cast is needed because isspace is undefined for negative char values, which UTF-8
        // text can produce.
        if (where != Where::InBlock || line.empty() || std::isspace(static_cast<unsigned char>(line[0]))) continue;
        std::istringstream words(line);
        std::vector<std::string> folders;
        std::string word;
        // Stops at the first word without a trailing slash: "game/ ui/ the game" yields "game" and
        // "ui".
        while (words >> word && word.size() > 1 && word.back() == '/') {
            word.pop_back();
            folders.push_back(word);
        }
        if (folders.empty()) continue;
        // The current size is the index the new layer is about to get, so this must run before the
        // push. A folder listed twice keeps its first, higher place.
        for (const std::string& folder : folders) order.m_depth.emplace(folder, order.m_layers.size());
        order.m_layers.push_back(std::move(folders));
    }
    if (order.m_layers.empty() && error) *error = "no layer block (a fenced block under \"## Layers\") found";
    return order;
}

std::optional<std::string> LayerOrder::FolderOf(std::string_view path) const {
    std::optional<std::string> best;
    for (const auto& [folder, depth] : m_depth) {
        // "kit/flow/G.h" lies in both "kit" and "kit/flow"; the longer name wins whatever the map
        // order.
        if (LiesIn(path, folder) && (!best || folder.size() > best->size())) best = folder;
    }
    return best;
}

std::optional<std::size_t> LayerOrder::Depth(const std::string& folder) const {
    auto found = m_depth.find(folder);
    if (found == m_depth.end()) return std::nullopt;
    return found->second;
}

std::vector<Include> ReadIncludes(const fs::path& root, const LayerOrder& order) {
    // The set drops files met twice, as when both "kit" and "kit/flow" are listed, and its sorting
    // makes the report order repeatable.
    std::set<fs::path> files;
    for (const auto& layer : order.Layers()) {
        for (const std::string& folder : layer) {
            const fs::path dir = root / folder;
            if (!fs::is_directory(dir)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(dir)) {
                if (entry.is_regular_file() && IsSource(entry.path())) files.insert(entry.path());
            }
        }
    }
    std::vector<Include> includes;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        int number = 0;
        // Lines are taken without preprocessing, so an include in an inactive #if branch counts
        // too.
        while (std::getline(in, line)) {
            ++number;
            const std::optional<std::string> quoted = QuotedInclude(line);
            if (!quoted) continue;
            const std::string& named = *quoted;
            fs::path target;
            // The root is tried before the including file's folder, so a name that exists in both
            // places resolves to the root.
            if (fs::is_regular_file(root / named)) {
                target = root / named;
            } else if (fs::is_regular_file(file.parent_path() / named)) {
                target = file.parent_path() / named;
            } else {
                continue;
            }
            includes.push_back({Relative(file, root), number, Relative(target, root)});
        }
    }
    return includes;
}

std::vector<std::string> UpwardIncludes(const std::vector<Include>& includes, const LayerOrder& order) {
    std::vector<std::string> found;
    for (const Include& include : includes) {
        const std::optional<std::string> from = order.FolderOf(include.file);
        const std::optional<std::string> to = order.FolderOf(include.target);
        if (!from) continue;
        const std::string where = include.file + ":" + std::to_string(include.line) + " includes " + include.target;
        // A smaller depth is higher up. With kit at 5 and framework at 6, framework including kit
        // is reported; equal depths pass. FolderOf returns only listed folders, so both Depth
        // results are set.
        if (!to) {
            found.push_back(where + ", which stands outside the layer order");
        } else if (*order.Depth(*to) < *order.Depth(*from)) {
            found.push_back(where + ": " + *from + "/ stands below " + *to + "/");
        }
    }
    return found;
}

std::vector<std::string> UnplacedFolders(const fs::path& root, const LayerOrder& order) {
    std::set<std::string> unplaced;
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || StandsOutside(name)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            const std::string path = Relative(entry.path(), root);
            // Names the folder directly holding the source, once however many files it has:
            // "tools/pack/Main.cpp" gives "tools/pack".
            if (!order.FolderOf(path)) unplaced.insert(Relative(entry.path().parent_path(), root));
        }
    }
    return {unplaced.begin(), unplaced.end()};
}

std::vector<std::string> ForbiddenReaches(const std::vector<Include>& includes, const LayerOrder& order,
                                          const std::set<std::string>& from, const std::set<std::string>& forbidden) {
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& include : includes) {
        const std::optional<std::string> a = order.FolderOf(include.file);
        const std::optional<std::string> b = order.FolderOf(include.target);
        // Edges join folders, not files, so a path may enter a folder through one header and leave
        // through another.
        if (a && b && *a != *b) edges[*a].insert(*b);
    }
    std::vector<std::string> found;
    for (const std::string& start : from) {
        // Breadth first, so the path named is a shortest one.
        std::map<std::string, std::string> cameFrom{{start, ""}};
        std::deque<std::string> queue{start};
        while (!queue.empty()) {
            const std::string folder = queue.front();
            queue.pop_front();
            // The start does not count as reached, even if forbidden. The break leaves one path
            // per start.
            if (forbidden.contains(folder) && folder != start) {
                std::vector<std::string> path;
                // The start's empty predecessor ends this walk, which runs backwards and is
                // therefore reversed.
                for (std::string at = folder; !at.empty(); at = cameFrom[at]) path.push_back(at);
                std::reverse(path.begin(), path.end());
                std::string text;
                for (const std::string& step : path) text += (text.empty() ? "" : " -> ") + step;
                found.push_back(text);
                break;
            }
            for (const std::string& next : edges[folder]) {
                // Insertion fails for a folder already seen, which keeps its first predecessor and
                // stops cycles such as game -> ui -> game.
                if (cameFrom.emplace(next, folder).second) queue.push_back(next);
            }
        }
    }
    return found;
}

}  // namespace tarnhold::layers
