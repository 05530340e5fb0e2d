// The backend's objects on the GPU: render targets, textures of pictures and buffers of
// meshes, made on first use, refreshed when their source changes and swept when it is gone.
#include <algorithm>

#include "engine/render/GlBackendParts.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

// Reuses the target while its size and its having a depth buffer both match; otherwise everything
// is released and built anew, so the old picture is lost. A rebuild leaves the new framebuffer
// bound, an early return leaves the binding as it was, so a caller cannot rely on either.
void Target::Ensure(int w, int h, bool withDepth) {
    if (fbo && w == width && h == height && (depth != 0) == withDepth) return;
    Release();
    width = w;
    height = h;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and the default minifying filter expects mipmaps: without
    // this line it would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
}

void Target::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a second release harmless and make the next Ensure rebuild.
    fbo = color = depth = 0;
    width = height = 0;
}

// Colour and depth get the same sample count, which a complete framebuffer requires. Both are
// renderbuffers, which shaders cannot sample, so the picture has to be resolved into another
// framebuffer before it is used. After a rebuild the result tells whether the driver accepts the
// combination.
bool MultisampleTarget::Ensure(int w, int h, int samples) {
    if (fbo && w == width && h == height) return true;
    Release();
    width = w;
    height = h;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void MultisampleTarget::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    width = height = 0;
}

// Returns the texture name for an image, uploading only when the entry is new, belongs to another
// image or has an older version. Only an upload binds the texture; a cached name comes back
// unbound.
GLuint GlBackend::Texture(const std::shared_ptr<const Image>& image) {
    // The upload reads width * height pixels from the array, so a shorter one would be read past
    // its end: 4 by 2 pixels at 4 bytes each need 32 bytes. The cast comes first so that the
    // product is not worked out in int.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() < static_cast<std::size_t>(image->width) * image->height * image->bytesPerPixel())
        return white_;
    TextureEntry& e = textures_[image.get()];
    const bool stale = e.image.lock() != image;  // new entry, or a new image at a freed address
    if (e.id && !stale && e.version == image->version) return e.id;
    // A refreshed entry keeps its name, and glTexImage2D below replaces the storage, so size and
    // format may change between versions.
    if (!e.id) glGenTextures(1, &e.id);
    e.image = image;
    e.version = image->version;
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Rows are packed without padding. With the default alignment of 4, a coverage image 5 pixels
    // wide would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool coverage = image->format == PixelFormat::Alpha;
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, image->width, image->height, 0,
                 coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
    // Coverage is read as white with that alpha, so the same programs draw both kinds.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, coverage ? GL_ONE : GL_RED);
    // Swizzles and filters stay with the texture name, so they are set for both kinds: the entry
    // may have held an image of the other kind before.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, coverage ? GL_ONE : GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, coverage ? GL_ONE : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, coverage ? GL_RED : GL_ALPHA);
    // Mipmaps are built from level 0, so this has to follow the upload and be repeated at each
    // refresh.
    if (image->smooth && mipmaps_) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else if (image->smooth) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return e.id;
}

namespace {

// True when each triangle's three normals point within about 8 degrees of one another: light
// worked out at the corners and blended across then matches light worked out at every pixel.
bool FlatFaced(const std::vector<MeshVertex>& v, const std::vector<std::uint32_t>& triangles) {
    constexpr float kCos = 0.99f;
    // Indices left over after the last full triangle are ignored, and an empty list counts as
    // flat.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const vec3 a = v[triangles[i]].normal, b = v[triangles[i + 1]].normal, c = v[triangles[i + 2]].normal;
        const float la = glm::length(a), lb = glm::length(b), lc = glm::length(c);
        // A zero normal has no direction to compare.
        if (la <= 0.0f || lb <= 0.0f || lc <= 0.0f) return false;
        // Scaling by the lengths spares normalising: for normals of length 2 and 3 the dot product
        // must reach 0.99 * 6 = 5.94.
        if (glm::dot(a, b) < kCos * la * lb || glm::dot(b, c) < kCos * lb * lc || glm::dot(a, c) < kCos * la * lc)
            return false;
    }
    return true;
}

