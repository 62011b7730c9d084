/*
 * Feeds the engine's mixer to a Web Audio script node. Open makes the audio context in JavaScript,
 * builds the device at that context's sample rate and then connects the node, whose callback mixes
 * a block in C++ and copies it into the two output channels. The C++ side knows its output by an
 * integer handle into a table on Module, which also keeps the pause flag and the gesture listener.
 */
#include "engine/backend/web/WebAudioDevice.h"

#include <emscripten.h>

extern "C" {
// The Web Audio node's way back into the mixer.
EMSCRIPTEN_KEEPALIVE float* SortwellWebAudioMix(Engine::Backend::WebAudioDevice* device, int frames) {
    return device->MixBlock(frames);
}
}

namespace {

// Makes the context and its node; returns a handle (> 0) or 0 when the browser has no Web
// Audio. The sample rate is written to *rate.
EM_JS(int, SortwellAudioCreate, (int* rate), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    let context;
    try {
        context = new Context({latencyHint: "interactive"});
    } catch (e) {
        return 0;
    }
    const audio = Module.sortwellAudio || (Module.sortwellAudio = {next: 1, outputs: {}});
    const handle = audio.next++;
    audio.outputs[handle] = {context: context, node: null, device: 0, isPaused: false};
    HEAP32[rate >> 2] = context.sampleRate;
    // Browsers let a page make sound only after a touch, a click or a key.
    const start = function() {
        const output = audio.outputs[handle];
        // The listeners stay after the first gesture, so a context the browser suspends later
        // starts again at the next one; a paused output is left alone.
        if (output && !output.isPaused && context.state !== "running") context.resume();
    };
    for (const name of ["pointerdown", "touchend", "mousedown", "keydown"])
        document.addEventListener(name, start, {capture: true});
    audio.outputs[handle].start = start;
    return handle;
});

// Connects the node that pulls blocks from the device.
EM_JS(void, SortwellAudioConnect, (int handle, void* device), {
    const output = Module.sortwellAudio.outputs[handle];
    const frames = 1024;
    const node = output.context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function(event) {
        const left = event.outputBuffer.getChannelData(0);
        const right = event.outputBuffer.getChannelData(1);
        // The mixer returns a byte address; shifting it by 2 gives an index into the float view,
        // so address 4096 becomes 1024.
        const block = _SortwellWebAudioMix(device, left.length) >> 2;
        // The view is fetched after the mix call, since growing the block can grow the wasm
        // memory, which replaces the view.
        const samples = HEAPF32;
        for (let i = 0; i < left.length; ++i) {
            left[i] = samples[block + 2 * i];
            right[i] = samples[block + 2 * i + 1];
        }
    };
    node.connect(output.context.destination);
    output.node = node;
});

// If the player has not acted yet, no resume is tried, and the gesture listener does it later
// because isPaused is already false.
EM_JS(void, SortwellAudioSetPaused, (int handle, int isPaused), {
    const output = Module.sortwellAudio.outputs[handle];
    if (!output) return;
    output.isPaused = !!isPaused;
    if (isPaused) output.context.suspend();
    else if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive) output.context.resume();
});

EM_JS(void, SortwellAudioClose, (int handle), {
    const output = Module.sortwellAudio.outputs[handle];
    if (!output) return;
    for (const name of ["pointerdown", "touchend", "mousedown", "keydown"])
        document.removeEventListener(name, output.start, {capture: true});
    if (output.node) {
        // The node holds a raw device pointer, so its callback is cleared before the destructor
        // lets the device's memory go.
        output.node.onaudioprocess = null;
        output.node.disconnect();
    }
    output.context.close();
    delete Module.sortwellAudio.outputs[handle];
});

} // namespace

namespace Engine::Backend {

std::unique_ptr<WebAudioDevice> WebAudioDevice::Open(std::string& error) {
    int rate = 0;
    const int handle = SortwellAudioCreate(&rate);
    // Handles count up from 1, which leaves 0 to mean failure.
    if (handle == 0) {
        error = "the browser has no Web Audio";
        return nullptr;
    }
    std::unique_ptr<WebAudioDevice> device(new WebAudioDevice(handle, rate));
    SortwellAudioConnect(handle, device.get());
    return device;
}

WebAudioDevice::WebAudioDevice(int handle, int rate) : MixerAudioDevice(rate, 2), handle(handle) {}

WebAudioDevice::~WebAudioDevice() { SortwellAudioClose(handle); }

// The returned pointer holds until the next call, which may resize the block; 1024 frames take
// 2048 floats.
float* WebAudioDevice::MixBlock(int frames) {
    block.resize(static_cast<size_t>(frames) * 2);
    mixer.Mix(block.data(), frames);
    return block.data();
}

void WebAudioDevice::SetPaused(bool isPaused) { SortwellAudioSetPaused(handle, isPaused ? 1 : 0); }

} // namespace Engine::Backend
