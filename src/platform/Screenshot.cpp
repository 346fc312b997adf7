#include "platform/Screenshot.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/render/RenderBackend.h"

namespace hx {

namespace {
RenderBackend* source = nullptr;
} // namespace

std::filesystem::path Screenshot::folder(const std::string& pictures, const std::string& home) {
    const std::filesystem::path base =
        !pictures.empty() ? std::filesystem::path(pictures) : std::filesystem::path(home) / "Pictures";
    return base / "hexpop";
}

std::string Screenshot::fileName(std::tm when, const std::string& label) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &when);
    std::string name = std::string("hexpop-") + stamp;
    if (!label.empty()) {
        name += '-';
        for (char c : label) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '-';
    }
    return name + ".png";
}

std::function<std::string()>& Screenshot::label() {
    static std::function<std::string()> l;
    return l;
}

void Screenshot::setSource(RenderBackend* backend) {
    source = backend;
}

bool Screenshot::take(std::string* where) {
    if (!source) return false;
    const char* pics = std::getenv("XDG_PICTURES_DIR");
    const char* home = std::getenv("HOME");
    const auto dir = folder(pics ? pics : "", home ? home : ".");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const auto path = dir / fileName(local, label() ? label()() : std::string());
    std::string error;
    if (!source->savePng(path.string(), &error)) {
        std::fprintf(stderr, "hexpop: the screenshot was not written (%s)\n", error.c_str());
        return false;
    }
    std::fprintf(stderr, "hexpop: screenshot %s\n", path.c_str());
    if (where) *where = path.string();
    return true;
}

} // namespace hx
