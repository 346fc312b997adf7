#pragma once
// Shared by the render tests: a throwaway art directory with tiny SVGs, and a PNG reader.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "platform/render/ArtLibrary.h"

namespace hx::rendertest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Reads a PNG written by a backend; pixel() answers in 0..255 channels.
class PngImage {
public:
    explicit PngImage(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~PngImage() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    Rgba pixel(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // "Ink": a pixel that differs clearly from the given background.
    bool inkAt(int x, int y, Rgba bg) const {
        Rgba p = pixel(x, y);
        return std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 60;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

inline bool near(Rgba p, Rgba want, int tolerance = 24) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Rgba p) {
    return os << "rgba(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

inline ::testing::AssertionResult looks(Rgba got, Rgba want, int tolerance = 24) {
    if (near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << got << ", wanted " << want;
}

// A temporary art directory with known pictures:
//   red       64x64 solid red
//   bar       80x20: left half red, right half blue
//   updown    64x64: top half green, bottom half blue, one white quarter at the bottom right
//   broken    not an SVG at all
class ArtFixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ArtLibrary::artDirectory();
        std::string pattern = (std::filesystem::temp_directory_path() / "hexpop-art-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        write("red", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <rect x="0" y="0" width="64" height="64" fill="#ff0000"/></svg>)");
        write("bar", R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="20" viewBox="0 0 80 20">
  <rect x="0" y="0" width="40" height="20" fill="#ff0000"/>
  <rect x="40" y="0" width="40" height="20" fill="#0000ff"/></svg>)");
        write("updown", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <rect x="0" y="0" width="64" height="32" fill="#00ff00"/>
  <rect x="0" y="32" width="64" height="32" fill="#0000ff"/>
  <rect x="32" y="48" width="32" height="16" fill="#ffffff"/></svg>)");
        write("broken", "this is <not an svg");
        ArtLibrary::setArtDirectory(dir_);
    }
    void TearDown() override {
        ArtLibrary::setArtDirectory(saved_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& svg) { std::ofstream(dir_ / (name + ".svg")) << svg; }
    std::string out(const std::string& file) const { return (dir_ / file).string(); }

    std::filesystem::path dir_, saved_;
};

} // namespace hx::rendertest
