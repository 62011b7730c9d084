#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace Engine {

class Component;
class World;

// A node of the scene: name, tag, active flag, transform, children and components.
// Parents own their children and the world owns the roots; create objects through World
// (CreateObject, Instantiate) and end them with World::Destroy, which takes effect at the end
// of the frame together with every descendant.
class GameObject final : public Object {
public:
    std::string name;
    std::string tag;

    World& GetWorld() const { return *world; }

    // --- activity ---
    bool IsActiveSelf() const { return _isActiveSelf; }
    bool IsActiveInHierarchy() const { return _isActiveInHierarchy; }
    void SetActive(bool active);
    // Destroy has been asked for; the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return _isDestroyRequested; }
    // Survives scene loads (applies to the object's root, as only whole trees can survive).
    void MarkPersistent();
    bool IsPersistent() const;

    // --- hierarchy ---
    GameObject* Parent() const { return parent; }
    GameObject& Root();
    // Re-parents this object (null = make it a root). With keepWorldPose the world position,
    // rotation and (as far as possible) scale stay as they are; otherwise the local values stay.
    void SetParent(GameObject* newParent, bool keepWorldPose = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    GameObject* GetChild(int index) const;
    std::vector<GameObject*> Children() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsDescendantOf(const GameObject& ancestor) const;
    // First descendant (depth first, self excluded) with this name.
    GameObject* FindChild(const std::string& childName) const;

    // --- transform ---
    glm::vec3 LocalPosition() const { return localPosition; }
    glm::quat LocalRotation() const { return localRotation; }
    glm::vec3 LocalScale() const { return localScale; }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalPosition(const glm::vec3& value);
    void SetLocalRotation(const glm::quat& value);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalScale(const glm::vec3& value);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);
    void SetEulerAngles(const glm::vec3& degrees);
    const glm::mat4& LocalToWorld() const;
    // Changes whenever the world transform may have changed (this object's or a parent's move,
    // a new parent), so a cache built from LocalToWorld stays good while it reads the same.
    std::uint64_t TransformVersion() const { return transformVersion; }
    glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;

    // --- components ---
    // Adds a component; its Awake/OnEnable run now, or at the end of the build in progress.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_isActiveInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Self first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    ~GameObject() override;

private:
    friend class World;
    friend class Component;
    explicit GameObject(World& world, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_isActiveInHierarchy) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children) child->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    void MarkTransformDirty();
    void UpdateActiveInHierarchy(bool parentActive);

    World* world;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable glm::mat4 localToWorld{1.0f};
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool IsTransformDirty = true;
    std::uint64_t transformVersion = 0;

    bool _isActiveSelf = true;
    bool _isActiveInHierarchy = true;
    bool _isDestroyRequested = false;
    bool IsDestroyCalled = false;
    bool _isPersistent = false;
};

} // namespace Engine
