#include "platform/audio/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/ClipLibrary.h"

namespace hx {

namespace {

bool g_open = false;
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

int toMixVolume(float volume) {
    return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<SdlMixer> SdlMixer::create(std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<SdlMixer> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (g_open) return fail("an audio device is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("cannot start SDL audio: ") + SDL_GetError());
    // No format changes allowed: SDL converts to the device behind the scenes, so our PCM plays as is.
    if (Mix_OpenAudioDevice(AudioClip::kRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr, 0) != 0) {
        std::string why = std::string("cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const bool native = rate == AudioClip::kRate && format == AUDIO_S16SYS && channels == AudioClip::kChannels;
    const char* driver = SDL_GetCurrentAudioDriver();
    g_open = true;
    return std::unique_ptr<SdlMixer>(new SdlMixer(native, driver ? driver : "unknown"));
}

SdlMixer::SdlMixer(bool nativeFormat, std::string driver) : nativeFormat_(nativeFormat), driver_(std::move(driver)) {
    channelOwner_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
}

SdlMixer::~SdlMixer() {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

std::string SdlMixer::deviceInfo() const {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    return std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels, driver " + driver_ +
           (nativeFormat_ ? "" : " (converted)");
}

Mix_Chunk* SdlMixer::chunk(std::string_view clip) {
    if (const auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    const AudioClip* pcm = ClipLibrary::instance().find(clip);
    if (!pcm || pcm->samples.empty()) return nullptr;
    Mix_Chunk* made = nullptr;
    if (nativeFormat_) {
        // The library keeps its clips for the whole run, so the chunk can point straight at them.
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm->samples.data()));
        made = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(pcm->samples.size() * sizeof(std::int16_t)));
    } else {
        converted_.push_back(wavBytes(*pcm));
        auto& wav = converted_.back();
        made = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    if (!made) return nullptr;
    chunks_.emplace(std::string(clip), made);
    return made;
}

int SdlMixer::play(Mix_Chunk* chunk, float volume, bool loop, int owner) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(channelOwner_.size()) < kMostChannels) {
        const int more = std::min(kMostChannels, static_cast<int>(channelOwner_.size()) * 2);
        channelOwner_.resize(static_cast<std::size_t>(Mix_AllocateChannels(more)), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return -1;
    Mix_Volume(channel, toMixVolume(volume));
    if (paused_) Mix_Pause(channel);
    if (channel >= static_cast<int>(channelOwner_.size()))
        channelOwner_.resize(static_cast<std::size_t>(channel) + 1, 0);
    channelOwner_[static_cast<std::size_t>(channel)] = owner;
    return channel;
}

bool SdlMixer::playOneShot(std::string_view clip, float volume) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return false;
    play(c, volume, false, 0); // when every channel is busy the sound is dropped, as a device would
    return true;
}

int SdlMixer::startVoice(std::string_view clip, float volume, bool loop) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return -1;
    const int id = nextVoice_++;
    const int channel = play(c, volume, loop, id);
    // A voice that found no channel is still a voice; it has simply ended already.
    voices_[id] = Voice{channel, c};
    return id;
}

void SdlMixer::setVoiceVolume(int voice, float volume) {
    if (voicePlaying(voice)) Mix_Volume(voices_.at(voice).channel, toMixVolume(volume));
}

void SdlMixer::stopVoice(int voice) {
    if (voicePlaying(voice)) Mix_HaltChannel(voices_.at(voice).channel);
    voices_.erase(voice);
}

bool SdlMixer::voicePlaying(int voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.channel < 0) return false;
    const int ch = it->second.channel;
    return channelOwner_[static_cast<std::size_t>(ch)] == voice && Mix_Playing(ch) &&
           Mix_GetChunk(ch) == it->second.chunk;
}

void SdlMixer::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SdlMixer::update(double) {
    // Forget voices that have ended, so the table stays small over a long session.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!voicePlaying(it->first))
            it = voices_.erase(it);
        else
            ++it;
    }
}

} // namespace hx
