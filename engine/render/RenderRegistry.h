#pragma once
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

    const std::vector<Ref<MeshRenderer>>& MeshRenderers() const { return meshRenderers; }
    const std::vector<Ref<Light>>& Lights() const { return lights; }
    const std::vector<Ref<ParticleEffect>>& ParticleEffects() const { return particleEffects; }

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

    World& world;
    std::vector<Ref<MeshRenderer>> meshRenderers;
    std::vector<Ref<Light>> lights;
    std::vector<Ref<ParticleEffect>> particleEffects;
};

} // namespace Engine
