#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Draws a mesh at its object's world transform with a list of materials, one per material slot
// (a back end that draws the mesh in one piece uses slot 0). While active and enabled it is
// listed in the world's RenderRegistry.
//
// The material list is handed out as a copy: editing the copy changes nothing until it is
// written back with SetMaterials.
class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    bool IsVisible = true;

    std::vector<MaterialPtr> GetMaterials() const { return materials; }
    void SetMaterials(std::vector<MaterialPtr> list) { materials = std::move(list); }
    int MaterialCount() const { return static_cast<int>(materials.size()); }
    // The material in a slot; null, with an error line, for a slot the renderer does not have.
    MaterialPtr GetMaterial(int index = 0) const;
    // Replaces one slot's material; a slot the renderer does not have is refused with an error
    // line (the list does not grow).
    void SetMaterial(int index, MaterialPtr material);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<MaterialPtr> materials;
};

} // namespace Engine
