// Target search by distance on the physics overlap query, and the filter chain's veto.

#include "KitTestSupport.h"

#include "kit/search/QvSearch.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

using namespace Quorvel::Search;

// Turns down one object by name and counts how often it is asked, which shows whether the chain
// ran and for how many candidates.
struct RejectNamed : QvSearchFilter {
    std::string name;
    int asked = 0;
    bool ApplyFilter(platform::GameObject& o) override {
        ++asked;
        return o.GetName() != name;
    }
};

class TargetSearchTest : public ::testing::Test {
protected:
    // The collider is what makes a crate visible to the overlap query; an object without one would
    // not be found.
    platform::GameObject& Crate(const std::string& name, glm::vec3 at, const std::string& tag = "Enemy") {
        auto& go = platform::GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        go.AddComponent<platform::SphereCollider>().SetRadius(0.25f);
        go.SetTag(tag);
        return go;
    }
    void SetUp() override {
        searcher = &kit_testing::MakeOn<QvSearchByDistance>("Turret");
        // The searchable object hands the search to its rule and then puts the result before its
        // filters. Here both sit on the turret at the origin, so a crate's x is its distance.
        search = &searcher->GetGameObject().AddComponent<QvSearchableObject>();
        search->searchRule = searcher;
        engine.Step(0.0f);
    }
    platform::Engine engine;
    platform::PhysicsWorld& physics = engine.AddService<platform::PhysicsWorld>();
    QvSearchByDistance* searcher = nullptr;
    QvSearchableObject* search = nullptr;
};

TEST_F(TargetSearchTest, ClosestAndFarthestWithinTheRadiusKeepingTheTag) {
    auto& near = Crate("Near", {1, 0, 0}, "Friend");
    auto& middle = Crate("Middle", {2, 0, 0});
    auto& far = Crate("Far", {4, 0, 0});
    // At 9 units it lies outside the radius; otherwise Farthest would return it instead of the
    // crate at 4.
    Crate("OutOfRange", {9, 0, 0});
    engine.Step(0.0f);
    EXPECT_EQ(search->Search(), &near);
    searcher->searchType = SearchType::Farthest;
    EXPECT_EQ(search->Search(), &far);
    searcher->tagFilter = true;
    searcher->tagToFilter = "Enemy";
    searcher->searchType = SearchType::Closest;
    // The tag is applied before distances are compared: Near at 1 is a "Friend", so the closest
    // "Enemy" is Middle at 2.
    EXPECT_EQ(search->Search(), &middle);
}

TEST_F(TargetSearchTest, AFilterRejectingTheClosestGivesNoneAndNothingInRangeAsksNoFilter) {
    auto& filter = searcher->GetGameObject().AddComponent<RejectNamed>();
    filter.name = "Near";
    search->filters.emplace_back(&filter);
    // Nothing is in range yet, so there is no candidate and the filter is not asked.
    EXPECT_EQ(search->Search(), nullptr);
    EXPECT_EQ(filter.asked, 0);

    Crate("Near", {1, 0, 0});
    Crate("Behind", {2, 0, 0});
    engine.Step(0.0f);
    // The filters judge the one object the rule picked. A veto ends the search; it does not move
    // on to the next closest.
    EXPECT_EQ(search->Search(), nullptr);  // no second try with "Behind"
    EXPECT_EQ(filter.asked, 1);
}

TEST_F(TargetSearchTest, TheBufferSizeLimitsWhatIsSeen) {
    // Eight crates from x = 1.0 to 3.8, all in range.
    for (int i = 0; i < 8; ++i) Crate("Crate" + std::to_string(i), {1.0f + 0.4f * float(i), 0, 0});
    engine.Step(0.0f);
    // Room for exactly the eight crates, so the closest is sure to be among those compared.
    searcher->maxProcessingObjects = 8;
    ASSERT_NE(search->Search(), nullptr);
    EXPECT_EQ(search->Search()->GetName(), "Crate0");
    // No room means nothing is seen, and the answer is null rather than an error.
    searcher->maxProcessingObjects = 0;
    EXPECT_EQ(search->Search(), nullptr);
}

TEST_F(TargetSearchTest, AnEmptyTagLogsTheErrorOnEverySearch) {
    Crate("Near", {1, 0, 0});
    engine.Step(0.0f);
    // The filter is switched on while its tag is left unset.
    searcher->tagFilter = true;
    platform::CaptureLog capture;
    EXPECT_EQ(search->Search(), nullptr);
    EXPECT_EQ(search->Search(), nullptr);
    const auto& lines = capture.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const platform::LogLine& l) {
                                return l.text.starts_with("Tag Field Is Empty In") && l.text.find("'Turret'") != std::string::npos;
                            }),
              2);
}

TEST_F(TargetSearchTest, WithoutARuleThereIsNoAnswerAndAnUnknownTypeIsAnError) {
    Crate("Near", {1, 0, 0});
    engine.Step(0.0f);
    search->searchRule = nullptr;
    EXPECT_EQ(search->Search(), nullptr);
    // The rule is asked directly, since the searchable object no longer refers to it.
    searcher->searchType = static_cast<SearchType>(7);
    EXPECT_THROW(searcher->Search(), std::out_of_range);
}

}  // namespace
