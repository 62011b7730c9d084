#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MixerAudioDevice.h"

namespace Engine::Backend {

// Sound in the browser: the engine's mixer feeds a Web Audio node that asks for a block of
// samples at a time. The node runs on the page's own thread, between frames, so the mixer is
// only ever touched by one side and needs no lock.
//
// Browsers keep a page silent until the player does something: the audio context is made at
// once but starts on the first touch, click or key. Until then, and while the page is hidden,
// nothing is pulled from the mixer: its voices wait where they are.
class WebAudioDevice : public MixerAudioDevice {
public:
    // Null, with the reason in `error`, when the browser has no Web Audio.
    static std::unique_ptr<WebAudioDevice> Open(std::string& error);
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    // While the page is hidden the output stops.
    void SetPaused(bool isPaused);

    // Called by the Web Audio node: the next `frames` frames, interleaved, into the device's
    // own block.
    float* MixBlock(int frames);

private:
    WebAudioDevice(int handle, int rate);

    int handle;
    std::vector<float> block;
};

} // namespace Engine::Backend
