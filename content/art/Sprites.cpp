/*
 * Paints the game's icons, buttons, panels and outfit pictures in code instead of loading them. A
 * sprite function gives Cached a key, a size and a drawing lambda; the lambda runs later on a
 * Canvas, which turns signed distances into soft-edged pixels. Because painting is deferred,
 * lambdas must own copies of whatever they use. Shapes are laid back to front in pixel coordinates
 * with y growing downwards, so the order of the calls decides what covers what. The plain white
 * and clear sprites bypass both the cache and the canvas.
 */
#include "content/art/Sprites.h"
#include "content/art/Outfits.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarnhold::content::art {
namespace {

using platform::Image;
using platform::ImagePtr;
using platform::Sprite;

// Coverage-based drawing: every shape is a signed distance (negative inside) sampled per pixel
// centre, with one pixel of soft edge, blended over what is there.
class Canvas {
public:
    // Paints into `image`, which starts fully transparent.
    explicit Canvas(Image& image) : m_image(&image) {
        // Four bytes per pixel; the cast comes first so that the whole product is computed in
        // size_t.
        m_image->rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    }

    // Samples the whole image, for distance functions that have no handy bounds or are not true
    // distances.
    template <class Distance>
    void Fill(glm::u8vec4 colour, Distance&& distance) {
        FillWithin(colour, {0.0f, 0.0f}, {static_cast<float>(m_image->width), static_cast<float>(m_image->height)}, distance);
    }
    // Only pixels whose centre lies within half a pixel of the shape take any of it, so a shape
    // that declares its bounds is sampled there alone: the same picture, a fraction of the work
    // for the small shapes that most pictures are made of.
    template <class Distance>
    void FillWithin(glm::u8vec4 colour, glm::vec2 min, glm::vec2 max, Distance&& distance) {
        // One extra pixel on each side takes in the soft edge, and clamping to the image cuts off
        // shapes that run past it. A circle at x = 32 with radius 5 visits columns 26 to 37.
        const int x0 = std::max(0, static_cast<int>(std::floor(min.x - 1.0f)));
        const int y0 = std::max(0, static_cast<int>(std::floor(min.y - 1.0f)));
        const int x1 = std::min(m_image->width, static_cast<int>(std::ceil(max.x + 1.0f)));
        const int y1 = std::min(m_image->height, static_cast<int>(std::ceil(max.y + 1.0f)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float d = distance(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                // A pixel half a unit or more inside is fully covered, one exactly on the outline
                // gets 0.5, and one half a unit outside gets nothing.
                float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                // Overwriting is right only for an opaque colour. A translucent one has to be
                // blended even where the shape covers the whole pixel.
                if (coverage >= 1.0f && colour.a == 255) m_image->Set(x, y, colour);
                else if (coverage > 0.0f) Blend(x, y, colour, coverage);
            }
    }
    void Circle(glm::vec2 c, float r, glm::u8vec4 colour) {
        FillWithin(colour, c - glm::vec2(r), c + glm::vec2(r), [&](glm::vec2 p) { return glm::length(p - c) - r; });
    }
    // The radius runs to the middle of the band: radius 21 with thickness 2.5 paints from 19.75 to
    // 22.25.
    void Ring(glm::vec2 c, float r, float thickness, glm::u8vec4 colour) {
        const float outer = r + thickness * 0.5f;
        FillWithin(colour, c - glm::vec2(outer), c + glm::vec2(outer),
                   [&](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - thickness * 0.5f; });
    }
    // The corners are cut from inside min and max, so the box never grows past them. The radius
    // may be at most half the shorter side.
    void Box(glm::vec2 min, glm::vec2 max, float radius, glm::u8vec4 colour) {
        FillWithin(colour, min, max, [&](glm::vec2 p) { return RoundedBox(p, min, max, radius); });
    }
    void Polygon(std::initializer_list<glm::vec2> points, glm::u8vec4 colour) { PolygonOf(std::vector<glm::vec2>(points), colour); }
    // Needs at least one point, since front() is read at once, and three to enclose an area. The
    // last point joins back to the first by itself, and consecutive points must differ because the
    // edge length is a divisor.
    void PolygonOf(const std::vector<glm::vec2>& pts, glm::u8vec4 colour) {
        glm::vec2 min = pts.front(), max = pts.front();
        for (glm::vec2 p : pts) min = glm::min(min, p), max = glm::max(max, p);
        FillWithin(colour, min, max, [&](glm::vec2 p) { return PolygonDistance(p, pts); });
    }
    // A stroke with round ends that reach half the thickness beyond a and b. The two points must
    // differ, as the squared length divides.
    void Line(glm::vec2 a, glm::vec2 b, float thickness, glm::u8vec4 colour) {
        const glm::vec2 half(thickness * 0.5f);
        FillWithin(colour, glm::min(a, b) - half, glm::max(a, b) + half, [&](glm::vec2 p) {
            glm::vec2 ab = b - a;
            // The position of the nearest point along the segment; clamping it to 0..1 is what
            // rounds the ends.
            float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            return glm::length(p - (a + ab * t)) - thickness * 0.5f;
        });
    }

    // Measures to a box shrunk by the radius, then subtracts the radius again, which rounds the
    // corners. For a box from 0 to 10 with radius 2, the half size is 3: the centre gives -3 - 2 =
    // -5, and the point (10, 5) gives 2 - 2 = 0, on the edge.
    static float RoundedBox(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
        glm::vec2 centre = (min + max) * 0.5f;
        glm::vec2 half = (max - min) * 0.5f - glm::vec2(radius);
        glm::vec2 q = glm::abs(p - centre) - half;
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }
    // Keeps the smallest squared distance to an edge and takes one root at the end. The sign comes
    // from counting edge crossings, so concave outlines such as stars work and the winding
    // direction does not matter. Starting j at the last point includes the closing edge.
    static float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& v) {
        float d = glm::dot(p - v[0], p - v[0]);
        float sign = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            glm::vec2 e = v[j] - v[i];
            glm::vec2 w = p - v[i];
            glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            // The height test includes one end of an edge and excludes the other, so a ray through
            // a shared corner is not counted twice. Each crossing flips the sign, and an odd
            // number leaves it negative, meaning inside.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    }

private:
    // Source-over blending with colours that are not premultiplied by alpha. Half coverage of an
    // opaque colour on an empty pixel gives alpha 0.5 and the colour itself unchanged, so soft
    // edges get no dark fringe.
    void Blend(int x, int y, glm::u8vec4 colour, float coverage) {
        glm::vec4 src = glm::vec4(colour) / 255.0f;
        src.a *= coverage;
        glm::vec4 dst = glm::vec4(m_image->At(x, y)) / 255.0f;
        float outA = src.a + dst.a * (1.0f - src.a);
        // Dividing by the resulting alpha undoes the weighting; when both layers are fully
        // transparent there is nothing to divide by.
        glm::vec3 rgb = outA > 0.0f ? (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / outA : glm::vec3(0.0f);
        // The conversion to bytes truncates, so adding 0.5 rounds to the nearest value.
        m_image->Set(x, y, glm::u8vec4(glm::clamp(glm::vec4(rgb, outA), 0.0f, 1.0f) * 255.0f + 0.5f));
    }
    // Not owned; the canvas lives only for the duration of the painting callback.
    Image* m_image;
};

// One picture per key, shared by every widget that shows it, painted the first time one is drawn.
Sprite Cached(const std::string& key, int width, int height, std::function<void(Canvas&)> draw) {
    // The key alone identifies a picture: on a hit the size and the drawing function are ignored.
    // Whatever changes the picture must therefore be part of the key.
    static std::map<std::string, Sprite> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    Sprite sprite{Image::Deferred(width, height, [draw = std::move(draw)](Image& image) {
        Canvas canvas(image);
        draw(canvas);
    })};
    cache.emplace(key, sprite);
    return sprite;
}

constexpr glm::u8vec4 kInk{40, 30, 30, 255};
// The sprites' 8-bit palette; the models' tints (Models.cpp) are float colours of their own.
constexpr glm::u8vec4 kSpriteWhite{255, 255, 255, 255};
constexpr glm::u8vec4 kSpriteSkin{255, 214, 170, 255};

// Ten corners, 36 degrees apart, alternate between the two radii. The first lies at -90 degrees,
// which points up because y grows downwards.
void Star(Canvas& c, glm::vec2 centre, float outer, float inner, glm::u8vec4 colour) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    c.PolygonOf(pts, colour);
}

// Skin boxes sit 3 pixels inside their ink boxes, which leaves the outline. Fingers come after the
// palm, so their outlines stay visible across it.
void Hand(Canvas& c, bool pointing) {
    // Palm, thumb and fingers as rounded boxes; pointing keeps only the index finger up.
    c.Box({18, 58}, {78, 118}, 16, kInk);
    c.Box({21, 61}, {75, 115}, 13, kSpriteSkin);
    c.Box({8, 62}, {30, 96}, 10, kInk);
    c.Box({11, 65}, {27, 93}, 8, kSpriteSkin);
    if (pointing) {
        c.Box({36, 8}, {58, 74}, 11, kInk);
        c.Box({39, 11}, {55, 71}, 8, kSpriteSkin);
        // The two folded fingers are ink only. They span x 55 to 71 and 67 to 83 and overlap into
        // one dark shape.
        for (int i = 0; i < 2; ++i) {
            float x = 58.0f + 12.0f * static_cast<float>(i);
            c.Box({x - 3, 50}, {x + 13, 72}, 7, kInk);
        }
    } else {
        // Fingers are 16 wide but step by 14, so neighbouring outlines share 2 pixels. The first
        // and last start 12 pixels lower than the middle two.
        for (int i = 0; i < 4; ++i) {
            float x = 22.0f + 14.0f * static_cast<float>(i);
            c.Box({x, 18.0f + (i == 0 || i == 3 ? 12.0f : 0.0f)}, {x + 16, 72}, 8, kInk);
            c.Box({x + 3, 21.0f + (i == 0 || i == 3 ? 12.0f : 0.0f)}, {x + 13, 69}, 6, kSpriteSkin);
        }
    }
}

}  // namespace

Sprite CoinSprite() {
    return Cached("coin", 64, 64, [](Canvas& c) {
        c.Circle({32, 32}, 30, {170, 110, 20, 255});
        c.Circle({32, 32}, 26, {255, 200, 50, 255});
        c.Ring({32, 32}, 21, 2.5f, {210, 150, 30, 255});
        // A five-pointed star reaches further up than down from its centre (13 against about 10.5
        // here), so the centre sits one pixel low to look balanced.
        Star(c, {32, 33}, 13, 6, {255, 240, 150, 255});
    });
}

Sprite TapHandSprite() {
    return Cached("tapHand", 96, 128, [](Canvas& c) {
        Hand(c, true);
    });
}

Sprite DragHandSprite() {
    return Cached("dragHand", 96, 128, [](Canvas& c) {
        Hand(c, false);
    });
}

Sprite RoundedRect(glm::u8vec4 fill, glm::u8vec4 border) {
    // All eight channels go into the key, alpha included, so fills that differ only in opacity get
    // separate pictures.
    const std::string key = "rect" + std::to_string(fill.r) + "," + std::to_string(fill.g) + "," + std::to_string(fill.b) + "," +
                            std::to_string(fill.a) + "/" + std::to_string(border.r) + "," + std::to_string(border.g) + "," +
                            std::to_string(border.b) + "," + std::to_string(border.a);
    return Cached(key, 128, 64, [=](Canvas& c) {
        c.Box({1, 1}, {127, 63}, 18, border);
        // Drawn over the border box, so a translucent fill lets the border colour show through.
        // Inset and radius both shrink by 4, which keeps the border even around the corners.
        c.Box({5, 5}, {123, 59}, 14, fill);
        // A lighter band on the upper half gives the button its raised look.
        glm::u8vec4 shine{255, 255, 255, 40};
        // Alpha 40 mixes in about 16% white: an opaque channel of 100 becomes about 124.
        c.Box({9, 8}, {119, 30}, 10, shine);
    });
}

Sprite PanelSprite(glm::u8vec4 fill, glm::u8vec4 border) {
    const std::string key = "panel" + std::to_string(fill.r) + "," + std::to_string(fill.g) + "," + std::to_string(fill.b) + "/" +
                            std::to_string(border.r) + "," + std::to_string(border.g) + "," + std::to_string(border.b);
    return Cached(key, 256, 256, [=](Canvas& c) {
        c.Box({2, 2}, {254, 254}, 36, border);
        c.Box({12, 12}, {244, 244}, 28, fill);
    });
}

Sprite WhiteSprite() {
    // A flat colour needs no painting, so the image is built directly instead of being deferred.
    static const Sprite white{std::make_shared<Image>(4, 4, glm::u8vec4(255, 255, 255, 255))};
    return white;
}

Sprite ClearSprite() {
    static const Sprite clear{std::make_shared<Image>(4, 4, glm::u8vec4(0, 0, 0, 0))};
    return clear;
}

namespace {
// Shared by both sound icons; it stays left of x = 38 and leaves the right side for the waves or
// the cross.
void Speaker(Canvas& c) {
    c.Box({10, 24}, {26, 40}, 2, kSpriteWhite);
    c.Polygon({{22, 24}, {38, 10}, {38, 54}, {22, 40}}, kSpriteWhite);
}
}  // namespace

Sprite SoundOnSprite() {
    return Cached("soundOn", 64, 64, [](Canvas& c) {
        Speaker(c);
        // Two arcs, 4 pixels thick, at radii 12 and 21 around (36, 32). Only a wedge of about 52
        // degrees above and below the horizontal is kept; elsewhere the function returns 10, and
        // any result of 0.5 or more paints nothing.
        c.Fill(kSpriteWhite, [](glm::vec2 p) {
            glm::vec2 d = p - glm::vec2(36, 32);
            float r = glm::length(d);
            float arc = std::min(std::abs(r - 12.0f), std::abs(r - 21.0f)) - 2.0f;
            return d.x > 2.0f && std::abs(d.y) < d.x * 1.3f ? arc : 10.0f;
        });
    });
}

Sprite SoundOffSprite() {
    return Cached("soundOff", 64, 64, [](Canvas& c) {
        Speaker(c);
        c.Line({44, 22}, {60, 42}, 5, {255, 90, 80, 255});
        c.Line({60, 22}, {44, 42}, 5, {255, 90, 80, 255});
    });
}

Sprite FastForwardSprite() {
    return Cached("fastForward", 64, 64, [](Canvas& c) {
        c.Polygon({{8, 14}, {32, 32}, {8, 50}}, kSpriteWhite);
        c.Polygon({{32, 14}, {56, 32}, {32, 50}}, kSpriteWhite);
    });
}

Sprite ShopSprite() {
    return Cached("shop", 64, 64, [](Canvas& c) {
        // The box below starts at the ring's centre line and hides its lower half, so only a
        // handle remains.
        c.Ring({32, 22}, 10, 4, kSpriteWhite);
        c.Box({12, 22}, {52, 56}, 6, kSpriteWhite);
        c.Circle({32, 38}, 5, {240, 170, 40, 255});
    });
}

Sprite AdBadgeSprite() {
    return Cached("adBadge", 64, 48, [](Canvas& c) {
        c.Box({2, 2}, {62, 46}, 8, {250, 250, 250, 255});
        c.Box({6, 6}, {58, 42}, 5, {60, 170, 90, 255});
        c.Polygon({{25, 14}, {43, 24}, {25, 34}}, kSpriteWhite);
    });
}

Sprite AgentIconSprite() {
    return Cached("agentIcon", 64, 64, [](Canvas& c) {
        c.Box({18, 16}, {46, 58}, 4, kSpriteWhite);
        // Three blocks, 8 wide with gaps of 2, span exactly the body's width from 18 to 46. They
        // reach down to y = 18, into the body that starts at 16, so no seam shows.
        for (int i = 0; i < 3; ++i) c.Box({18.0f + 10.0f * static_cast<float>(i), 8}, {26.0f + 10.0f * static_cast<float>(i), 18}, 1, kSpriteWhite);
        c.Box({28, 40}, {36, 58}, 3, {80, 60, 40, 255});
    });
}

Sprite DinoIconSprite() {
    return Cached("dinoIcon", 64, 64, [](Canvas& c) {
        c.Fill(kSpriteWhite, [](glm::vec2 p) {
            glm::vec2 body = (p - glm::vec2(30, 40)) / glm::vec2(18, 12);
            glm::vec2 head = (p - glm::vec2(48, 22)) / glm::vec2(10, 8);
            // Dividing by the half axes turns each ellipse into a unit circle, and min joins the
            // two. The factor 10 brings the result back to roughly pixels: the outline is exact,
            // but the width of the soft edge varies along it.
            float d = std::min(glm::length(body) - 1.0f, glm::length(head) - 1.0f) * 10.0f;
            return d;
        });
        c.Line({14, 40}, {4, 30}, 7, kSpriteWhite);
        c.Line({40, 24}, {36, 36}, 8, kSpriteWhite);
        c.Line({24, 48}, {22, 60}, 6, kSpriteWhite);
        c.Line({36, 48}, {38, 60}, 6, kSpriteWhite);
        c.Circle({50, 20}, 2, kInk);
    });
}

// An id other than 1, 2 or 3 keeps the grey colours and gets the two-triangle scene.
Sprite EnvironmentIconSprite(int environmentId) {
    return Cached("env" + std::to_string(environmentId), 96, 96, [environmentId](Canvas& c) {
        glm::u8vec4 sky{150, 150, 150, 255}, ground{110, 110, 110, 255}, feature{200, 200, 200, 255};
        switch (environmentId) {
            case 1: sky = {140, 205, 250, 255}; ground = {110, 190, 90, 255}; feature = {40, 120, 60, 255}; break;
            case 2: sky = {250, 210, 140, 255}; ground = {230, 190, 120, 255}; feature = {70, 140, 70, 255}; break;
            case 3: sky = {190, 215, 240, 255}; ground = {245, 248, 255, 255}; feature = {60, 100, 90, 255}; break;
            default: break;
        }
        c.Circle({48, 48}, 46, {255, 255, 255, 255});
        c.Circle({48, 48}, 42, sky);
        // Taking the larger of two distances intersects the shapes: the disc and everything below
        // y = 58. This keeps the ground inside the round frame.
        c.Fill(ground, [](glm::vec2 p) { return std::max(glm::length(p - glm::vec2(48, 48)) - 42.0f, 58.0f - p.y); });
        if (environmentId == 2) {
            c.Box({44, 30}, {52, 64}, 4, feature);
            c.Box({32, 38}, {40, 52}, 4, feature);
            // Joins the side arm to the trunk, which stand 4 pixels apart.
            c.Line({36, 50}, {46, 50}, 6, feature);
            c.Circle({70, 28}, 8, {255, 240, 120, 255});
        } else {
            for (int i = 0; i < 2; ++i) {
                float x = 34.0f + 26.0f * static_cast<float>(i);
                c.Polygon({{x, 24}, {x + 13, 62}, {x - 13, 62}}, feature);
                // At y = 38 the triangle underneath is about 4.8 wide to each side, so a cap of 5
                // covers it from edge to edge.
                if (environmentId == 3) c.Polygon({{x, 24}, {x + 5, 38}, {x - 5, 38}}, {255, 255, 255, 255});
            }
        }
    });
}

Sprite StarSprite() {
    return Cached("star", 64, 64, [](Canvas& c) {
        // The larger, darker star remains visible as an outline around the smaller one.
        Star(c, {32, 34}, 30, 13, {200, 130, 20, 255});
        Star(c, {32, 34}, 25, 10, {255, 210, 60, 255});
    });
}

}  // namespace tarnhold::content::art

// --- The selection screen's pictures ---

namespace tarnhold::content::art {
namespace {

// The name is a view, which is fine here because the table below holds string literals.
struct OutfitLook {
    std::string_view name;
    glm::u8vec4 colour;
};

// Colours for OutfitIcon, matched by the full name. A piece that is not listed is still drawn by
// its prefix, but in the default colour of CharacterColour.
constexpr OutfitLook kOutfitLooks[] = {
    {"Hat Bare", {255, 214, 170, 255}},   {"Hat Cap", {50, 115, 240, 255}},      {"Hat Crown", {255, 210, 64, 255}},
    {"Hat Wizard", {128, 64, 205, 255}},  {"Hat Helmet", {205, 210, 220, 255}},  {"Hair Short", {107, 66, 31, 255}},
    {"Hair Long", {242, 204, 89, 255}},   {"Brows Straight", {40, 30, 30, 255}}, {"Brows Bushy", {40, 30, 30, 255}},
    {"Glasses Round", {255, 210, 64, 255}}, {"Glasses Shades", {20, 20, 28, 255}}, {"Gloves Leather", {115, 72, 38, 255}},
    {"Gloves Gold", {255, 210, 64, 255}}, {"Torso Tunic", {64, 128, 242, 255}},  {"Torso Armour", {205, 210, 220, 255}},
    {"Torso Robe", {140, 56, 190, 255}},  {"Legs Trousers", {51, 51, 72, 255}},  {"Legs Plate", {205, 210, 220, 255}},
    {"Shoes Boots", {77, 46, 26, 255}},   {"Shoes Sandals", {217, 178, 115, 255}}, {"Pack Satchel", {140, 90, 46, 255}},
    {"Pack Cape", {217, 38, 51, 255}},    {"Pack Quiver", {128, 82, 41, 255}},
};

// Picks the drawing by name, and the first match wins. Exact hat names must stay ahead of the
// general "Hat" branch, which draws a brimmed hat for the rest. The colour tints the garment,
// while details such as skin, gems and feathers have fixed colours.
void DrawPiece(Canvas& c, std::string_view name, glm::u8vec4 col) {
    // substr stops at the end of a shorter name, so such a name simply fails to match.
    auto starts = [&](std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; };
    // Integer halves of each channel, opaque: {50, 115, 240} becomes {25, 57, 120}.
    const glm::u8vec4 shade{glm::u8vec3(col) / glm::u8vec3(2), 255};
    // A dome (the top of a cap or a helmet) over the line y = base.
    auto dome = [&](float base, float radius, glm::u8vec4 colour) {
        // Thirteen points run from the left end over the top to the right, and the polygon's
        // closing edge makes the flat base. With base 84 and radius 34 the arc goes from (30, 84)
        // through (64, 50) to (98, 84).
        std::vector<glm::vec2> points;
        for (int i = 0; i <= 12; ++i) {
            const float a = glm::pi<float>() * static_cast<float>(i) / 12.0f;
            points.emplace_back(64.0f - std::cos(a) * radius, base - std::sin(a) * radius);
        }
        c.PolygonOf(points, colour);
    };
    // Tested before the prefixes, or "Hat None" would be drawn as a hat.
    if (name.ends_with(" None")) {
        // Nothing worn there: a crossed-out ring rather than a garment in a stand-in colour.
        const glm::u8vec4 grey{150, 155, 170, 255};
        c.Ring({64, 64}, 30, 6, grey);
        c.Line({43, 85}, {85, 43}, 6, grey);
    } else if (name == "Hat Bare") {
        c.Circle({64, 70}, 34, kSpriteSkin);
        c.Line({40, 96}, {88, 96}, 3, {120, 120, 130, 255});
    } else if (name == "Hat Cap") {
        dome(84, 34, col);
        // The peak sticks out on the right only, 16 pixels past the dome.
        c.Box({60, 78}, {114, 90}, 5, shade);
    } else if (name == "Hat Crown") {
        c.Polygon({{28, 96}, {28, 46}, {46, 70}, {64, 36}, {82, 70}, {100, 46}, {100, 96}}, col);
        c.Circle({64, 84}, 7, {220, 40, 50, 255});
    } else if (name == "Hat Wizard") {
        c.Polygon({{64, 14}, {92, 86}, {36, 86}}, col);
        c.Box({16, 84}, {112, 96}, 6, col);
        c.Circle({64, 16}, 6, {255, 210, 64, 255});
    } else if (name == "Hat Helmet") {
        dome(90, 36, col);
        c.Box({58, 40}, {70, 90}, 3, {217, 38, 38, 255});
    } else if (starts("Hat")) {
        c.Box({22, 78}, {106, 92}, 6, col);
        c.Polygon({{38, 80}, {46, 34}, {82, 34}, {90, 80}}, col);
        c.Box({38, 64}, {90, 72}, 2, kInk);
    } else if (starts("Hair")) {
        // Long hair falls below the chin; short hair stops at the ears.
        c.Circle({64, 60}, 34, col);
        if (name == "Hair Long") c.Box({26, 60}, {102, 118}, 14, col);
        else c.Box({32, 56}, {96, 80}, 10, col);
        // The face goes on last and leaves the hair as a frame around it.
        c.Circle({64, 74}, 22, kSpriteSkin);
    } else if (starts("Brows")) {
        // Bushy brows are thicker, and their inner ends rise by 8 pixels.
        c.Line({28, 60}, {56, name == "Brows Bushy" ? 52.0f : 60.0f}, name == "Brows Bushy" ? 12.0f : 7.0f, col);
        c.Line({72, name == "Brows Bushy" ? 52.0f : 60.0f}, {100, 60}, name == "Brows Bushy" ? 12.0f : 7.0f, col);
    } else if (starts("Glasses")) {
        c.Ring({42, 66}, 18, 7, col);
        c.Ring({86, 66}, 18, 7, col);
        c.Line({58, 64}, {70, 64}, 5, col);
        // The discs of radius 15 reach into the rings, which begin at 14.5, so no gap shows
        // between lens and frame.
        if (name == "Glasses Shades") {
            c.Circle({42, 66}, 15, col);
            c.Circle({86, 66}, 15, col);
        }
    } else if (starts("Gloves")) {
        c.Box({38, 40}, {90, 100}, 20, col);
        c.Box({20, 60}, {44, 84}, 10, col);
    } else if (starts("Torso")) {
        c.Polygon({{30, 40}, {50, 30}, {78, 30}, {98, 40}, {108, 64}, {92, 70}, {90, 104}, {38, 104}, {36, 70}, {20, 64}}, col);
        // The hem starts 4 pixels above the torso's lower edge so that the two join without a
        // seam.
        if (name == "Torso Robe") c.Polygon({{38, 100}, {90, 100}, {100, 118}, {28, 118}}, col);
    } else if (starts("Legs")) {
        c.Polygon({{36, 24}, {92, 24}, {96, 108}, {70, 108}, {64, 56}, {58, 108}, {32, 108}}, col);
    } else if (starts("Shoes")) {
        // Only the height of the shaft differs: boots start at y = 40, other shoes at 76. The sole
        // is common to both.
        c.Box({30, name == "Shoes Boots" ? 40.0f : 76.0f}, {62, 96}, 8, col);
        c.Box({30, 80}, {98, 100}, 10, col);
    } else if (starts("Pack")) {
        if (name == "Pack Cape") {
            c.Polygon({{40, 26}, {88, 26}, {104, 110}, {24, 110}}, col);
        } else if (name == "Pack Quiver") {
            c.Line({40, 106}, {84, 30}, 22, col);
            c.Line({76, 38}, {92, 14}, 4, kSpriteWhite);
        } else {
            c.Box({28, 40}, {100, 108}, 14, col);
            // A flap in the darker shade over the top of the bag.
            c.Box({28, 40}, {100, 62}, 10, shade);
        }
    } else {
        // A character: a face under its helmet colour.
        c.Circle({64, 70}, 32, kSpriteSkin);
        c.Circle({52, 68}, 4, kInk);
        c.Circle({76, 68}, 4, kInk);
        // Drawn after the face so that it covers the forehead.
        c.Box({30, 26}, {98, 50}, 12, col);
        c.Line({52, 86}, {76, 86}, 4, kInk);
    }
}

// "Commander" and any unknown name get the blue at the end.
glm::u8vec4 CharacterColour(std::string_view name) {
    if (name == "Ranger") return {60, 150, 70, 255};
    if (name == "Knight") return {205, 210, 220, 255};
    return {50, 115, 240, 255};
}

}  // namespace

// The "Outfit " prefix keeps these keys apart from the other pictures in the shared cache.
Sprite OutfitIcon(std::string_view name) {
    // The lambda keeps its own string, since the caller's view may no longer be valid when the
    // picture is painted.
    return Cached("Outfit " + std::string(name), 128, 128, [name = std::string(name)](Canvas& c) {
        c.Box({4, 4}, {124, 124}, 20, {245, 240, 230, 255});
        c.Box({8, 8}, {120, 120}, 17, {60, 70, 100, 255});
        glm::u8vec4 colour = CharacterColour(name);
        // A listed colour replaces the character colour chosen above.
        for (const OutfitLook& look : kOutfitLooks)
            if (look.name == name) colour = look.colour;
        DrawPiece(c, name, colour);
    });
}

}  // namespace tarnhold::content::art
