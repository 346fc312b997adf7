#include <gtest/gtest.h>

#include "platform/render/RenderBackend.h"
#include "platform/render/RenderFixture.h"
#include "platform/view/ArtHandle.h"

namespace hx {
namespace {

// A kept texture must always be the one the backend itself would give: for the same art at any size
// of the same bucket, and anew when the art, its size bucket or the backend changes, or once the
// backend's textures were thrown away.
class ArtHandleTest : public rendertest::ArtFixture {};

TEST_F(ArtHandleTest, GivesWhatTheBackendGivesThroughEveryChange) {
    auto a = createSoftwareBackend(64, 64);
    auto b = createSoftwareBackend(64, 64);
    ArtHandle handle;
    struct Ask {
        RenderBackend* backend;
        const char* art;
        int w, h;
        bool changeArt; // the art directory set again first: every texture id may name other art
    };
    b->texture("updown", 64, 64); // so b's ids for the same art differ from a's
    const Ask asks[] = {
        {a.get(), "red", 30, 30, false},   {a.get(), "red", 31, 32, false}, // the same bucket
        {a.get(), "red", 100, 30, false},  {a.get(), "bar", 100, 30, false},   {a.get(), "red", 30, 30, false},
        {b.get(), "red", 30, 30, false},   {a.get(), "bar", 100, 30, false},   {a.get(), "bar", 100, 30, true},
        {a.get(), "updown", 64, 64, true}, {a.get(), "updown", 64, 64, false}, {a.get(), "", 10, 10, false},
    };
    for (const Ask& ask : asks) {
        if (ask.changeArt) ArtLibrary::setArtDirectory(dir_);
        const TextureId kept = handle.get(*ask.backend, ask.art, ask.w, ask.h);
        EXPECT_EQ(kept, ask.backend->texture(ask.art, ask.w, ask.h)) << ask.art << " " << ask.w << "x" << ask.h;
    }
    // The backend starts over (and hands out its first ids again) before the handle is next asked.
    handle.get(*a, "bar", 100, 30);
    ArtLibrary::setArtDirectory(dir_);
    a->texture("red", 30, 30);
    a->texture("updown", 64, 64);
    EXPECT_EQ(handle.get(*a, "bar", 100, 30), a->texture("bar", 100, 30));
}

TEST_F(ArtHandleTest, AnEpochStandsUntilTheTexturesMayNameOtherArt) {
    auto backend = createSoftwareBackend(64, 64);
    backend->texture("red", 30, 30);
    const std::uint64_t before = backend->textureEpoch();
    EXPECT_NE(before, 0u);
    backend->texture("bar", 50, 50); // new art added: ids handed out before still hold
    EXPECT_EQ(backend->textureEpoch(), before);
    ArtLibrary::setVariant("hc");
    EXPECT_NE(backend->textureEpoch(), before);
    ArtLibrary::setVariant("");
    backend->texture("red", 30, 30);
    EXPECT_NE(backend->textureEpoch(), before);
    auto other = createSoftwareBackend(64, 64); // another backend's ids are its own
    other->texture("red", 30, 30);
    EXPECT_NE(other->textureEpoch(), backend->textureEpoch());
}

// A backend that makes no promise (epoch 0) is asked at every draw.
class CountingBackend : public RenderBackend {
public:
    int asked = 0;
    int width() const override { return 10; }
    int height() const override { return 10; }
    TextureId texture(std::string_view, int, int) override { return ++asked; }
    void beginFrame(Color) override {}
    void drawSprite(const SpriteDraw&) override {}
    void drawRect(Vec2f, Vec2f, Color) override {}
    void drawLine(const std::vector<Vec2f>&, float, Color) override {}
    void drawText(const TextDraw&) override {}
    Vec2f measureText(std::string_view, float, bool) override { return {}; }
    void endFrame() override {}
    bool savePng(const std::string&, std::string*) override { return false; }
};

TEST(ArtHandle, ABackendWithoutAnEpochIsAskedEveryTime) {
    CountingBackend backend;
    ArtHandle handle;
    EXPECT_EQ(handle.get(backend, "red", 8, 8), 1);
    EXPECT_EQ(handle.get(backend, "red", 8, 8), 2);
    EXPECT_EQ(backend.asked, 2);
}

} // namespace
} // namespace hx
