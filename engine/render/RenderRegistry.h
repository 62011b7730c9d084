#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"

namespace Engine {

class Light;
class MeshRenderer;
class ParticleEffect;
class World;

// What there is to draw (a world service: world.Service<RenderRegistry>()): the active, enabled
// mesh renderers, lights and particle effects, each list in the order its members were
// enabled. A back end walks these after each frame. The registry also advances the particle
// effects, in the late phase of every frame, on game time.
class RenderRegistry : public FrameSystem {
public:
    explicit RenderRegistry(World& world);
    RenderRegistry(const RenderRegistry&) = delete;
    RenderRegistry& operator=(const RenderRegistry&) = delete;

    const std::vector<Ref<MeshRenderer>>& MeshRenderers() const { return meshRenderers.Items(); }
    const std::vector<Ref<Light>>& Lights() const { return lights.Items(); }
    const std::vector<Ref<ParticleEffect>>& ParticleEffects() const { return particleEffects.Items(); }

    void OnFrame(FramePhase phase) override;

private:
    friend class MeshRenderer;
    friend class Light;
    friend class ParticleEffect;
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(Light& light);
    void Remove(Light& light);
    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);

    // One list in enable order. A board builds and tears down thousands of renderers at once,
    // so adding and removing find their entry through an index, and a removal only leaves a
    // hole; the holes close up the next time the list is read.
    template <class T>
    class Listing {
    public:
        void Add(T& item);
        void Remove(T& item);
        const std::vector<Ref<T>>& Items() const;

    private:
        mutable std::vector<Ref<T>> items;
        mutable std::unordered_map<const T*, std::size_t> slots;
        mutable bool HasHoles = false;
    };

    World& world;
    Listing<MeshRenderer> meshRenderers;
    Listing<Light> lights;
    Listing<ParticleEffect> particleEffects;
};

} // namespace Engine
