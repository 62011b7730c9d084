#pragma once
#include <cstdint>
#include <memory>

namespace Engine {

// The detachable liveness block every engine object carries. References held across frames
// keep the block, not the object, so they can outlive it and read as empty afterwards.
struct LifeBlock {
    bool IsAlive = true;
};

// Base of everything a Ref can name (game objects and components).
// An object is alive from construction until the end of the frame in which it was destroyed;
// after that every Ref to it reads as empty, and its memory is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeBlock>& Life() const { return life; }
    bool IsAlive() const { return life->IsAlive; }
    std::uint64_t InstanceId() const { return instanceId; }

protected:
    // Called by the world just before the memory goes; from here on Refs read empty.
    void MarkDead() { life->IsAlive = false; }
    friend class World;

private:
    std::shared_ptr<LifeBlock> life;
    std::uint64_t instanceId;
};

} // namespace Engine
