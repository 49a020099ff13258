#include "platform/render/GlBackend.h"

#include "platform/log/Log.h"
#include "platform/window/Window.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec4 i_base;
layout(location = 9) in vec4 i_emission;
uniform mat4 u_viewProjection;
uniform mat4 u_view;
uniform float u_outlineWidth;
uniform vec3 u_outlineCentre;
uniform vec2 u_viewport;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_colour;
out vec3 v_emission;
out float v_depth;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_normal = transpose(inverse(mat3(i_model))) * a_normal;
    v_uv = a_uv;
    v_colour = a_colour * i_base;
    v_emission = i_emission.rgb;
    v_depth = (u_view * world).z;
    gl_Position = u_viewProjection * world;
    if (u_outlineWidth > 0.0) {
        // Push each vertex away from the projected centre by a fixed number of pixels: an even rim
        // with no cracks at the hard edges of flat-shaded meshes.
        vec4 centre = u_viewProjection * i_model * vec4(u_outlineCentre, 1.0);
        vec2 away = gl_Position.xy / gl_Position.w - centre.xy / centre.w;
        float len = length(away * u_viewport);
        if (len > 1e-4) gl_Position.xy += (away * u_viewport / len) * (2.0 * u_outlineWidth / u_viewport) * gl_Position.w;
    }
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_colour;
in vec3 v_emission;
in float v_depth;
uniform sampler2D u_baseMap;
uniform sampler2D u_emissionMap;
uniform vec3 u_lightDir;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
uniform int u_unlit;
uniform int u_fogOn;
uniform vec3 u_fogColour;
uniform vec2 u_fogRange;
uniform float u_outlineWidth;
uniform vec4 u_outlineColour;
out vec4 o_colour;
void main() {
    if (u_outlineWidth > 0.0) {
        o_colour = u_outlineColour;
        return;
    }
    vec4 albedo = v_colour * texture(u_baseMap, v_uv);
    vec3 colour = albedo.rgb;
    if (u_unlit == 0) {
        vec3 n = normalize(v_normal);
        float diffuse = max(dot(n, -u_lightDir), 0.0);
        colour = albedo.rgb * (u_ambient + u_lightColour * diffuse);
        colour += v_emission * texture(u_emissionMap, v_uv).rgb;
    }
    if (u_fogOn != 0) {
        float keep = clamp((u_fogRange.y - v_depth) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
        colour = mix(u_fogColour, colour, keep);
    }
    o_colour = vec4(colour, albedo.a);
}
)";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() { o_colour = v_colour * texture(u_texture, v_uv); }
)";

GLuint Compile(GLenum type, const char* source, const char* what) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(what) + " shader: " + log);
    }
    return shader;
}

GLuint Link(const char* vs, const char* fs, const char* what) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, what);
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string(what) + " program: " + log);
    }
    return program;
}

GLuint SolidTexture(std::uint8_t value) {
    GLuint id = 0;
    const std::uint8_t px[4] = {value, value, value, 255};
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void MeshAttributes() {
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, colour)));
}

}  // namespace

GlBackend::GlBackend(Window& window) : m_window(window) {
    if (epoxy_gl_version() < 33) {
        throw std::runtime_error("OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version()));
    }
    m_lit = Link(kLitVertex, kLitFragment, "lit");
    m_ui = Link(kUiVertex, kUiFragment, "interface");
    auto at = [&](const char* name) { return glGetUniformLocation(m_lit, name); };
    m_u = {at("u_viewProjection"), at("u_view"), at("u_lightDir"), at("u_lightColour"), at("u_ambient"),
           at("u_unlit"), at("u_fogOn"), at("u_fogColour"), at("u_fogRange"), at("u_outlineWidth"),
           at("u_outlineCentre"), at("u_outlineColour"), at("u_viewport"), at("u_baseMap"), at("u_emissionMap")};
    m_uiScreen = glGetUniformLocation(m_ui, "u_screen");
    m_uiTexture = glGetUniformLocation(m_ui, "u_texture");

    glGenBuffers(1, &m_instanceVbo);
    glGenVertexArrays(1, &m_dynamicVao);
    glGenBuffers(1, &m_dynamicVbo);
    glGenBuffers(1, &m_dynamicIbo);
    glBindVertexArray(m_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_dynamicVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_dynamicIbo);
    MeshAttributes();

    glGenVertexArrays(1, &m_uiVao);
    glGenBuffers(1, &m_uiVbo);
    glGenBuffers(1, &m_uiIbo);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
    constexpr auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UiVertex, colour)));
    glBindVertexArray(0);

    m_white = SolidTexture(255);
    glGetIntegerv(GL_MAX_SAMPLES, &m_maxSamples);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        throw std::runtime_error("GL error " + std::to_string(error) + " while setting up the renderer");
    }
    Log::Info("Renderer: {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

GlBackend::~GlBackend() {
    for (auto& [_, m] : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [_, t] : m_textures) glDeleteTextures(1, &t.id);
    DestroyTarget(m_scene);
    DestroyTarget(m_resolve);
    DestroyTarget(m_screen);
    glDeleteTextures(1, &m_white);
    glDeleteBuffers(1, &m_instanceVbo);
    glDeleteVertexArrays(1, &m_dynamicVao);
    glDeleteBuffers(1, &m_dynamicVbo);
    glDeleteBuffers(1, &m_dynamicIbo);
    glDeleteVertexArrays(1, &m_uiVao);
    glDeleteBuffers(1, &m_uiVbo);
    glDeleteBuffers(1, &m_uiIbo);
    glDeleteProgram(m_lit);
    glDeleteProgram(m_ui);
}

void GlBackend::DestroyTarget(Target& target) {
    if (target.fbo) glDeleteFramebuffers(1, &target.fbo);
    if (target.colour) glDeleteRenderbuffers(1, &target.colour);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = Target{};
}

void GlBackend::EnsureTarget(Target& target, glm::ivec2 size, int samples) {
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(m_maxSamples)));
    if (target.fbo && target.size == size && target.samples == samples) return;
    DestroyTarget(target);
    target.size = size;
    target.samples = samples;
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glGenRenderbuffers(1, &target.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, target.colour);
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.colour);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: a {}x{} target with {} samples is not usable", size.x, size.y, samples);
    }
}

