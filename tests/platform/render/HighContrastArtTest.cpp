// High contrast: every colour a ball can have has its own art in the "hc" variant, and the white
// shapes on them differ from colour to colour, so no two colours are told apart by hue alone.
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/Accessibility.h"
#include "platform/Prefs.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/RenderBackend.h"

namespace {

constexpr int kSize = 64;
const char* const kColours[] = {"blue", "green", "red", "violet", "yellow"};

// Where the ball's shape is: the near-white pixels of the ball drawn on black, as a screenshot shows it.
std::vector<bool> shapeMask(const std::string& name) {
    auto backend = hx::createSoftwareBackend(kSize, kSize);
    hx::SpriteDraw s;
    s.texture = backend->texture(name, kSize, kSize);
    s.center = {kSize / 2.f, kSize / 2.f};
    s.size = {float(kSize), float(kSize)};
    backend->beginFrame({0, 0, 0, 1});
    backend->drawSprite(s);
    backend->endFrame();
    const std::string png = (std::filesystem::temp_directory_path() / ("hexpop-hc-" + name + ".png")).string();
    std::string why;
    EXPECT_TRUE(backend->savePng(png, &why)) << why;
    hx::rendertest::PngImage img(png);
    std::vector<bool> mask(kSize * kSize, false);
    for (int y = 0; y < img.height() && y < kSize; ++y)
        for (int x = 0; x < img.width() && x < kSize; ++x) {
            const auto p = img.pixel(x, y);
            mask[y * kSize + x] = p.r > 225 && p.g > 225 && p.b > 225;
        }
    std::filesystem::remove(png);
    return mask;
}

int count(const std::vector<bool>& m) {
    int n = 0;
    for (bool b : m) n += b;
    return n;
}

class HighContrastArt : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = hx::ArtLibrary::artDirectory();
        hx::ArtLibrary::setArtDirectory(std::filesystem::path(HEXPOP_DATA_DIR) / "art");
        hx::Prefs::useMemoryStore();
    }
    void TearDown() override {
        hx::Accessibility::setHighContrast(false);
        hx::ArtLibrary::setArtDirectory(saved_);
    }
    std::filesystem::path saved_;
};

} // namespace

TEST_F(HighContrastArt, TheSettingSwitchesEveryBallToItsOwnLargeShape) {
    std::vector<std::vector<bool>> masks;
    for (const char* c : kColours) {
        const std::string name = std::string("ball_") + c;
        const int plain = count(shapeMask(name));
        hx::Accessibility::setHighContrast(true);
        EXPECT_EQ(hx::Prefs::getInt(hx::Accessibility::kKeyHighContrast), 1);
        auto path = hx::ArtLibrary::pathOf(name);
        ASSERT_TRUE(path);
        EXPECT_EQ(path->stem().string(), name + "_hc") << "the high-contrast art of " << c;
        masks.push_back(shapeMask(name));
        EXPECT_GT(count(masks.back()), plain + kSize * kSize / 40) << c << ": the shape is larger and solid";
        hx::Accessibility::setHighContrast(false);
        EXPECT_EQ(hx::ArtLibrary::pathOf(name)->stem().string(), name) << "off again: the usual art";
    }
    // Any two colours' shapes overlap in well under nine pixels of ten of their union.
    for (std::size_t a = 0; a < masks.size(); ++a)
        for (std::size_t b = a + 1; b < masks.size(); ++b) {
            int both = 0, either = 0;
            for (int i = 0; i < kSize * kSize; ++i) {
                both += masks[a][i] && masks[b][i];
                either += masks[a][i] || masks[b][i];
            }
            EXPECT_LT(double(both) / double(either), 0.75) << kColours[a] << " and " << kColours[b] << " look alike";
        }
}
