#pragma once
#include "engine/time/CoroutineTypes.h"
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine {

class Time;

// What a routine may wait for. Every wait resumes in a later frame, never the current one.
struct NextFrame {};
// Resumes at the first later frame at which at least `seconds` of game time have passed.
struct WaitSeconds {
    float seconds;
};
// As WaitSeconds, on unscaled real time.
struct WaitRealSeconds {
    float seconds;
};

struct WakeCondition {
    enum class Kind { Frame, GameTime, RealTime };
    Kind kind = Kind::Frame;
    std::int64_t frame = 0;
    double start = 0;
    double seconds = 0;
};

// A timed routine: a C++20 coroutine returning Routine, started with Component::StartRoutine.
// The owning component keeps it; it is dropped (its frame destroyed) when the owner is
// destroyed or its object deactivated, so code after a wait may rely on `this` but must
// re-check every Ref it holds. Write routines as member or free functions taking their
// arguments by value: a coroutine lambda's captures die with the lambda object.
class Routine {
public:
    struct promise_type {
        WakeCondition wake;
        const Time* time = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds wait);
        std::suspend_always await_transform(WaitRealSeconds wait);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    Handle Release() { return std::exchange(handle, {}); }
    explicit operator bool() const { return static_cast<bool>(handle); }

private:
    Handle handle;
};

} // namespace Engine
