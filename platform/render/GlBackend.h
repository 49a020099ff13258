#pragma once
// The OpenGL 3.3 core backend. It draws each frame into its own framebuffer at screen size (so a
// screenshot reads the same pixels whatever the window does), then copies the result to the
// window (offscreen, only when the window's back buffer is read). Needs the window's context current.
//
// A frame that asks for nothing more is drawn straight into that framebuffer. Otherwise the scene
// is drawn at the pipeline's scale (multisampled when it asks) into textures, and full-screen
// passes follow at that scale before the result is stretched to the screen:
//   post-processing   the emission the lit shader writes to a second target is shrunk, blurred
//                     (bloom), added to the scene, tone-mapped and vignetted (4 passes)
//   fast AA           one pass (FXAA)
//   subpixel AA       edge detection, blending weights, neighbourhood blending (3 passes)
// The interface is drawn afterwards at the screen's own resolution, untouched by any of them.

#include "platform/render/RenderFrame.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform {

class Window;

/// What the driver says of itself: its name and version, and its graphics memory when it tells.
struct GlDriver {
    std::string description;
    std::optional<int> memoryMB;
};

class GlBackend final : public RenderBackend {
public:
    /// Asks the driver of the current context (on any thread).
    static GlDriver QueryDriver();
    /// Hands the driver's graphics memory to the device figures and logs the renderer, on the
    /// game's thread. Whoever makes a GlBackend does this once.
    static void Announce(const GlDriver& driver);

    /// Throws std::runtime_error when the context is older than 3.3 or a shader does not build (the
    /// full-screen passes' shaders are built by the first frame that uses them, which throws then).
    explicit GlBackend(Window& window);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    int Render(const RenderFrame& frame) override;
    void PrepareTexture(const ImagePtr& image) override;
    bool DrawsPixels() const override { return true; }
    Image ReadPixels() override;

private:
    /// The last frame into the window's own framebuffer, stretched to its drawable size.
    void Present();

    /// A framebuffer: colour (and, for the scene, emission) as renderbuffers or, single-sampled,
    /// as textures later passes read; depth only where the scene is drawn.
    struct Target {
        GLuint fbo = 0, colour = 0, emission = 0, depth = 0;
        glm::ivec2 size{0, 0};
        int samples = 0;
        bool textures = false;
        bool withEmission = false;
        bool withDepth = true;
        GLenum format = GL_RGBA8;
    };
    struct TargetSpec {
        int samples = 1;
        bool textures = false;
        bool withEmission = false;
        bool withDepth = true;
        GLenum format = GL_RGBA8;
    };
    struct PostPrograms {
        GLuint bloomDown = 0, blur = 0, composite = 0, fxaa = 0, smaaEdges = 0, smaaWeights = 0, smaaBlend = 0;
    };
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        std::uint32_t revision = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        std::weak_ptr<Image> owner;
        std::uint32_t revision = 0;
        GLuint id = 0;
    };
    struct LitUniforms {
        GLint viewProjection, view, lightDir, lightColour, ambient, unlit, fogOn, fogColour, fogRange;
        GLint outlineWidth, outlineCentre, outlineColour, viewport, baseMap, emissionMap;
    };

    void EnsureTarget(Target& target, glm::ivec2 size, const TargetSpec& spec);
    void DestroyTarget(Target& target);
    GpuMesh& MeshFor(const MeshPtr& mesh);
    GLuint TextureFor(const ImagePtr& image, GLuint fallback);
    void BindInstanceAttributes(std::uint32_t firstInstance);
    void SetConstantInstance();
    /// Draws nothing visible; see the definition.
    void ShowDriverInstanceLayouts();
    int DrawPass(const RenderFrame& frame, const CameraPass& pass, glm::ivec2 viewport);
    int DrawUi(const RenderFrame& frame);
    /// Builds the full-screen programs of the passes this frame asks for that no frame asked for
    /// yet: a quality profile links only what it uses. Throws like the constructor.
    void LinkPostPrograms(const RenderFrame& frame);
    /// Runs the frame's full-screen passes on `scene` (a texture target at the scaled size) and
    /// returns the target holding the result; adds the passes drawn to `calls`.
    Target& PostProcess(const RenderFrame& frame, Target& scene, int& calls);
    /// One full-screen pass into `target` reading `source` on texture unit 0.
    void Fullscreen(Target& target, GLuint source);
    /// The sky's colour must not glow: the emission target is cleared to black, not to it.
    void ClearEmission();
    void Purge();

    Window& m_window;
    GLuint m_lit = 0, m_ui = 0;
    LitUniforms m_u{};
    GLint m_uiScreen = -1, m_uiTexture = -1;
    GLuint m_instanceVbo = 0;
    std::size_t m_instanceCapacity = 0;
    GLuint m_dynamicVao = 0, m_dynamicVbo = 0, m_dynamicIbo = 0;
    GLuint m_uiVao = 0, m_uiVbo = 0, m_uiIbo = 0;
    GLuint m_white = 0;
    GLint m_maxSamples = 1;
    PostPrograms m_post;
    GLuint m_fullscreenVao = 0;
    Target m_scene, m_resolve, m_screen;
    Target m_bloomA, m_bloomB, m_composite, m_aa, m_edges, m_weights;
    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::unordered_map<const Image*, GpuTexture> m_textures;
    std::uint64_t m_frame = 0;
    bool m_drawingEmission = false;
};

}  // namespace platform
