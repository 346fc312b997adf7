/*
 * Answers from the kept id while backend, epoch, name and size buckets all match, and otherwise
 * asks the backend and keeps its answer.
 */
#include "platform/view/ArtHandle.h"

#include "platform/render/TextureCache.h"

namespace hx {

TextureId ArtHandle::get(RenderBackend& backend, std::string_view name, int pixelW, int pixelH) {
    const std::uint64_t epoch = backend.textureEpoch();
    const int w = TextureCache::bucket(pixelW), h = TextureCache::bucket(pixelH);
    if (epoch != 0 && epoch == epoch_ && &backend == backend_ && w == bucketW_ && h == bucketH_ && name == name_)
        return id_;
    const TextureId id = backend.texture(name, pixelW, pixelH);
    // An epoch of 0 is never kept, so a backend reporting 0 is asked again at every call.
    if (epoch != 0 && backend.textureEpoch() == epoch) { // not cleared while making it
        backend_ = &backend;
        epoch_ = epoch;
        name_.assign(name);
        bucketW_ = w;
        bucketH_ = h;
        id_ = id;
    } else {
        epoch_ = 0;
    }
    return id;
}

} // namespace hx
