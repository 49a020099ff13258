// The units' coarser meshes: every part a unit shows at full detail is still there, in its colour
// and in its place, at the detail levels that draw fewer triangles.
#include "content/art/Models.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>

namespace tarnhold::content::testing {
namespace {

using platform::MeshDetail;
using art::UnitModel;

const char* ModelName(UnitModel model) {
    switch (model) {
        case UnitModel::SoldierBody: return "SoldierBody";
        case UnitModel::SoldierSword: return "SoldierSword";
        case UnitModel::ArcherBody: return "ArcherBody";
        case UnitModel::ArcherBow: return "ArcherBow";
        case UnitModel::Arrow: return "Arrow";
        case UnitModel::DinoBody: return "DinoBody";
    }
    return "?";
}

// The closest point of triangle abc to p (real-time collision detection's region walk).
glm::vec3 ClosestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// How far p lies from the nearest triangle of the mesh painted in `colour`.
float DistanceToColour(const platform::Mesh& mesh, glm::vec3 p, glm::vec4 colour) {
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const platform::MeshVertex& a = mesh.vertices[mesh.indices[i]];
        if (glm::any(glm::greaterThan(glm::abs(a.colour - colour), glm::vec4(1e-4f)))) continue;
        const glm::vec3 q = ClosestOnTriangle(p, a.position, mesh.vertices[mesh.indices[i + 1]].position,
                                              mesh.vertices[mesh.indices[i + 2]].position);
        best = std::min(best, glm::distance(p, q));
    }
    return best;
}

class ModelDetailTest : public ::testing::TestWithParam<std::tuple<UnitModel, MeshDetail>> {};

TEST_P(ModelDetailTest, EveryPartOfTheFullModelStaysInItsColourAndPlace) {
    const auto [model, detail] = GetParam();
    const platform::MeshPtr full = art::UnitModelMesh(model);
    ASSERT_TRUE(full);
    // A model with nothing to save at a level (the sword's two boxes) draws its full mesh there.
    const platform::Mesh& drawn = full->Coarser(detail) ? *full->Coarser(detail) : *full;
    if (&drawn != full.get()) {
        EXPECT_LT(drawn.TriangleCount(), full->TriangleCount());
    }
    if (detail == MeshDetail::Low && full->Coarser(MeshDetail::Medium)) {
        EXPECT_LE(drawn.TriangleCount(), full->Coarser(MeshDetail::Medium)->TriangleCount());
    }

    // Each surface point of each full-detail part lies near a triangle of its colour: within 5 cm,
    // or a third of the part's thinnest side where that is more (round parts lose their bulge).
    int part = 0;
    for (const platform::MeshPart& piece : art::UnitModelParts(model, MeshDetail::High)) {
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const platform::MeshVertex& v : piece.mesh->vertices) {
            const glm::vec3 p = glm::vec3(piece.transform * glm::vec4(v.position, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const glm::vec3 size = hi - lo;
        const float tolerance = std::max(0.05f, std::min({size.x, size.y, size.z}) / 3.0f);
        float worst = 0.0f;
        for (const platform::MeshVertex& v : piece.mesh->vertices) {
            const glm::vec3 p = glm::vec3(piece.transform * glm::vec4(v.position, 1.0f));
            worst = std::max(worst, DistanceToColour(drawn, p, piece.colour));
        }
        EXPECT_LE(worst, tolerance) << "part " << part << " (of colour " << piece.colour.r << ", " << piece.colour.g << ", "
                                    << piece.colour.b << ") is " << worst << " m from the nearest triangle of its colour";
        ++part;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Units, ModelDetailTest,
    ::testing::Combine(::testing::ValuesIn(art::kUnitModels), ::testing::Values(MeshDetail::Medium, MeshDetail::Low)),
    [](const ::testing::TestParamInfo<std::tuple<UnitModel, MeshDetail>>& info) {
        return std::string(ModelName(std::get<0>(info.param))) +
               (std::get<1>(info.param) == MeshDetail::Low ? "_Low" : "_Medium");
    });

}  // namespace
}  // namespace tarnhold::content::testing
