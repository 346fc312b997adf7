#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/RenderBackend.h"

namespace hx {

// The texture a drawn thing was given for its art at its last draw, kept so the art is not looked up
// by name at every draw: asked of the backend again only when the name or the size bucket changed,
// when it is another backend, or when the backend's ids may name other art now (textureEpoch). It
// gives exactly the id the backend would give.
class ArtHandle {
public:
    TextureId get(RenderBackend& backend, std::string_view name, int pixelW, int pixelH);

private:
    const RenderBackend* backend_ = nullptr;
    std::uint64_t epoch_ = 0; // 0: nothing kept
    std::string name_;
    int bucketW_ = 0, bucketH_ = 0;
    TextureId id_ = -1;
};

} // namespace hx