GlBackend::GpuMesh& GlBackend::MeshFor(const MeshPtr& mesh) {
    GpuMesh& gpu = m_meshes[mesh.get()];
    // A freed mesh's address can come back for a new one; the weak owner tells them apart.
    const bool stale = gpu.owner.expired() || gpu.owner.lock() != mesh;
    if (gpu.vao && !stale && gpu.revision == mesh->Revision()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        MeshAttributes();
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    gpu.owner = mesh;
    gpu.revision = mesh->Revision();
    gpu.indexCount = mesh->IsValid() ? static_cast<GLsizei>(mesh->indices.size()) : 0;
    if (!mesh->IsValid()) Log::Error("Renderer: mesh '{}' has indices out of range; not drawn", mesh->GetName());
    return gpu;
}

GLuint GlBackend::TextureFor(const ImagePtr& image, GLuint fallback) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4) {
        return fallback;
    }
    GpuTexture& gpu = m_textures[image.get()];
    const bool stale = gpu.owner.expired() || gpu.owner.lock() != image;
    if (gpu.id && !stale && gpu.revision == image->revision) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.owner = image;
    gpu.revision = image->revision;
    return gpu.id;
}

void GlBackend::BindInstanceAttributes(std::uint32_t firstInstance) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    for (int c = 0; c < 4; ++c) {
        const auto loc = static_cast<GLuint>(4 + c);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, model) + sizeof(glm::vec4) * c));
        glVertexAttribDivisor(loc, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, baseColor)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, emission)));
    glVertexAttribDivisor(9, 1);
}

void GlBackend::SetConstantInstance() {
    for (GLuint loc = 4; loc <= 9; ++loc) glDisableVertexAttribArray(loc);
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 0, 0, 0, 1);
    glVertexAttrib4f(8, 1, 1, 1, 1);
    glVertexAttrib4f(9, 0, 0, 0, 1);
}

