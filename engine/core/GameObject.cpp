/*
 * Keeps the scene tree consistent: who owns whom, which nodes are active and where each one sits
 * in the world. Setters store local values and mark the subtree dirty; the world matrix and
 * rotation are rebuilt on the next read, parents first. World-space setters turn their input into
 * local values through the parent. Changes of activity, parent or components are passed on to the
 * world, which runs the component callbacks, so the bookkeeping here is finished before that call.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(World& world, std::string name) : name(std::move(name)), world(&world) {}

GameObject::~GameObject() {
    // Children first, then components: a component's destructor may still look at its object.
    children.clear();
    components.clear();
}

void GameObject::SetActive(bool active) {
    if (_isActiveSelf == active) return;
    _isActiveSelf = active;
    world->ActivationChanged(*this);
}

// The flag sits on whatever is the root at the time of the call; IsPersistent asks the current
// root, so moving the object under another root can change the answer.
void GameObject::MarkPersistent() { Root()._isPersistent = true; }

bool GameObject::IsPersistent() const {
    const GameObject* o = this;
    while (o->parent) o = o->parent;
    return o->_isPersistent;
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->parent) o = o->parent;
    return *o;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent; o; o = o->parent)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent) return;
    // A cycle would cut the subtree off from the roots and make the upward parent walks endless.
    if (newParent == this || (newParent && newParent->IsDescendantOf(*this))) {
        Log::Error("SetParent: " + name + " cannot become a child of itself or of its own descendant");
        return;
    }
    // Read before the move, while the old parent still defines the pose. Reading also leaves this
    // object clean, so the dirty mark further down gets through and raises the version.
    glm::vec3 worldPosition = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();

    auto& from = parent ? parent->children : world->roots;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    // Ownership is taken out first, since erasing a filled slot would delete this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    auto& to = newParent ? newParent->children : world->roots;
    to.push_back(std::move(self));
    parent = newParent;

    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRot);
        // A world scale of 6 under a parent of 2 becomes 3 locally; where the parent's axis is
        // near zero the world value is kept instead of dividing.
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            localScale[i] = std::abs(parentScale[i]) > 1e-8f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    MarkTransformDirty();
    ++world->hierarchyVersion;
    // Comes last because callbacks run here and have to see the finished move.
    world->ActivationChanged(*this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)].get();
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children.size());
    for (auto& c : children) out.push_back(c.get());
    return out;
}

int GameObject::GetSiblingIndex() const {
    auto& list = parent ? parent->children : world->roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent ? parent->children : world->roots;
    int current = GetSiblingIndex();
    if (current < 0) return;
    // The top index is still valid after the erase, where it means the end: moving A to 2 in A B C
    // D gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (auto& c : children) {
        if (c->name == childName) return c.get();
        if (auto* found = c->FindChild(childName)) return found;
    }
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject = this;
    components.push_back(std::move(component));
    ++world->hierarchyVersion;
    // During a build Awake waits until the outermost build ends. On an inactive object outside a
    // build nothing runs yet; ActivationChanged wakes the component once the object becomes
    // active.
    if (world->IsBuilding())
        world->pendingAwake.push_back(&c);
    else if (_isActiveInHierarchy)
        world->AwakeAndEnable(c);
}

// --- transform ---

void GameObject::MarkTransformDirty() {
    // A dirty object's descendants are always dirty too (a clean one needs clean ancestors),
    // so the walk can stop at the first dirty node.
    if (IsTransformDirty) return;
    IsTransformDirty = true;
    // Counts steps from clean to dirty, not writes: three moves with no read between them raise it
    // once. A cache that has read LocalToWorld left the object clean, so the next move does count.
    ++transformVersion;
    for (auto& c : children) c->MarkTransformDirty();
}

const glm::mat4& GameObject::LocalToWorld() const {
    if (IsTransformDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                          glm::scale(glm::mat4(1.0f), localScale);
        if (parent) {
            // Cleans the ancestors before this object is marked clean, the rule that the early
            // stop in MarkTransformDirty relies on.
            localToWorld = parent->LocalToWorld() * local;
            worldRotation = glm::normalize(parent->Rotation() * localRotation);
        } else {
            localToWorld = local;
            worldRotation = localRotation;
        }
        IsTransformDirty = false;
    }
    return localToWorld;
}

void GameObject::SetLocalPosition(const glm::vec3& value) {
    localPosition = value;
    MarkTransformDirty();
}

void GameObject::SetLocalRotation(const glm::quat& value) {
    localRotation = glm::normalize(value);
    MarkTransformDirty();
}

void GameObject::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

void GameObject::SetLocalScale(const glm::vec3& value) {
    localScale = value;
    MarkTransformDirty();
}

glm::vec3 GameObject::LocalEulerAngles() const { return QuatToEuler(localRotation); }

glm::vec3 GameObject::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat GameObject::Rotation() const {
    // Called for its side effect of refreshing worldRotation.
    LocalToWorld();
    return worldRotation;
}

glm::vec3 GameObject::EulerAngles() const { return QuatToEuler(Rotation()); }

glm::vec3 GameObject::LossyScale() const {
    const glm::mat4& m = LocalToWorld();
    glm::mat3 rs(m);
    // Taking the rotation out leaves the scale on the diagonal. For a rotated child under an
    // unevenly scaled parent the other elements hold skew, which is dropped, so the result is
    // approximate.
    glm::mat3 unrotated = glm::mat3_cast(glm::inverse(Rotation())) * rs;
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

void GameObject::SetPosition(const glm::vec3& worldPosition) {
    if (parent)
        SetLocalPosition(glm::vec3(glm::inverse(parent->LocalToWorld()) * glm::vec4(worldPosition, 1.0f)));
    else
        SetLocalPosition(worldPosition);
}

void GameObject::SetRotation(const glm::quat& worldRot) {
    if (parent)
        SetLocalRotation(glm::inverse(parent->Rotation()) * worldRot);
    else
        SetLocalRotation(worldRot);
}

void GameObject::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 GameObject::TransformPoint(const glm::vec3& localPoint) const {
    return glm::vec3(LocalToWorld() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 GameObject::InverseTransformPoint(const glm::vec3& worldPoint) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(worldPoint, 1.0f));
}

} // namespace Engine
