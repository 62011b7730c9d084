/*
 * Checks the easing curves by calling Evaluate directly, with no world or clock involved. The
 * tests go from what all curves share, exact ends and clamped time, to a table of single values
 * and then to the symmetry that ties the in, out and in-out forms of a family together. The last
 * two sample Back and Spring finely to bound how far they leave the range 0 to 1. EaseName only
 * labels failures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"

using namespace Engine;

namespace {

// Walks the enum by number, so it relies on the values from Linear to Spring having no gaps. A
// curve placed outside that range would be left out of the test that uses this list.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::Spring); ++e)
        all.push_back(static_cast<Ease>(e));
    return all;
}

} // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(EaseName(e));
        // The ends are compared exactly. An exponential such as 2^(10(t - 1)) gives about 0.001 at
        // t = 0, so a bare formula is not enough there.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 2.0f), 1.0f);
        // Comparisons with NaN are false, so a clamp made of plain range tests could let it
        // through; it has to count as the start.
        EXPECT_EQ(Evaluate(e, NAN), 0.0f);
    }
}

TEST(Ease, KnownValuesInsideTheCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Values follow from the formulas: InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) =
    // -0.0876975, and OutBounce at 0.2 is 7.5625 * 0.04 = 0.3025. The in-out rows at 0.25 fall in
    // the first half of the curve, where a power curve is half its In value at 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << "t = " << c.t;
    }
}

TEST(Ease, InCurvesMirrorOutCurvesAndInOutCurvesPassTheMiddle) {
    // In(t) = 1 - Out(1 - t) in every family and each in-out curve is point-symmetric about
    // its middle; a slipped sign or offset breaks one of them.
    const Ease pairs[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& family : pairs) {
        SCOPED_TRACE(EaseName(family[0]));
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            // For the quadratic family at t = 0.3, In gives 0.09 and Out at 0.7 gives 0.91, which
            // add up to 1.
            EXPECT_NEAR(Evaluate(family[0], t), 1.0f - Evaluate(family[1], 1.0f - t), 1e-5f) << "t = " << t;
            EXPECT_NEAR(Evaluate(family[2], t), 1.0f - Evaluate(family[2], 1.0f - t), 1e-5f) << "t = " << t;
        }
        EXPECT_NEAR(Evaluate(family[2], 0.5f), 0.5f, 1e-5f);
        // Back and Elastic stretch their in-out shape (more pull, longer period) on purpose.
        if (family[0] != Ease::InBack && family[0] != Ease::InElastic) {
            // The first half of an in-out curve is the In curve at half size: InOutQuad at 0.25 is
            // 0.25 / 2 = 0.125. For Back the same sum gives -0.044, while the table above expects
            // -0.0997.
            EXPECT_NEAR(Evaluate(family[2], 0.25f), Evaluate(family[0], 0.5f) / 2.0f, 1e-5f);
        }
    }
}

TEST(Ease, BackPullsAwayBeforeAndRunsPastAfter) {
    float lowest = 0.0f, highest = 1.0f;
    for (int i = 1; i < 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        // InBack is lowest near t = 0.42, so steps of 0.01 come close enough for the tolerance.
        // Starting the extremes at 0 and 1 means only values outside that range move them.
        lowest = std::min(lowest, Evaluate(Ease::InBack, t));
        highest = std::max(highest, Evaluate(Ease::OutBack, t));
    }
    // The classic overshoot of 1.70158 pulls back by about a tenth.
    EXPECT_NEAR(lowest, -0.1f, 0.005f);
    EXPECT_NEAR(highest, 1.1f, 0.005f);
}

TEST(Ease, SpringOvershootsByAboutATenthThenSettles) {
    float highest = 0.0f;
    float highestAt = 0.0f;
    for (int i = 1; i < 1000; ++i) {
        float t = static_cast<float>(i) / 1000.0f;
        float v = Evaluate(Ease::Spring, t);
        // The strict comparison keeps the time at which the highest value was first reached.
        if (v > highest) {
            highest = v;
            highestAt = t;
        }
        if (t >= 0.8f) {
            EXPECT_NEAR(v, 1.0f, 0.02f) << "t = " << t;
        }
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(highest, 1.15f);
    EXPECT_LT(highestAt, 0.5f); // the overshoot comes early, the rest is settling
    // Guards the other side: a curve that jumped to its target at once would also peak early.
    EXPECT_LT(Evaluate(Ease::Spring, 0.05f), 0.5f);
}