// True when the three corners of each triangle have identical colour bytes, so taking the colour
// from one corner loses no blending. An empty list passes.
bool OneColourEach(const std::vector<MeshVertex>& v, const std::vector<std::uint32_t>& triangles) {
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto& a = v[triangles[i]].color;
        if (!std::equal(a, a + 4, v[triangles[i + 1]].color) || !std::equal(a, a + 4, v[triangles[i + 2]].color)) return false;
    }
    return true;
}

}  // namespace

// Finds or makes the buffers of a mesh, which must not be null, and refills them when its version
// changes. The entry holds the mesh weakly, so the cache does not keep it alive.
GlBackend::MeshEntry* GlBackend::MeshBuffers(const std::shared_ptr<const Mesh>& mesh) {
    MeshEntry& e = meshes_[mesh->id()];
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        // The vertex array records the attribute layout and the index buffer bound while it is
        // current, so both buffers are bound before the layout is described.
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        const GLsizei s = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        // Normalised bytes: 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glBindVertexArray(0);
    }
    if (e.version == mesh->version() && e.mesh.lock() == mesh) return &e;
    e.mesh = mesh;
    e.version = mesh->version();
    const auto& v = mesh->vertices();
    // An optional array counts only if it has one element per vertex; otherwise it is ignored
    // whole and defaults fill in.
    const bool hasN = mesh->normals().size() == v.size(), hasUV = mesh->uvs().size() == v.size(),
               hasC = mesh->colors().size() == v.size();
    meshScratch_.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        MeshVertex& m = meshScratch_[i];
        m.position = v[i];
        m.normal = hasN ? mesh->normals()[i] : vec3(0, 0, -1);
        m.uv = hasUV ? mesh->uvs()[i] : vec2(0.0f);
        const Color c = hasC ? mesh->colors()[i] : Color::White();
        m.color[0] = Byte(c.r);
        m.color[1] = Byte(c.g);
        m.color[2] = Byte(c.b);
        m.color[3] = Byte(c.a);
    }
    // Compared as the bytes that are uploaded: colours that all round to white would change
    // nothing when multiplied in.
    e.colored = hasC && std::any_of(mesh->colors().begin(), mesh->colors().end(), [](const Color& c) {
        return Byte(c.r) != 255 || Byte(c.g) != 255 || Byte(c.b) != 255 || Byte(c.a) != 255;
    });
    e.flat = FlatFaced(meshScratch_, mesh->triangles());
    e.facets = OneColourEach(meshScratch_, mesh->triangles());
    const std::size_t vb = meshScratch_.size() * sizeof(MeshVertex);
    const std::size_t ib = mesh->triangles().size() * sizeof(std::uint32_t);
    // Binding an index buffer changes the current vertex array, so none may be current here, or
    // another mesh's would be altered.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    // vertexBytes is the capacity, which only grows: after 100 vertices, 60 or 80 are written in
    // place, while 120 allocate again. The index buffer works the same way.
    if (vb > e.vertexBytes) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), meshScratch_.data(), GL_DYNAMIC_DRAW);
        e.vertexBytes = vb;
    } else if (vb > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), meshScratch_.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    if (ib > e.indexBytes) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), mesh->triangles().data(), GL_DYNAMIC_DRAW);
        e.indexBytes = ib;
    } else if (ib > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), mesh->triangles().data());
    }
    // The buffer may still hold older indices behind these, so the count is kept apart from its
    // capacity.
    e.indexCount = static_cast<GLsizei>(mesh->triangles().size());
    // A track's big meshes are sent once: their staging copy is not kept for the rest of the run.
    if (meshScratch_.capacity() > kKeptScratchVertices) std::vector<MeshVertex>().swap(meshScratch_);
    return &e;
}

// Drops the entries whose image or mesh no longer exists. The GPU names are deleted before the
// erase, since the entry holds them. A texture entry taken over by a new image at the same address
// is live again and stays.
void GlBackend::Sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.image.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
