#pragma once
// The OpenGL 3.3 core backend. It draws each frame into its own framebuffer at screen size (so a
// screenshot reads the same pixels whatever the window does), multisampled and/or scaled when the
// pipeline asks for it, then copies the result to the window. Needs the window's context current.

#include "platform/render/RenderFrame.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform {

class Window;

class GlBackend final : public RenderBackend {
public:
    /// Throws std::runtime_error when the context is older than 3.3 or a shader does not build.
    explicit GlBackend(Window& window);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    int Render(const RenderFrame& frame) override;
    bool DrawsPixels() const override { return true; }
    Image ReadPixels() override;

private:
    struct Target {
        GLuint fbo = 0, colour = 0, depth = 0;
        glm::ivec2 size{0, 0};
        int samples = 0;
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

    void EnsureTarget(Target& target, glm::ivec2 size, int samples);
    void DestroyTarget(Target& target);
    GpuMesh& MeshFor(const MeshPtr& mesh);
    GLuint TextureFor(const ImagePtr& image, GLuint fallback);
    void BindInstanceAttributes(std::uint32_t firstInstance);
    void SetConstantInstance();
    int DrawPass(const RenderFrame& frame, const CameraPass& pass, glm::ivec2 viewport);
    int DrawUi(const RenderFrame& frame);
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
    Target m_scene, m_resolve, m_screen;
    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::unordered_map<const Image*, GpuTexture> m_textures;
    std::uint64_t m_frame = 0;
};

}  // namespace platform
