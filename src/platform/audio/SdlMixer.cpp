#include "platform/audio/SdlMixer.h"

#include <SDL.h>

#include "platform/WebPage.h"
#include "platform/audio/ClipLibrary.h"

namespace hx {

namespace {

bool g_open = false;
constexpr int kBufferFrames = 1024; // about 23 ms: short enough that a sound follows its cause

} // namespace

std::unique_ptr<SdlMixer> SdlMixer::create(std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<SdlMixer> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (g_open) return fail("an audio device is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("cannot start SDL audio: ") + SDL_GetError());
    std::unique_ptr<SdlMixer> mixer(new SdlMixer);
    SDL_AudioSpec want{};
    want.freq = AudioClip::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = AudioClip::kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlMixer::fill;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // No format changes allowed: SDL converts to the device behind the scenes, so our PCM plays as is.
    mixer->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mixer->device_ == 0) {
        std::string why = std::string("cannot open the audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    mixer->driver_ = driver ? driver : "unknown";
    g_open = true;
    SDL_PauseAudioDevice(mixer->device_, 0);
#if defined(__EMSCRIPTEN__)
    // A page has no helper thread: one clip is made between two frames, music first.
    auto order = std::make_shared<std::vector<std::string>>(ClipLibrary::warmUpOrder());
    WebPage::addIdleWork([order, next = std::size_t(0)]() mutable {
        if (next < order->size()) ClipLibrary::instance().find((*order)[next++]);
        return next < order->size();
    });
#else
    mixer->warmUp_ = std::thread([m = mixer.get(), order = ClipLibrary::warmUpOrder()] {
        for (const std::string& name : order) {
            if (m->closing_) return;
            ClipLibrary::instance().find(name);
        }
    });
#endif
    return mixer;
}

SdlMixer::~SdlMixer() {
    closing_ = true;
    if (warmUp_.joinable()) warmUp_.join(); // at most the clip under way is finished
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for a fill under way
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
    }
}

void SdlMixer::fill(void* self, std::uint8_t* stream, int bytes) {
    auto& m = *static_cast<SdlMixer*>(self);
    std::lock_guard lock(m.mutex_);
    m.mix_.render(reinterpret_cast<std::int16_t*>(stream), bytes / int(AudioClip::kChannels * sizeof(std::int16_t)));
}

std::string SdlMixer::deviceInfo() const {
    return std::to_string(AudioClip::kRate) + " Hz, " + std::to_string(AudioClip::kChannels) + " channels, driver " +
           driver_;
}

bool SdlMixer::playOneShot(std::string_view clip, float volume) {
    const AudioClip* pcm = ClipLibrary::instance().find(clip);
    if (!pcm || pcm->samples.empty()) return false;
    std::lock_guard lock(mutex_);
    mix_.start(*pcm, 0, volume, false); // when every voice is busy the sound is dropped, as a device would
    return true;
}

bool SdlMixer::playOwnedOneShot(std::uint64_t owner, std::string_view clip, float ownerVolume, float scale) {
    const AudioClip* pcm = ClipLibrary::instance().find(clip);
    if (!pcm || pcm->samples.empty()) return false;
    std::lock_guard lock(mutex_);
    mix_.startOwned(*pcm, owner, ownerVolume, scale);
    return true;
}

void SdlMixer::setOwnerVolume(std::uint64_t owner, float ownerVolume) {
    std::lock_guard lock(mutex_);
    mix_.setOwnerVolume(owner, ownerVolume);
}

int SdlMixer::startVoice(std::string_view clip, float volume, bool loop) {
    const AudioClip* pcm = ClipLibrary::instance().find(clip);
    if (!pcm || pcm->samples.empty()) return -1;
    std::lock_guard lock(mutex_);
    const int id = nextVoice_++;
    // A voice that found no room is still a voice; it has simply ended already.
    mix_.start(*pcm, id, volume, loop);
    return id;
}

void SdlMixer::setVoiceVolume(int voice, float volume) {
    std::lock_guard lock(mutex_);
    mix_.setVolume(voice, volume);
}

void SdlMixer::stopVoice(int voice) {
    std::lock_guard lock(mutex_);
    mix_.stop(voice);
}

bool SdlMixer::voicePlaying(int voice) const {
    if (voice <= 0) return false;
    std::lock_guard lock(mutex_);
    return mix_.playing(voice);
}

void SdlMixer::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0); // every voice holds where it is
}

void SdlMixer::update(double) {}

} // namespace hx