int GlBackend::DrawPass(const RenderFrame& frame, const CameraPass& pass, glm::ivec2 viewport) {
    if (pass.clear == CameraClearFlags::SolidColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clear == CameraClearFlags::DepthOnly) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glUseProgram(m_lit);
    const glm::mat4 viewProjection = pass.projection * pass.view;
    glUniformMatrix4fv(m_u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(m_u.view, 1, GL_FALSE, glm::value_ptr(pass.view));
    glUniform3fv(m_u.lightDir, 1, glm::value_ptr(frame.light.direction));
    glUniform3fv(m_u.lightColour, 1, glm::value_ptr(frame.light.color));
    glUniform3fv(m_u.ambient, 1, glm::value_ptr(frame.light.ambient));
    glUniform1i(m_u.fogOn, frame.fog.enabled ? 1 : 0);
    glUniform3f(m_u.fogColour, frame.fog.color.r, frame.fog.color.g, frame.fog.color.b);
    glUniform2f(m_u.fogRange, frame.fog.start, frame.fog.end);
    glUniform2f(m_u.viewport, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    glUniform1i(m_u.baseMap, 0);
    glUniform1i(m_u.emissionMap, 1);

    int calls = 0;
    for (std::uint32_t i = 0; i < pass.batchCount; ++i) {
        const DrawBatch& b = frame.batches[pass.firstBatch + i];
        if (b.instanceCount == 0 && b.indexCount == 0) continue;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        if (b.transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glUniform1i(m_u.unlit, b.unlit ? 1 : 0);
        // Widths are screen pixels; the scene target may be scaled.
        glUniform1f(m_u.outlineWidth, b.kind == DrawKind::Outline ? b.outlineWidth * frame.renderScale : 0.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.baseMap, m_white));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.emissionMap, m_white));

        if (b.kind == DrawKind::Dynamic) {
            glDisable(GL_CULL_FACE);
            glBindVertexArray(m_dynamicVao);
            SetConstantInstance();
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           Offset(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
            ++calls;
            continue;
        }
        if (!b.mesh) continue;
        GpuMesh& gpu = MeshFor(b.mesh);
        if (gpu.indexCount == 0) continue;
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        if (b.kind == DrawKind::Outline) {
            glCullFace(GL_FRONT);
            const glm::vec3 centre = b.mesh->GetBounds().Center();
            glUniform3fv(m_u.outlineCentre, 1, glm::value_ptr(centre));
            glUniform4fv(m_u.outlineColour, 1, glm::value_ptr(b.outlineColor));
        } else {
            glCullFace(GL_BACK);
        }
        glBindVertexArray(gpu.vao);
        BindInstanceAttributes(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++calls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

int GlBackend::DrawUi(const RenderFrame& frame) {
    const UiDrawList& ui = frame.ui;
    if (ui.batches.empty() || ui.vertices.empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_ui);
    glUniform2f(m_uiScreen, static_cast<float>(frame.size.x), static_cast<float>(frame.size.y));
    glUniform1i(m_uiTexture, 0);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)), ui.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(std::uint32_t)),
                 ui.indices.data(), GL_STREAM_DRAW);
    int calls = 0;
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawList::Batch& b : ui.batches) {
        if (b.indexCount == 0) continue;
        if (static_cast<std::size_t>(b.firstIndex) + b.indexCount > ui.indices.size()) {
            Log::Error("Renderer: interface batch past the end of its indices; skipped");
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.image, m_white));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return calls;
}

int GlBackend::Render(const RenderFrame& frame) {
    const glm::ivec2 screen = glm::max(frame.size, glm::ivec2(1));
    const glm::ivec2 scaled = glm::max(glm::ivec2(glm::vec2(screen) * frame.renderScale), glm::ivec2(1));
    const int samples = std::clamp(frame.msaaSamples, 1, std::max(1, static_cast<int>(m_maxSamples)));
    EnsureTarget(m_screen, screen, 1);
    const bool direct = samples == 1 && scaled == screen;
    if (!direct) EnsureTarget(m_scene, scaled, samples);
    Target& sceneTarget = direct ? m_screen : m_scene;

    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const std::size_t instanceBytes = frame.instances.size() * sizeof(InstanceData);
    if (instanceBytes > m_instanceCapacity) {
        m_instanceCapacity = std::max(instanceBytes, m_instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr, GL_STREAM_DRAW);  // orphan
    }
    if (instanceBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceBytes), frame.instances.data());
    if (!frame.dynamicVertices.empty()) {
        glBindVertexArray(m_dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_dynamicVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.dynamicVertices.size() * sizeof(MeshVertex)),
                     frame.dynamicVertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.dynamicIndices.size() * sizeof(std::uint32_t)),
                     frame.dynamicIndices.data(), GL_STREAM_DRAW);
        glBindVertexArray(0);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
    glViewport(0, 0, sceneTarget.size.x, sceneTarget.size.y);
    glDisable(GL_SCISSOR_TEST);
    if (samples > 1) glEnable(GL_MULTISAMPLE);
    int calls = 0;
    if (frame.passes.empty() || frame.passes.front().clear != CameraClearFlags::SolidColor) {
        // Without a camera clearing it the target would show the previous frame.
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraPass& pass : frame.passes) calls += DrawPass(frame, pass, sceneTarget.size);

    if (!direct) {
        if (samples > 1 && scaled != screen) {
            EnsureTarget(m_resolve, scaled, 1);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolve.fbo);
            glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, scaled.x, scaled.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolve.fbo);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scene.fbo);
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_screen.fbo);
        glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                          scaled == screen ? GL_NEAREST : GL_LINEAR);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, m_screen.fbo);
    glViewport(0, 0, screen.x, screen.y);
    calls += DrawUi(frame);

    // Show it: copy to the window's own framebuffer, stretched to its drawable size.
    const glm::ivec2 drawable = m_window.DrawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen.x, screen.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                      drawable == screen ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    if (GLenum error = glGetError(); error != GL_NO_ERROR) Log::Error("Renderer: GL error {} in a frame", error);
    if (++m_frame % 120 == 0) Purge();
    return calls;
}

void GlBackend::Purge() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

Image GlBackend::ReadPixels() {
    if (!m_screen.fbo) return {};
    Image image(m_screen.size.x, m_screen.size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screen.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> rows(image.rgba.size());
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top.
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(rows.data() + static_cast<std::size_t>(image.height - 1 - y) * stride, stride,
                    image.rgba.data() + static_cast<std::size_t>(y) * stride);
    }
    return image;
}

}  // namespace platform
