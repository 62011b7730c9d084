#pragma once
#include <functional>
#include <string>
#include <utility>

namespace Engine {

class GameObject;
class World;

// Something the game can instantiate many times: a builder that makes one object tree under
// the given parent (null for a root), fills in its editor fields and returns the tree's root.
// World::Instantiate runs the builder inside a build, so Awake of every component it adds runs
// only after the whole tree and all its fields are in place.
class Template {
public:
    using Builder = std::function<GameObject&(World&, GameObject* parent)>;

    Template() = default;
    Template(std::string name, Builder builder) : name(std::move(name)), builder(std::move(builder)) {}

    const std::string& Name() const { return name; }
    explicit operator bool() const { return static_cast<bool>(builder); }

private:
    friend class World;
    std::string name;
    Builder builder;
};

} // namespace Engine
