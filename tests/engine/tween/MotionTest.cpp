/*
 * Runs the ready-made tweens on objects in a small world: paths, jumps, shakes, punches,
 * rotations, moves, scales and tweens over a getter and a setter. Each test starts a tween, steps
 * a known number of frames and checks the values on the way, mostly within a tolerance. One more
 * step or a few spare frames then bring the end, where many checks ask for the exact target or
 * start value. Durations turn into frames at 60 per second, so 0.1 s is six steps, and the loops
 * often stop one frame short to look at the last moving state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "TweenTestSupport.h"

using namespace Engine;
using namespace TweenTest;

namespace {

// Gives the angle in degrees between two rotations. The absolute value is needed because q and -q
// are the same rotation, and the cap at 1 because rounding can push the dot product above it,
// where acos returns NaN. A quarter turn gives a dot of 0.7071, whose acos of 45 degrees doubles
// to 90.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    float sign = glm::dot(actual, expected) < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i] * sign, expected[i], 1e-6f);
}

} // namespace

TEST(Motion, PathRunsAtConstantSpeedThroughEveryPointIn3D) {
    // The points repeat the start and one corner, as a step along a track does; the zero
    // length pieces take no time. Lengths 3 and 4 over 0.7 s: 10 units per second.
    World world;
    auto& o = world.CreateObject("o");
    std::vector<glm::vec3> points{{0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 4}};
    bool done = false;
    Tweens::Path(o, points, 0.7f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    struct Sample {
        std::int64_t frame;
        glm::vec3 expected;
    };
    // At 10 units per second frame 9 is at 1.5 units and frame 18 exactly on the repeated corner.
    // Frame 30 is at 5 units, 2 into the second leg, and frame 41 is one frame, or 1/6 unit, short
    // of the end.
    const Sample samples[] = {{9, {1.5f, 0, 0}}, {18, {3, 0, 0}}, {30, {3, 0, 2}}, {41, {3, 0, 4 - 1.0f / 6.0f}}};
    for (const Sample& s : samples) {
        StepTo(world, s.frame);
        SCOPED_TRACE(s.frame);
        ExpectNear(o.Position(), s.expected);
    }
    world.Step(Frame);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.Position(), glm::vec3(3, 0, 4));
}

TEST(Motion, PathStartsWhereTheObjectIsWhenItBeginsAndEndsOnTheLastPointUnderAnyEase) {
    World world;
    auto& parent = world.CreateObject("parent");
    parent.SetPosition({0, 5, 0});
    // Path points are world positions. With this offset and scale, writing them as local positions
    // would land somewhere else.
    parent.SetLocalScale(glm::vec3(2));
    auto& o = world.CreateObject("o", &parent);
    o.SetPosition({1, 1, 1});
    auto& hook = o.AddComponent<Hook>();
    hook.onUpdate = [&](std::int64_t frame) {
        if (frame != 2) return;
        o.SetPosition({1, 1, 0}); // where it stands when the path is made
        Tweens::Path(o, {{1, 1, 3}, {-2, 0.5f, 3}}, 0.15f).SetEase(Ease::OutSine);
    };
    world.RunFrames(2);
    // The path was made during frame 2 and has not moved the object by the end of it; its first
    // step is frame 3.
    ExpectNear(o.Position(), {1, 1, 0});
    world.Step(Frame);
    // The first leg runs along z only. One ninth of the time under OutSine covers about 0.17 of
    // roughly 6 units, so the object is still on that leg and x must not have changed.
    EXPECT_GT(o.Position().z, 0.0f); // heading for the first point
    EXPECT_NEAR(o.Position().x, 1.0f, 1e-5f);
    // The 0.15 s are nine frames: one was stepped above and eight follow here.
    world.RunFrames(8);
    ExpectNear(o.Position(), {-2, 0.5f, 3}, 1e-5f);

    LogCapture log;
    auto& still = world.CreateObject("still");
    still.SetPosition({7, 7, 7});
    bool done = false;
    // An empty path logs a message but still completes, so code waiting on OnComplete is not left
    // hanging.
    Tweens::Path(still, {}, 0.1f).OnComplete([&] { done = true; });
    EXPECT_TRUE(log.Contains("Tweens::Path: the path has no points"));
    world.RunFrames(7);
    EXPECT_TRUE(done);
    EXPECT_EQ(still.Position(), glm::vec3(7, 7, 7));
}

// Points far out or not finite make the path's length infinite or no number at all: the
// motion still ends on the last point, and no frame reads outside the points.
TEST(Motion, PathOfAnyLengthEndsOnItsLastPoint) {
    // Just under the largest float: the distance from -huge to huge, and the squares taken on the
    // way, overflow to infinity.
    const float huge = 3.4e38f;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<glm::vec3>> paths{
        {{huge, 0, 0}, {-huge, 0, 0}, {1, 2, 3}},
        {{inf, 0, 0}, {1, 2, 3}},
        {{0, nan, 0}, {1, 2, 3}},
        {{-huge, huge, 0}, {huge, -huge, 0}, {huge, huge, huge}, {1, 2, 3}},
    };
    for (size_t k = 0; k < paths.size(); ++k) {
        SCOPED_TRACE(k);
        World world;
        auto& o = world.CreateObject("o");
        bool done = false;
        Tweens::Path(o, paths[k], 0.15f).SetEase(Ease::OutSine).OnComplete([&] { done = true; });
        world.RunFrames(12);
        EXPECT_TRUE(done);
        // Exact comparison also catches NaN, which equals nothing.
        EXPECT_EQ(o.Position(), glm::vec3(1, 2, 3));
    }
}

TEST(Motion, LocalJumpRisesByItsPowerAboveTheLineAndLandsExactly) {
    struct Case {
        int jumps;
        Ease ease;
        float t;
        glm::vec3 expected; // from (0, 0, 0) to (2, 0.8, 0), power 5.5
    };
    // The height over the line is power * 4u(1 - u), with u the progress within one hop. A single
    // hop at t = 0.25 gives 5.5 * 0.75; with two hops the same moment is the middle of the first,
    // so the full 5.5. Under OutQuad the line stands at 0.75 of the way at half time, hence x =
    // 1.5 and y = 0.6, while the hop is at its peak.
    const Case cases[] = {
        {1, Ease::Linear, 0.5f, {1, 0.4f + 5.5f, 0}},
        {1, Ease::Linear, 0.25f, {0.5f, 0.2f + 5.5f * 0.75f, 0}},
        {2, Ease::Linear, 0.5f, {1, 0.4f, 0}}, // between two hops: back on the line
        {2, Ease::Linear, 0.25f, {0.5f, 0.2f + 5.5f, 0}},
        // The line follows the ease; the hops keep to the clock.
        {1, Ease::OutQuad, 0.5f, {1.5f, 0.6f + 5.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps at t = " << c.t);
        World world;
        auto& slot = world.CreateObject("slot");
        // The parent stands away from the origin, so a jump that wrote world positions would miss
        // the expected local ones.
        slot.SetPosition({10, 10, 10});
        auto& cup = world.CreateObject("cup", &slot);
        Tweens::LocalJump(cup, {2, 0.8f, 0}, 5.5f, c.jumps, 0.6f).SetEase(c.ease);
        // The jump lasts 36 frames, so t = 0.25 is frame 9 and t = 0.5 is frame 18.
        world.RunFrames(static_cast<int>(std::lround(c.t * 36.0f)));
        ExpectNear(cup.LocalPosition(), c.expected, 1e-3f);
        world.RunFrames(40);
        EXPECT_EQ(cup.LocalPosition(), glm::vec3(2, 0.8f, 0));
    }
}

TEST(Motion, ShakePositionStaysWithinItsStrengthFadesAndEndsOnTheStart) {
    World world;
    // A fixed seed makes the random jolts the same on every run.
    Random::InitState(7);
    auto& o = world.CreateObject("o");
    o.SetLocalPosition({1, 2, 3});
    const glm::vec3 strength(0.3f, 0.3f, 0.1f);
    bool done = false;
    Tweens::ShakePosition(o, 0.5f, strength).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    glm::vec3 largest(0.0f), largestLate(0.0f);
    for (int frame = 1; frame < 30; ++frame) {
        world.Step(Frame);
        glm::vec3 offset = glm::abs(o.LocalPosition() - glm::vec3(1, 2, 3));
        largest = glm::max(largest, offset);
        // Frame 24 of 30 is 80 % of the time.
        if (frame >= 24) largestLate = glm::max(largestLate, offset);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(largest[axis], strength[axis] + 1e-5f);
        // Five jolts across 0.5 s, fading: by 80 % of the time little is left.
        EXPECT_LE(largestLate[axis], 0.4f * strength[axis]);
    }
    // Without a lower bound, a shake that never moved would pass the limits above.
    EXPECT_GT(glm::length(largest), 0.1f);
    EXPECT_FALSE(done);
    world.Step(Frame);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.LocalPosition(), glm::vec3(1, 2, 3));
}

TEST(Motion, ShakeDirectionsFollowTheRandomnessAndSnappingKeepsWholeUnits) {
    World world;
    Random::InitState(11);
    // Without randomness each jolt heads straight back across the start: all on one line.
    auto& line = world.CreateObject("line");
    Tweens::ShakePosition(line, 1.0f, 1.0f, 10, 0.0f, false, false).SetEase(Ease::Linear);
    auto& grid = world.CreateObject("grid");
    grid.SetLocalPosition({5, 5, 5});
    Tweens::ShakePosition(grid, 1.0f, 3.0f, 10, 90.0f, true);
    glm::vec3 first(0.0f);
    int crossings = 0;
    for (int frame = 1; frame < 60; ++frame) {
        world.Step(Frame);
        glm::vec3 p = line.LocalPosition();
        // Close to the start the direction is mostly rounding noise, and normalizing a zero vector
        // gives NaN, so such frames are skipped.
        if (glm::length(p) > 1e-3f) {
            if (glm::length(first) == 0.0f) first = p;
            // The cross product of two unit vectors has the sine of their angle as its length, so
            // it is near zero for the same and for the opposite direction.
            EXPECT_LT(glm::length(glm::cross(glm::normalize(first), glm::normalize(p))), 1e-3f) << frame;
            // Adds one for each frame spent on the opposite side of the start from the first
            // offset.
            if (glm::dot(first, p) < 0) ++crossings;
        }
        glm::vec3 g = grid.LocalPosition();
        // The start at (5, 5, 5) is whole as well, so whole offsets leave whole positions.
        EXPECT_EQ(g, glm::round(g)) << frame;
    }
    EXPECT_GT(crossings, 10);
    world.Step(Frame);
    EXPECT_EQ(line.LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(grid.LocalPosition(), glm::vec3(5.0f));
}

TEST(Motion, ShakeScaleEndsOnTheStartScale) {
    World world;
    auto& tray = world.CreateObject("tray");
    tray.SetLocalScale(glm::vec3(0.4f));
    bool moved = false;
    Tweens::ShakeScale(tray, 0.1f, 0.08f);
    for (int frame = 1; frame < 6; ++frame) {
        world.Step(Frame);
        glm::vec3 offset = glm::abs(tray.LocalScale() - glm::vec3(0.4f));
        EXPECT_LE(glm::max(offset.x, glm::max(offset.y, offset.z)), 0.08f + 1e-5f);
        moved = moved || glm::length(offset) > 1e-3f;
    }
    EXPECT_TRUE(moved);
    world.Step(Frame);
    // Wants the start value itself back, not one that has gathered rounding from the offsets.
    EXPECT_EQ(tray.LocalScale(), glm::vec3(0.4f));
}

TEST(Motion, PunchScaleSwingsAroundTheStartAndEndsOnIt) {
    struct Case {
        float elasticity;
        bool goesPastStart;
    };
    // With elasticity 1 the scale swings back beyond its start; with 0 it only ever moves to the
    // side of the punch.
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        World world;
        auto& pointer = world.CreateObject("pointer");
        bool done = false;
        Tweens::PunchScale(pointer, glm::vec3(-0.2f), 0.2f, 2, c.elasticity).SetEase(Ease::Linear).OnComplete([&] {
            done = true;
        });
        float lowest = 1.0f, highest = 1.0f;
        for (int frame = 1; frame < 12; ++frame) {
            world.Step(Frame);
            if (frame == 1) {
                EXPECT_LT(pointer.LocalScale().x, 1.0f); // first along the punch
            }
            lowest = std::min(lowest, pointer.LocalScale().x);
            highest = std::max(highest, pointer.LocalScale().x);
        }
        // The full punch would reach 1 - 0.2 = 0.8, so the swing must cover more than half of it
        // without going further.
        EXPECT_LT(lowest, 0.9f);
        EXPECT_GE(lowest, 0.8f);
        if (c.goesPastStart) {
            EXPECT_GT(highest, 1.02f);
        } else {
            // highest begins at 1, so exact equality means no sampled frame rose above the start.
            EXPECT_EQ(highest, 1.0f);
        }
        world.Step(Frame);
        EXPECT_TRUE(done);
        EXPECT_EQ(pointer.LocalScale(), glm::vec3(1.0f));
    }
}

TEST(Motion, RotationsTakeTheShorterWayAndEndOnTheExactAngles) {
    World world;
    auto& lid = world.CreateObject("lid");
    lid.SetLocalEulerAngles({0, 350, 0});
    Tweens::LocalRotate(lid, {0, 10, 0}, 0.2f).SetEase(Ease::Linear);
    world.RunFrames(6);
    // From 350 to 10 the short way is 20 degrees, and half of it after six of twelve frames is 0,
    // the identity (w comes first). The long way would be at 180 here.
    EXPECT_LT(AngleBetween(lid.LocalRotation(), glm::quat(1, 0, 0, 0)), 0.1f); // through 0, not 180
    world.RunFrames(6);
    ExpectSameRotation(lid.LocalRotation(), EulerToQuat({0, 10, 0}));

    // World rotation under a turned parent.
    auto& parent = world.CreateObject("parent");
    parent.SetLocalEulerAngles({0, 90, 0});
    auto& tray = world.CreateObject("tray", &parent);
    Tweens::Rotate(tray, {8, 30, 0}, 0.1f);
    world.RunFrames(6);
    EXPECT_LT(AngleBetween(tray.Rotation(), EulerToQuat({8, 30, 0})), 0.1f);
    // The parent's quarter turn has to be taken out of the local rotation, which therefore stands
    // 90 degrees from the world target.
    EXPECT_GT(AngleBetween(tray.LocalRotation(), EulerToQuat({8, 30, 0})), 45.0f);
}

TEST(Motion, MovesAndScalesInWorldLocalAndSingleAxes) {
    World world;
    auto& parent = world.CreateObject("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetLocalScale(glm::vec3(2));
    auto& o = world.CreateObject("o", &parent);
    o.SetLocalPosition({1, 1, 1});
    // Four tweens share one object, so each must write its own axis only or it would undo the
    // others. World x starts at 10 + 2 * 1 = 12; reaching 0 means a local x of (0 - 10) / 2 = -5.
    Tweens::MoveX(o, 0.0f, 0.1f);       // world x
    Tweens::LocalMoveY(o, 3.0f, 0.05f); // local y, at the same time
    Tweens::LocalMoveZ(o, -1.0f, 0.1f);
    Tweens::ScaleY(o, 4.0f, 0.1f);
    world.RunFrames(3);
    EXPECT_LT(o.Position().x, 12.0f);
    // Local y takes three frames and is already exact here, while the world x tween still has
    // three to go.
    EXPECT_EQ(o.LocalPosition().y, 3.0f);
    world.RunFrames(3);
    EXPECT_NEAR(o.Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(o.LocalPosition().x, -5.0f, 1e-5f);
    EXPECT_NEAR(o.LocalPosition().y, 3.0f, 1e-5f);
    EXPECT_NEAR(o.LocalPosition().z, -1.0f, 1e-5f);
    EXPECT_EQ(o.LocalScale(), glm::vec3(1, 4, 1));

    Tweens::Move(o, {1, 2, 3}, 0.1f);
    Tweens::Scale(o, 0.5f, 0.1f);
    world.RunFrames(6);
    ExpectNear(o.Position(), {1, 2, 3}, 1e-5f);
    EXPECT_EQ(o.LocalScale(), glm::vec3(0.5f));
    Tweens::LocalMove(o, {0, 0, 0}, 0.1f);
    world.RunFrames(6);
    // Local zero is the parent's own position, whatever the scales are.
    ExpectNear(o.Position(), {10, 0, 0}, 1e-5f);
}

TEST(Motion, AnyValueCanBeTweenedThroughAGetterAndASetter) {
    World world;
    auto& o = world.CreateObject("o");
    struct Meter : Component {
        float level = 2.0f;
        glm::vec4 tint{0.0f};
    };
    auto& meter = o.AddComponent<Meter>();
    Meter* m = &meter;
    // The value type is given here as <float>; the next call leaves it to be deduced, with its
    // getter wrapped in std::function.
    Tweens::To<float>(meter, [m] { return m->level; }, [m](const float& v) { m->level = v; }, 4.0f, 0.1f)
        .SetEase(Ease::Linear);
    Tweens::To(meter, std::function<glm::vec4()>([m] { return m->tint; }),
               [m](const glm::vec4& v) { m->tint = v; }, glm::vec4(1, 2, 3, 4), 0.1f);
    world.RunFrames(3);
    // Half of the six frames under a linear ease is halfway from 2 to 4. The tint sets no ease, so
    // only its end is checked.
    EXPECT_NEAR(meter.level, 3.0f, 1e-4f);
    world.RunFrames(3);
    EXPECT_EQ(meter.level, 4.0f);
    EXPECT_EQ(meter.tint, glm::vec4(1, 2, 3, 4));
}
