// The layer order of docs/architecture.md holds for every include of the tree. The checker itself
// is tried first on small trees of its own, so that a checker that finds nothing cannot pass for a
// clean tree.

#include "layers/LayerCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>

namespace tarnhold::layers {
namespace {

namespace fs = std::filesystem;

// The build has to define the macro as a path string; the TreeLayers tests read the real checkout
// below it.
const fs::path kSourceRoot = TARNHOLD_SOURCE_DIR;

// A file that cannot be opened gives an empty string, which Parse then reports as a page without a
// layer block.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

// Depths run from 0 for app to 6 for framework, with game and ui sharing 3. The continuation line
// and the second block must add nothing, and kit/flow stands one layer above the kit folder that
// contains it.
constexpr std::string_view kSmallOrder = R"(# A page

Some text.

## Layers

```
app/           the programs
sample/        a sample
meta/          quests
game/ ui/      the game: both folders are one layer
               (a continuation line: no folders here)
kit/flow/      the flow
kit/           the kit
framework/     the base
```

## Another section

```
platform/      not a layer: another block
```
)";

// A small tree of its own in a temporary folder.
class SmallTree {
public:
    // The process id keeps apart the trees of other checkouts running this test at the same time.
    explicit SmallTree(const std::string& name)
        : m_root(fs::temp_directory_path() / ("tarnhold-layers-" + name + "-" + std::to_string(::getpid()))) {
        // Clears what an aborted run with the same process id may have left, since stray sources
        // would show up in the results.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    ~SmallTree() { fs::remove_all(m_root); }
    // A copy would remove the folder in its destructor while the other object still uses it.
    SmallTree(const SmallTree&) = delete;
    SmallTree& operator=(const SmallTree&) = delete;

    void Write(const std::string& path, const std::string& text) const {
        fs::create_directories((m_root / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // check reads it.
        std::ofstream(m_root / path) << text;
    }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

LayerOrder SmallOrder() {
    std::string error;
    LayerOrder order = LayerOrder::Parse(kSmallOrder, &error);
    // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot stand in a
    // function that returns a value.
    EXPECT_TRUE(error.empty()) << error;
    return order;
}

TEST(LayerOrderParse, ReadsOneLayerPerLineFromTheLayersBlockOnly) {
    const LayerOrder order = SmallOrder();
    const std::vector<std::vector<std::string>> expected = {
        {"app"}, {"sample"}, {"meta"}, {"game", "ui"}, {"kit/flow"}, {"kit"}, {"framework"}};
    EXPECT_EQ(order.Layers(), expected);
    EXPECT_EQ(order.FolderOf("kit/flow/QvGameManager.h"), "kit/flow") << "the longest folder decides";
    EXPECT_EQ(order.FolderOf("kit/ui/QvUIPanel.h"), "kit");
    EXPECT_EQ(order.FolderOf("kitchen/Sink.h"), std::nullopt) << "a folder name is not a text prefix";
    EXPECT_EQ(order.FolderOf("platform/core/Engine.h"), std::nullopt);
}

// The heading is there, but the next section starts before any fence. The block under "## Next"
// must not be taken for the layers.
TEST(LayerOrderParse, APageWithoutTheBlockIsAnError) {
    std::string error;
    EXPECT_TRUE(LayerOrder::Parse("# A page\n\n## Layers\n\nNo block.\n\n## Next\n\n```\napp/ x\n```\n", &error).Empty());
    EXPECT_FALSE(error.empty());
}

// The name serves as both the test's name and part of its folder's name, so it must be unique and
// made of characters gtest accepts.
struct UpwardCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> expected;
};

class UpwardIncludesTest : public ::testing::TestWithParam<UpwardCase> {};

TEST_P(UpwardIncludesTest, FindsExactlyTheIncludesThatPointUp) {
    const UpwardCase& c = GetParam();
    SmallTree tree(c.name);
    for (const auto& [path, text] : c.files) tree.Write(path, text);
    const LayerOrder order = SmallOrder();
    // The comparison includes the order of the lines, which is stable because ReadIncludes visits
    // the files sorted by path.
    EXPECT_EQ(UpwardIncludes(ReadIncludes(tree.Root(), order), order), c.expected);
}

const std::string kBase = "#pragma once\n";

// SameLayer includes both ways between game and ui, which share a depth. KitBelowItsFlow is
// reported because kit/flow is at 4 and kit at 5, although one folder lies inside the other; its
// spaced-out directive must be recognised too. In BesideTheFile no "Q.h" lies at the root, so the
// one in framework is meant, not the one in meta. NotIncludes holds a commented line, a header
// that resolves to nothing, an angle-bracket include and a string literal.
INSTANTIATE_TEST_SUITE_P(
    SmallTrees, UpwardIncludesTest,
    ::testing::Values(
        UpwardCase{"Down",
                   {{"framework/B.h", kBase}, {"kit/ui/P.h", "#include \"framework/B.h\"\n"}},
                   {}},
        UpwardCase{"Up",
                   {{"kit/ui/P.h", kBase}, {"framework/core/B.h", "#pragma once\n\n#include \"kit/ui/P.h\"\n"}},
                   {"framework/core/B.h:3 includes kit/ui/P.h: framework/ stands below kit/"}},
        UpwardCase{"SameLayer",
                   {{"ui/Hud.h", kBase}, {"game/A.cpp", "#include \"ui/Hud.h\"\n"}, {"ui/Hud.cpp", "#include \"game/A.h\"\n"},
                    {"game/A.h", kBase}},
                   {}},
        UpwardCase{"KitBelowItsFlow",
                   {{"kit/flow/G.h", "#include \"kit/ui/P.h\"\n"}, {"kit/ui/P.h", kBase},
                    {"kit/ui/P.cpp", "#include \"kit/ui/P.h\"\n  #  include \"kit/flow/G.h\"\n"}},
                   {"kit/ui/P.cpp:2 includes kit/flow/G.h: kit/ stands below kit/flow/"}},
        UpwardCase{"BesideTheFile",
                   {{"meta/Q.h", kBase}, {"framework/Q.h", kBase}, {"framework/X.cpp", "#include \"Q.h\"\n"}},
                   {}},
        UpwardCase{"NotIncludes",
                   {{"kit/P.h", kBase},
                    {"framework/X.cpp", "// #include \"kit/P.h\"\n#include \"Recast.h\"\n#include <kit/P.h>\n"
                                        "const char* s = \"#include \\\"kit/P.h\\\"\";\n"}},
                   {}},
        UpwardCase{"IntoTheTests",
                   {{"tests/support/Helper.h", kBase}, {"game/A.cpp", "#include \"tests/support/Helper.h\"\n"}},
                   {"game/A.cpp:1 includes tests/support/Helper.h, which stands outside the layer order"}}),
    [](const ::testing::TestParamInfo<UpwardCase>& info) { return info.param.name; });

TEST(ForbiddenReaches, NamesThePathThroughOtherFolders) {
    SmallTree tree("Reaches");
    tree.Write("game/A.h", kBase);
    tree.Write("ui/H.h", "#include \"game/A.h\"\n");
    tree.Write("meta/M.h", "#include \"ui/H.h\"\n");
    tree.Write("kit/K.h", kBase);
    tree.Write("sample/S.cpp", "#include \"kit/K.h\"\n#include \"meta/M.h\"\n");
    tree.Write("game/B.h", "#include \"ui/H.h\"\n");
    tree.Write("app/Main.cpp", "#include \"game/B.h\"\n");
    const LayerOrder order = SmallOrder();
    const std::vector<Include> includes = ReadIncludes(tree.Root(), order);
    // The starts are a sorted set, so app is reported before sample. The path from app enters game
    // through B.h, while A.h includes nothing: it is the folder that counts.
    EXPECT_EQ(ForbiddenReaches(includes, order, {"sample", "app"}, {"ui"}),
              (std::vector<std::string>{"app -> game -> ui", "sample -> meta -> ui"}));
    // The kit folder has no edge out, so its search ends at once.
    EXPECT_TRUE(ForbiddenReaches(includes, order, {"kit"}, {"game", "ui"}).empty());
}

TEST(UnplacedFolders, NamesSourceFoldersTheOrderLeavesOut) {
    SmallTree tree("Unplaced");
    tree.Write("kit/ui/P.h", kBase);
    tree.Write("tools/pack/Main.cpp", kBase);
    tree.Write("tests/kit/PTest.cpp", kBase);
    tree.Write("bench/Bench.cpp", kBase);
    tree.Write("build/ci/gen/X.cpp", kBase);
    tree.Write("docs/notes.md", "text");
    // Only tools/pack is left: kit is in the order, and tests, bench, build and docs are skipped
    // by their top folder's name.
    EXPECT_EQ(UnplacedFolders(tree.Root(), SmallOrder()), std::vector<std::string>{"tools/pack"});
}

// --- The tree itself ---

class TreeLayers : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        order = LayerOrder::Parse(ReadFile(kSourceRoot / "docs/architecture.md"), &error);
        // A fatal failure in SetUp keeps the test body from running, so no test judges the tree by
        // an empty order.
        ASSERT_FALSE(order.Empty()) << "docs/architecture.md: " << error;
        includes = ReadIncludes(kSourceRoot, order);
    }
    LayerOrder order;
    std::vector<Include> includes;
};

TEST_F(TreeLayers, ThePageKeepsTheFrameworkBelowTheGame) {
    // The order the libraries link in; a page reordered against it would let the check pass
    // includes the linker then refuses (or worse, accepts by luck).
    const std::vector<std::string> downwards = {"app", "content", "game", "services", "kit/flow", "kit", "framework",
                                                "platform"};
    // Each neighbour pair must differ strictly, so two of these folders sharing a layer fail as
    // well. The assertion comes first because the depths are dereferenced after it.
    for (std::size_t i = 0; i + 1 < downwards.size(); ++i) {
        ASSERT_TRUE(order.Depth(downwards[i]) && order.Depth(downwards[i + 1])) << downwards[i] << ", " << downwards[i + 1];
        EXPECT_LT(*order.Depth(downwards[i]), *order.Depth(downwards[i + 1]))
            << downwards[i] << "/ must stand above " << downwards[i + 1] << "/";
    }
    for (const char* folder : {"battlefield", "levels", "units", "ui"}) {
        // Two unset depths would compare equal, but the loop above has already established that
        // game is listed, so a folder missing from the page fails here.
        EXPECT_EQ(order.Depth(folder), order.Depth("game")) << folder << "/ builds into the game's one library";
    }
    for (const char* folder : {"characters", "leaderboard", "device"}) {
        ASSERT_TRUE(order.Depth(folder)) << folder;
        // Greater depth means further down, so an include from one of these folders into game
        // would count as upward.
        EXPECT_GT(*order.Depth(folder), *order.Depth("game")) << folder << "/ knows no game";
    }
    // An empty scan would let the two tests that work on includes pass without having checked
    // anything.
    EXPECT_FALSE(includes.empty()) << "no includes read below " << kSourceRoot;
}

TEST_F(TreeLayers, NoIncludePointsUp) {
    // The list also holds includes whose target lies in no listed folder, such as a header under
    // tests.
    const std::vector<std::string> upward = UpwardIncludes(includes, order);
    EXPECT_TRUE(upward.empty()) << "includes against the order of docs/architecture.md:\n" << Join(upward);
}

TEST_F(TreeLayers, EveryFolderWithSourcesStandsInTheOrder) {
    const std::vector<std::string> unplaced = UnplacedFolders(kSourceRoot, order);
    EXPECT_TRUE(unplaced.empty()) << "add these to the layers of docs/architecture.md:\n" << Join(unplaced);
}

TEST_F(TreeLayers, SampleCharactersAndLeaderboardNeverReachTheGame) {
    // The upward check accepts an include of a lower layer, so barring particular folders needs
    // this search. It also follows paths through folders that are not named here.
    const std::vector<std::string> reaches = ForbiddenReaches(
        includes, order, {"sample", "characters", "leaderboard"}, {"game", "battlefield", "levels", "units", "ui"});
    EXPECT_TRUE(reaches.empty()) << "these reach the game's folders:\n" << Join(reaches);
}

}  // namespace
}  // namespace tarnhold::layers
