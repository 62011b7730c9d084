/*
 * Drives a particle effect through a world stepped at 60 frames per second and reads back its
 * particles and state. The fixture gives each test a fresh world with one object carrying the
 * effect; a test sets the public fields, calls Play, which emits the burst at once, and then steps
 * the world to move and age the particles. When Play is called matters: particles played between
 * frames move in the next step, those played from an Update one frame later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Plays an effect from its first Update, the way game code does mid-frame.
class Player : public Component {
public:
    Ref<ParticleEffect> effect;

protected:
    void Update() override {
        // Play restarts a running effect, so without the IsPlaying check each frame would throw
        // the particles back to the emitter.
        if (effect && !effect->IsPlaying()) effect->Play();
    }
};

struct ParticleFixture : ::testing::Test {
    // The order of these members matters: the object is created from the world and the effect is
    // added to the object.
    World world;
    GameObject& object = world.CreateObject("effect");
    ParticleEffect& effect = object.AddComponent<ParticleEffect>();

    void SetUp() override {
        // A fixed seed makes the random launches the same in every run.
        Random::InitState(7);
        world.Step(Frame);
    }
};

} // namespace

TEST_F(ParticleFixture, PlayEmitsTheBurstAtTheObjectWithinTheParticleCap) {
    struct Case {
        int burst;
        int cap;
        int expected;
    };
    object.SetPosition({1, 2, 3});
    // The same effect is played again for each case, so the counts also show that Play drops
    // earlier particles. A burst of 10 under a cap of 3 gives 3, and a burst of 0 still counts as
    // playing.
    for (Case c : {Case{5, 256, 5}, Case{0, 256, 0}, Case{10, 3, 3}}) {
        SCOPED_TRACE("burst " + std::to_string(c.burst) + ", cap " + std::to_string(c.cap));
        effect.burstCount = c.burst;
        effect.maxParticles = c.cap;
        effect.Play();
        EXPECT_TRUE(effect.IsPlaying());
        ASSERT_EQ(effect.ParticleCount(), c.expected);
        for (const Particle& p : effect.Particles()) EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
        world.Step(Frame);
        for (const Particle& p : effect.Particles()) EXPECT_NE(p.position, glm::vec3(1, 2, 3));
    }
}

TEST_F(ParticleFixture, ParticlesPlayedMidFrameFirstMoveInTheNextFrame) {
    effect.burstCount = 4;
    world.CreateObject("player").AddComponent<Player>().effect = &effect;
    world.Step(Frame); // Player plays; the late phase of this frame leaves the burst in place
    ASSERT_EQ(effect.ParticleCount(), 4);
    for (const Particle& p : effect.Particles()) EXPECT_EQ(p.position, object.Position());
    world.Step(Frame);
    for (const Particle& p : effect.Particles()) EXPECT_NE(p.position, object.Position());
}

TEST_F(ParticleFixture, ParticlesExpireAfterTheirLifetimeAndTheEffectEnds) {
    effect.burstCount = 8;
    effect.lifetime = 0.5f;
    effect.duration = 0.2f;
    effect.Play();
    // 29 frames are about 0.483 s, just short of the 0.5 s lifetime; the 30th frame reaches it.
    // The effect stays playing after emission ends for as long as particles live.
    world.RunFrames(29);
    EXPECT_EQ(effect.ParticleCount(), 8);
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_FALSE(effect.IsEmitting()); // the 0.2 s of emission are over
    world.Step(Frame); // 0.5 s after Play
    EXPECT_EQ(effect.ParticleCount(), 0);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleFixture, StopClearsAtOnceAndPlayRestarts) {
    effect.burstCount = 6;
    effect.lifetime = 5;
    effect.emissionRate = 30;
    effect.Play();
    world.RunFrames(10);
    // Ten frames at 30 particles per second add about 5 to the burst of 6, and the 5 s lifetime
    // keeps any from expiring.
    EXPECT_GT(effect.ParticleCount(), 6);

    effect.Play(); // restart: only the fresh burst, back at the emitter
    EXPECT_EQ(effect.ParticleCount(), 6);
    for (const Particle& p : effect.Particles()) EXPECT_EQ(p.position, object.Position());

    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(effect.ParticleCount(), 0);
    world.RunFrames(10);
    EXPECT_EQ(effect.ParticleCount(), 0);

    // StopEmitting lets the live ones finish.
    effect.Play();
    effect.StopEmitting();
    world.RunFrames(10);
    EXPECT_EQ(effect.ParticleCount(), 6);
    EXPECT_TRUE(effect.IsPlaying());
}

TEST_F(ParticleFixture, RateEmitsOverTheDurationAndLoopingRepeatsTheBurst) {
    effect.burstCount = 0;
    effect.emissionRate = 20;
    effect.duration = 1;
    effect.lifetime = 10;
    effect.Play();
    // 0.5 s at 20 per second gives 10. The next second holds only 0.5 s of emission, which gives
    // the other 10, and the 10 s lifetime makes the count equal to the total emitted.
    world.RunFor(0.5);
    EXPECT_EQ(effect.ParticleCount(), 10);
    world.RunFor(1.0);
    EXPECT_EQ(effect.ParticleCount(), 20); // no more after the duration

    effect.emissionRate = 0;
    effect.burstCount = 3;
    effect.duration = 0.25f;
    effect.IsLooping = true;
    effect.Play();
    world.RunFor(1.0); // bursts at 0, 0.25, 0.5, 0.75 and 1.0 s
    // Five bursts of 3, with none expired; the 20 particles from before went when Play restarted
    // the effect.
    EXPECT_EQ(effect.ParticleCount(), 15);
    EXPECT_TRUE(effect.IsEmitting());
}

TEST_F(ParticleFixture, ParticlesFlyInsideTheConeAndFall) {
    effect.burstCount = 50;
    effect.spread = 0;
    effect.speedVariation = 0;
    effect.startSpeed = 4;
    effect.gravity = {0, -10, 0};
    object.SetLocalEulerAngles({0, 0, -90}); // up turned to +x
    effect.Play();
    world.Step(Frame);
    for (const Particle& p : effect.Particles()) {
        EXPECT_NEAR(p.velocity.x, 4.0f, 1e-4f);
        // After one step gravity has added -10 / 60, about -0.167, to a launch with no upward
        // part.
        EXPECT_NEAR(p.velocity.y, -10.0f * Frame, 1e-4f);
        EXPECT_NEAR(p.velocity.z, 0.0f, 1e-4f);
    }

    effect.spread = 45;
    effect.Play();
    world.Step(Frame);
    for (const Particle& p : effect.Particles()) {
        // Takes the single frame of gravity back out to recover the launch velocity, so exactly
        // one step may pass between Play and this check. Its angle to +x may be at most 45
        // degrees, a cosine of at least 0.707.
        glm::vec3 launch = p.velocity - effect.gravity * Frame;
        EXPECT_GE(glm::dot(glm::normalize(launch), glm::vec3(1, 0, 0)), std::cos(glm::radians(45.0f)) - 1e-4f);
    }
}

TEST_F(ParticleFixture, RunsOnGameTimeAndStopsWithItsObject) {
    effect.lifetime = 0.1f;
    effect.Play();
    world.GetTime().SetTimeScale(0);
    // 30 frames would be 0.5 s of unscaled time, five times the lifetime.
    world.RunFrames(30);
    EXPECT_EQ(effect.ParticleCount(), 10); // a paused game freezes its particles
    world.GetTime().SetTimeScale(1);

    object.SetActive(false);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(effect.ParticleCount(), 0);
    effect.Play(); // on an inactive object: nothing
    EXPECT_FALSE(effect.IsPlaying());

    // Set before the object is activated, since activation is what starts the effect here.
    effect.IsPlayingOnEnable = true;
    object.SetActive(true);
    EXPECT_TRUE(effect.IsPlaying());
}

TEST_F(ParticleFixture, BadParametersAreReportedAndReplaced) {
    effect.lifetime = -1;
    effect.IsLooping = true;
    effect.duration = 0;
    LogCapture log;
    effect.Play();
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("lifetime"));
    EXPECT_TRUE(log.Contains("'effect'"));
    // The replacements are written back to the public fields, which is why the second Play finds
    // nothing to report.
    EXPECT_GT(effect.lifetime, 0);
    EXPECT_GT(effect.duration, 0);
    world.RunFor(0.5); // must not stall on a zero-length loop
    EXPECT_TRUE(effect.IsPlaying());
    log.Clear();
    effect.Play(); // fixed for good: reported once
    EXPECT_TRUE(log.Lines().empty());
}
