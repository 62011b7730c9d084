/*
 * Checks slot numbers before the material list is touched and keeps the renderer in the world's
 * RenderRegistry exactly between OnEnable and OnDisable.
 */
#include "engine/render/MeshRenderer.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

namespace {
std::string SlotError(const MeshRenderer& renderer, const char* operation, int index) {
    return std::string("MeshRenderer::") + operation + " on '" + renderer.GetGameObject().name + "': no slot " +
           std::to_string(index) + " (the renderer has " + std::to_string(renderer.MaterialCount()) +
           " material slots)";
}
} // namespace

MaterialPtr MeshRenderer::GetMaterial(int index) const {
    // Valid slots run from 0 to MaterialCount() - 1, so with an empty list even the default index
    // 0 ends here.
    if (index < 0 || index >= MaterialCount()) {
        Log::Error(SlotError(*this, "GetMaterial", index));
        return nullptr;
    }
    return materials[static_cast<size_t>(index)];
}

void MeshRenderer::SetMaterial(int index, MaterialPtr material) {
    if (index < 0 || index >= MaterialCount()) {
        Log::Error(SlotError(*this, "SetMaterial", index) + "; nothing changed");
        return;
    }
    // Null is stored like any other material: it empties the slot but leaves MaterialCount() as it
    // was.
    materials[static_cast<size_t>(index)] = std::move(material);
}

void MeshRenderer::OnEnable() { GetWorld().Service<RenderRegistry>().Add(*this); }

void MeshRenderer::OnDisable() { GetWorld().Service<RenderRegistry>().Remove(*this); }

} // namespace Engine
