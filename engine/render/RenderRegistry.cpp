#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace Engine {

template <class T>
void RenderRegistry::Listing<T>::Add(T& item) {
    // An index entry counts only while its slot still names the item: one left by an object
    // freed without its callbacks may carry the address of a new one.
    auto found = slots.find(&item);
    if (found != slots.end() && items[found->second].Get() == &item) return;
    slots[&item] = items.size();
    items.emplace_back(&item);
}

template <class T>
void RenderRegistry::Listing<T>::Remove(T& item) {
    auto found = slots.find(&item);
    if (found == slots.end()) return;
    if (items[found->second].Get() == &item) {
        items[found->second] = Ref<T>();
        HasHoles = true;
    }
    slots.erase(found);
}

template <class T>
const std::vector<Ref<T>>& RenderRegistry::Listing<T>::Items() const {
    // Also sweeps out references whose objects are gone (freed without their callbacks).
    if (HasHoles) {
        std::erase_if(items, [](const Ref<T>& r) { return !r; });
        slots.clear();
        for (std::size_t i = 0; i < items.size(); ++i) slots[items[i].Get()] = i;
        HasHoles = false;
    }
    return items;
}

template class RenderRegistry::Listing<MeshRenderer>;
template class RenderRegistry::Listing<Light>;
template class RenderRegistry::Listing<ParticleEffect>;

RenderRegistry::RenderRegistry(World& world) : world(world) {}

void RenderRegistry::Add(MeshRenderer& renderer) { meshRenderers.Add(renderer); }
void RenderRegistry::Remove(MeshRenderer& renderer) { meshRenderers.Remove(renderer); }
void RenderRegistry::Add(Light& light) { lights.Add(light); }
void RenderRegistry::Remove(Light& light) { lights.Remove(light); }
void RenderRegistry::Add(ParticleEffect& effect) { particleEffects.Add(effect); }
void RenderRegistry::Remove(ParticleEffect& effect) { particleEffects.Remove(effect); }

void RenderRegistry::OnFrame(FramePhase phase) {
    if (phase != FramePhase::Late) return;
    const Time& time = world.GetTime();
    // By index, so the walk stays valid whatever the list does meanwhile.
    for (size_t i = 0; i < particleEffects.Items().size(); ++i)
        if (ParticleEffect* effect = particleEffects.Items()[i].Get()) effect->Simulate(time);
}

} // namespace Engine
