#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace Engine {

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T& item) {
    // Also sweeps out references whose objects are gone.
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}
} // namespace

RenderRegistry::RenderRegistry(World& world) : world(world) {}

void RenderRegistry::Add(MeshRenderer& renderer) { AddOnce(meshRenderers, renderer); }
void RenderRegistry::Remove(MeshRenderer& renderer) { RemoveItem(meshRenderers, renderer); }
void RenderRegistry::Add(Light& light) { AddOnce(lights, light); }
void RenderRegistry::Remove(Light& light) { RemoveItem(lights, light); }
void RenderRegistry::Add(ParticleEffect& effect) { AddOnce(particleEffects, effect); }
void RenderRegistry::Remove(ParticleEffect& effect) { RemoveItem(particleEffects, effect); }

void RenderRegistry::OnFrame(FramePhase phase) {
    if (phase != FramePhase::Late) return;
    const Time& time = world.GetTime();
    // By index, so the walk stays valid whatever the list does meanwhile.
    for (size_t i = 0; i < particleEffects.size(); ++i)
        if (ParticleEffect* effect = particleEffects[i].Get()) effect->Simulate(time);
}

} // namespace Engine
