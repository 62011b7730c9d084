/*
 * Draws small scenes with GlSceneRenderer into an offscreen target and checks them by reading
 * pixels back and by the renderer's own counters. One GL context serves the whole suite, while
 * each test gets a new renderer and a new world with a camera and a light. A test adds objects,
 * calls DrawFrame, which steps the world and then draws it, and reads the pixel where the camera
 * projects a chosen point. Glowing materials give colours that can be compared closely; lit ones
 * are mostly held to bounds. An unchanged scene may be put back from a kept picture instead of
 * drawn, so the number of frames a test draws matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/backend/OffscreenGlContext.h"
#include "engine/backend/gl/GlSceneRenderer.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

using namespace Engine;
using Engine::Backend::GlSceneRenderer;

namespace {

// The context, the world's screen and the drawn target all take this size. PixelOf and ReadPixel
// speak of the same pixel while the three agree.
constexpr int Width = 64;
constexpr int Height = 48;

// Pixels count from the bottom-left corner, and fractions are cut off, so 31.9 reads column 31.
// Bytes 0 to 255 become 0 to 1, to compare with material colours.
glm::vec4 ReadPixel(glm::vec2 pixel) {
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(static_cast<GLint>(pixel.x), static_cast<GLint>(pixel.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glm::vec4(rgba[0], rgba[1], rgba[2], rgba[3]) / 255.0f;
}

// Unlit: black under the lights, glowing with its own colour, so the pixel is exactly it.
MaterialPtr Glowing(glm::vec3 color, float alpha = 1.0f) {
    auto material = std::make_shared<Material>();
    material->color = glm::vec4(0.0f, 0.0f, 0.0f, alpha);
    material->emission = color;
    return material;
}

// A shininess above 0 gives the material a highlight, so its pixels depend on the light and the
// view.
MaterialPtr Lit(glm::vec4 color) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->shininess = 16.0f;
    return material;
}

void ExpectNear(glm::vec4 actual, glm::vec4 expected, float tolerance, const std::string& where) {
    // Compares red, green and blue; alpha is left out.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance) << where << ", channel " << c;
}

// Far from the pure colours of the boxes: against red the first channel alone differs by 0.8, ten
// times the tolerance of ExpectBackground.
constexpr glm::vec4 Sky{0.2f, 0.3f, 0.5f, 1.0f};

class GlSceneRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gl = std::make_unique<BackendTest::OffscreenGlContext>(Width, Height, true, "scene test"); }
    static void TearDownTestSuite() { gl.reset(); }

    void SetUp() override {
        if (!gl->IsReady()) GTEST_SKIP() << "no GL ES 3 context: " << gl->Problem();
        // Must come before Initialize, which needs a current context to make its GL objects.
        gl->MakeCurrent();
        std::string error;
        ASSERT_TRUE(renderer.Initialize(error)) << error;
        world.SetScreenSize(Width, Height);
        // The camera keeps its starting place and looks along +z, so the z of a test object is its
        // distance from the eye.
        GameObject& eye = world.CreateObject("Main Camera");
        eye.tag = "PrimaryCamera";
        camera = &eye.AddComponent<Camera>();
        camera->backgroundColor = Sky;
        GameObject& sun = world.CreateObject("Sun");
        sun.SetEulerAngles({30.0f, 20.0f, 0.0f});
        sun.AddComponent<Light>();
    }

    // Without a mesh argument each box gets a unit cube of its own, so the tests that count
    // uploads or batches pass one in to share it. The world owns the object, and the reference is
    // good until that object is destroyed.
    MeshRenderer& AddBox(const std::string& name, glm::vec3 position, MaterialPtr material, MeshPtr mesh = nullptr) {
        GameObject& object = world.CreateObject(name);
        object.SetPosition(position);
        auto& meshRenderer = object.AddComponent<MeshRenderer>();
        meshRenderer.mesh = mesh ? mesh : std::make_shared<Mesh>(Mesh::Box(glm::vec3(1.0f)));
        meshRenderer.SetMaterials({std::move(material)});
        return meshRenderer;
    }

    // One magenta particle standing still at `position` for as long as a test lasts.
    ParticleEffect& AddStillParticle(glm::vec3 position) {
        // With no speed, no gravity, no fading and a life of 100, the particle's place and colour
        // stay the same from frame to frame.
        GameObject& object = world.CreateObject("Burst");
        object.SetPosition(position);
        auto& effect = object.AddComponent<ParticleEffect>();
        effect.burstCount = 1;
        effect.startSpeed = 0.0f;
        effect.speedVariation = 0.0f;
        effect.gravity = glm::vec3(0.0f);
        effect.startSize = 1.0f;
        effect.lifetime = 100.0f;
        effect.IsFadingOut = false;
        effect.colors = {glm::vec4(1.0f, 0.0f, 1.0f, 1.0f)};
        // The new component goes through one world step before Play; DrawFrame then steps it again
        // before drawing.
        world.RunFrames(1);
        effect.Play();
        return effect;
    }

    // Stepping comes first so that changes a test has just made are in the world when it is drawn.
    // A failed assertion leaves this method alone; the calling test goes on.
    void DrawFrame() {
        world.RunFrames(1);
        renderer.Draw(world, Width, Height);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Goes through the camera and the world's screen size, so it needs a live camera and a world
    // told the true size.
    glm::vec2 PixelOf(glm::vec3 point) const { return glm::vec2(camera->WorldToPixel(point)); }

    // The gradient stays within a small step of the camera's colour.
    void ExpectBackground(glm::vec2 pixel, const std::string& where) { ExpectNear(ReadPixel(pixel), Sky, 0.08f, where); }

    static inline std::unique_ptr<BackendTest::OffscreenGlContext> gl;
    // Made after the context and gone before it is.
    GlSceneRenderer renderer;
    // Declared after the renderer and so destroyed before it: the renderer must be able to go
    // without the meshes of this world.
    World world;
    // A plain pointer into the world. It dangles once a test destroys the camera's object.
    Camera* camera = nullptr;
};

TEST_F(GlSceneRendererTest, BoxAppearsInItsColourWhereTheCameraProjectsIt) {
    AddBox("Red", {0.0f, 0.0f, 5.0f}, Lit({0.9f, 0.1f, 0.1f, 1.0f}));
    DrawFrame();

    glm::vec4 centre = ReadPixel(PixelOf({0.0f, 0.0f, 5.0f}));
    EXPECT_GT(centre.r, 0.45f);
    // The material's red is nine times its green and blue. Lighting shifts the values, so the test
    // asks for the proportion and not for exact numbers.
    EXPECT_LT(centre.g, centre.r * 0.5f);
    EXPECT_LT(centre.b, centre.r * 0.5f);
    ExpectBackground({2, 2}, "bottom-left corner");
    ExpectBackground({Width - 3, Height - 3}, "top-right corner");
}

TEST_F(GlSceneRendererTest, DestroyedRendererIsNotDrawnAndItsMeshIsReleased) {
    MeshRenderer& box = AddBox("Box", {0.0f, 0.0f, 5.0f}, Glowing({0.0f, 1.0f, 0.0f}));
    DrawFrame();
    ExpectNear(ReadPixel(PixelOf({0, 0, 5})), {0, 1, 0, 1}, 0.02f, "live box");
    EXPECT_EQ(renderer.CachedMeshCount(), 1);

    // The box reference is not used past here. DrawFrame steps the world before drawing, so the
    // object is gone by the time the renderer looks.
    world.Destroy(&box.GetGameObject());
    DrawFrame();
    ExpectBackground(PixelOf({0, 0, 5}), "after the box is destroyed");
    // The mesh was the destroyed renderer's alone: nothing holds it, nor its GPU copy.
    EXPECT_EQ(renderer.CachedMeshCount(), 0);
}

TEST_F(GlSceneRendererTest, HiddenOrDisabledRenderersAreNotDrawn) {
    // Three separate switches, on the renderer, on the component and on the whole object; each
    // must be enough by itself to keep a box off the screen.
    MeshRenderer& invisible = AddBox("Invisible", {-1.5f, 0.0f, 6.0f}, Glowing({1, 0, 0}));
    invisible.IsVisible = false;
    MeshRenderer& disabled = AddBox("Disabled", {0.0f, 0.0f, 6.0f}, Glowing({1, 0, 0}));
    disabled.SetEnabled(false);
    MeshRenderer& inactive = AddBox("Inactive", {1.5f, 0.0f, 6.0f}, Glowing({1, 0, 0}));
    inactive.GetGameObject().SetActive(false);
    DrawFrame();
    ExpectBackground(PixelOf({-1.5f, 0, 6}), "invisible");
    ExpectBackground(PixelOf({0, 0, 6}), "disabled");
    ExpectBackground(PixelOf({1.5f, 0, 6}), "inactive");
}

TEST_F(GlSceneRendererTest, NearerBoxHidesTheOneBehind) {
    AddBox("Far", {0.0f, 0.0f, 8.0f}, Glowing({0, 0, 1}));
    AddBox("Near", {0.0f, 0.0f, 4.0f}, Glowing({1, 1, 0}));
    DrawFrame();
    // Both boxes lie on the camera's axis, so both cover this one pixel.
    ExpectNear(ReadPixel(PixelOf({0, 0, 4})), {1, 1, 0, 1}, 0.02f, "centre");
}

TEST_F(GlSceneRendererTest, OnlyWhatIsOutOfViewIsLeftOut) {
    // Half off the left edge: still drawn there.
    float edge = -5.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f) * float(Width) / float(Height);
    // The x of the view's left edge at depth 5, so half the box is in view. For a field of view of
    // 60 degrees it would be -5 * 0.577 * 64 / 48, about -3.85.
    AddBox("Edge", {edge, 0.0f, 5.0f}, Glowing({1, 0, 0}));
    // The three green boxes are each out of view for a different reason: behind the eye, off to
    // the side, and too far away.
    AddBox("Behind", {0.0f, 0.0f, -5.0f}, Glowing({0, 1, 0}));
    AddBox("FarRight", {20.0f, 0.0f, 5.0f}, Glowing({0, 1, 0}));
    AddBox("Beyond", {0.0f, 0.0f, 2000.0f}, Glowing({0, 1, 0}));
    // A long plank whose centre is far off to the left but whose right end reaches into view:
    // only its scale says so.
    MeshRenderer& plank = AddBox("Plank", {-10.0f, -1.5f, 5.0f}, Glowing({0, 0, 1}));
    // Scaled by 20 about x = -10, the unit box runs from -20 to 0. Unscaled it would end at -9.5,
    // well out of view.
    plank.GetGameObject().SetLocalScale({20.0f, 0.5f, 0.5f});
    DrawFrame();
    // The edge box and the plank; the three green ones must not be counted.
    EXPECT_EQ(renderer.LastFrameStats().meshesDrawn, 2);
    ExpectNear(ReadPixel({1, PixelOf({edge, 0, 5}).y}), {1, 0, 0, 1}, 0.02f, "edge box at the screen's edge");
    ExpectNear(ReadPixel(PixelOf({-1.0f, -1.5f, 5})), {0, 0, 1, 1}, 0.02f, "plank's end in view");
}

TEST_F(GlSceneRendererTest, ObjectScaledToNothingDrawsNothingAndBreaksNothing) {
    MeshRenderer& popping = AddBox("Popping", {0.0f, 0.0f, 5.0f}, Lit({1, 0, 0, 1}));
    // A zero scale has no inverse, so a matrix for normals worked out from it could fill with
    // infinities. The box beside it shows that the rest of the frame is still drawn.
    popping.GetGameObject().SetLocalScale(glm::vec3(0.0f));
    AddBox("Beside", {1.5f, 0.0f, 5.0f}, Glowing({0, 1, 0}));
    DrawFrame();
    ExpectBackground(PixelOf({0, 0, 5}), "box at scale 0");
    ExpectNear(ReadPixel(PixelOf({1.5f, 0, 5})), {0, 1, 0, 1}, 0.02f, "box beside it");
}

TEST_F(GlSceneRendererTest, EachPartOfAMeshTakesItsOwnMaterialSlot) {
    // Two squares side by side, one part each; a third part has no slot and falls back to grey.
    auto mesh = std::make_shared<Mesh>();
    // Adds four corners with normals towards the camera, and two triangles that share the diagonal
    // from a to c: six indices per square.
    auto square = [&](float x) {
        auto a = mesh->AddVertex({x - 0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
        auto b = mesh->AddVertex({x + 0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
        auto c = mesh->AddVertex({x + 0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
        auto d = mesh->AddVertex({x - 0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
        mesh->AddTriangle(a, b, c);
        mesh->AddTriangle(a, c, d);
    };
    square(-1.2f);
    square(0.0f);
    square(1.2f);
    // Each pair is the first index and the number of indices, so {6, 6} is the second square.
    mesh->subMeshes = {{0, 6}, {6, 6}, {12, 6}};
    // The mesh was put together by hand, so its bounds are worked out before the renderer has to
    // decide whether it is in view.
    mesh->RecalculateBounds();
    MeshRenderer& meshRenderer = AddBox("Parts", {0.0f, 0.0f, 5.0f}, Glowing({1, 0, 0}), mesh);
    // Replaces the single material from AddBox with two slots for three parts.
    meshRenderer.SetMaterials({Glowing({1, 0, 0}), Glowing({0, 1, 0})});
    DrawFrame();
    ExpectNear(ReadPixel(PixelOf({-1.2f, 0, 5})), {1, 0, 0, 1}, 0.02f, "part 0");
    ExpectNear(ReadPixel(PixelOf({0.0f, 0, 5})), {0, 1, 0, 1}, 0.02f, "part 1");
    // The background could not pass for grey here: its red of 0.2 and blue of 0.5 are much further
    // apart than the 0.03 allowed.
    glm::vec4 third = ReadPixel(PixelOf({1.2f, 0, 5}));
    EXPECT_GT(third.r, 0.2f) << "part 2 drawn";
    EXPECT_NEAR(third.r, third.g, 0.03f) << "part 2 in neutral grey";
    EXPECT_NEAR(third.g, third.b, 0.03f) << "part 2 in neutral grey";
}

TEST_F(GlSceneRendererTest, SharedMeshIsUploadedOnceAndDrawnInOneBatchPerMaterial) {
    // Twelve boxes of one mesh in three materials: glowing red, glowing green, and a shiny lit
    // blue, so both the colour and the highlight go with each box.
    auto mesh = std::make_shared<Mesh>(Mesh::Box(glm::vec3(0.5f)));
    const MaterialPtr materials[3] = {Glowing({1, 0, 0}), Glowing({0, 1, 0}), Lit({0.2f, 0.6f, 0.9f, 1.0f})};
    // Four columns and three rows: box 6 has column 2 and row 1, which puts it at (0.5, 0, 7).
    auto place = [](int i) { return glm::vec3(float(i % 4) - 1.5f, float(i / 4) - 1.0f, 7.0f); };
    // Materials take turns, so neighbours in order of creation never share one. Reaching one batch
    // per material means grouping the boxes, not just joining neighbours.
    for (int i = 0; i < 12; ++i) AddBox("Box" + std::to_string(i), place(i), materials[i % 3], mesh);
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(renderer.MeshUploadCount(), 1u);
    EXPECT_EQ(renderer.LastFrameStats().meshesDrawn, 12);
    // The background, then the four boxes of each material at once.
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 4);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const glm::vec4 pixel = ReadPixel(PixelOf(place(i)));
        if (i % 3 == 0) {
            ExpectNear(pixel, {1, 0, 0, 1}, 0.02f, "glowing red");
        } else if (i % 3 == 1) {
            ExpectNear(pixel, {0, 1, 0, 1}, 0.02f, "glowing green");
        } else {
            // The background is bluer than it is red too, so the blue must also beat the sky's 0.5
            // by 0.1.
            EXPECT_GT(pixel.b, std::max(pixel.r, Sky.b + 0.1f)) << "lit blue";
        }
    }
}

TEST_F(GlSceneRendererTest, StillFrameIsPutBackFromTheKeptPictureUntilSomethingChanges) {
    // The test holds on to this material to change its emission while the box is using it. The
    // pointer stays the same, so the renderer has to notice the new value.
    auto paint = std::make_shared<Material>();
    paint->color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    paint->emission = {0.0f, 1.0f, 0.0f};
    MeshRenderer& box = AddBox("Box", {0.0f, 0.0f, 5.0f}, paint);
    MeshRenderer& other = AddBox("Other", {-2.0f, 0.0f, 6.0f}, Glowing({1, 0, 0}));
    // Worked out once, before the camera turns, so every check below looks at the same place on
    // the screen.
    const glm::vec2 centre = PixelOf({0, 0, 5});
    // The target is scribbled over before each frame, so only a picture really put back passes.
    auto drawOver = [&] {
        // Magenta, which nothing in this scene has: a frame that left the target untouched would
        // fail the colour checks.
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawFrame();
    };
    // After a frame that changed: the next one alike is drawn and kept, the one after put back.
    auto settle = [&](const std::string& after) {
        drawOver();
        EXPECT_FALSE(renderer.LastFrameStats().IsReused) << after << ": the first frame alike is drawn and kept";
        drawOver();
        EXPECT_TRUE(renderer.LastFrameStats().IsReused) << after << ": the next is put back";
        ExpectBackground({2, 2}, after + ", corner of the kept picture");
    };
    drawOver();
    EXPECT_FALSE(renderer.LastFrameStats().IsReused) << "nothing kept yet";
    settle("first frames");
    ExpectNear(ReadPixel(centre), {0, 1, 0, 1}, 0.02f, "box in the kept picture");
    // A frame that is put back draws no meshes itself, so it reports the figures of the picture it
    // repeats.
    EXPECT_EQ(renderer.LastFrameStats().meshesDrawn, 2) << "figures of the frame that drew it";

    struct Change {
        const char* what;
        std::function<void()> apply;
        glm::vec4 expected; // at the box's first place
    };
    // The changes build on one another in this order. The box is still blue in the third because
    // the first recoloured it, and it has to come back there after the second moved it.
    const std::vector<Change> changes{
        {"material recoloured in place", [&] { paint->emission = {0.0f, 0.0f, 1.0f}; }, {0, 0, 1, 1}},
        {"box nudged aside", [&] { box.GetGameObject().SetPosition({3.0f, 0.0f, 5.0f}); }, Sky},
        {"box back, other hidden", [&] {
             box.GetGameObject().SetPosition({0.0f, 0.0f, 5.0f});
             other.IsVisible = false;
         }, {0, 0, 1, 1}},
        {"camera turned away", [&] { camera->GetGameObject().SetEulerAngles({0.0f, 90.0f, 0.0f}); }, Sky},
    };
    for (const Change& change : changes) {
        change.apply();
        drawOver();
        EXPECT_FALSE(renderer.LastFrameStats().IsReused) << change.what;
        // The wider tolerance is for the cases that expect the sky, whose gradient strays a little
        // from the camera's colour.
        ExpectNear(ReadPixel(centre), change.expected, 0.08f, change.what);
        settle(change.what);
        ExpectNear(ReadPixel(centre), change.expected, 0.08f, std::string(change.what) + ", kept");
    }
}

TEST_F(GlSceneRendererTest, KeptPictureComesBackPixelForPixelWhereItIsPlainAndWhereNot) {
    // A floor of one colour behind everything, as on a board, and a box in one corner: the
    // floor's tiles come back by a clear, the box's by a copy of only the tiles round it.
    MeshRenderer& floor = AddBox("Floor", {0.0f, 0.0f, 20.0f}, Glowing({0.1f, 0.4f, 0.4f}));
    // One hundred units across at depth 20, so the floor fills the view and no gradient shows.
    floor.GetGameObject().SetLocalScale({100.0f, 100.0f, 1.0f});
    MeshRenderer& box = AddBox("Box", {-2.0f, 1.0f, 6.0f}, Lit({0.9f, 0.3f, 0.1f, 1.0f}));
    // Reads the whole target, 64 * 48 * 4 = 12288 bytes, so that two frames can be compared byte
    // for byte.
    auto readAll = [] {
        std::vector<unsigned char> pixels(static_cast<size_t>(Width) * Height * 4);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    // Each corner, so the copied part starts at the picture's origin and away from it.
    for (glm::vec3 at : {glm::vec3(-2.0f, 1.0f, 6.0f), glm::vec3(2.0f, -1.0f, 6.0f), glm::vec3(2.0f, 1.0f, 6.0f)}) {
        // The sums are -1, 1 and 3, so a failure tells which corner it was in.
        SCOPED_TRACE(at.x + at.y);
        box.GetGameObject().SetPosition(at);
        std::vector<unsigned char> drawn;
        // Frame 0 shows the box in its new place, frame 1 is alike and so is drawn and kept, and
        // frame 2 is put back. The pixels of frame 1 are therefore what frame 2 has to match.
        for (int frame = 0; frame < 3; ++frame) {
            glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            DrawFrame();
            if (frame == 1) drawn = readAll();
        }
        ASSERT_TRUE(renderer.LastFrameStats().IsReused);
        // Compared inside EXPECT_TRUE so that a failure does not print thousands of bytes.
        EXPECT_TRUE(readAll() == drawn) << "the frame put back is the frame drawn";
        const glm::ivec2 kept = renderer.KeptPictureTextureSize();
        // Half of 64 * 48 is 1536 pixels. Keeping the whole picture would exceed it.
        EXPECT_LE(kept.x * kept.y, Width * Height / 2) << "only the part round the box is kept";
        EXPECT_GT(kept.x * kept.y, 0);
    }
    GLfloat clearColor[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    // Green is enough to tell: the test set it to 0, while the floor has 0.4 and the sky 0.3.
    EXPECT_EQ(clearColor[1], 0.0f) << "the caller's clear colour is left as it was";
}

TEST_F(GlSceneRendererTest, BackgroundIsLeftOutOnlyWhereAFloorHidesAllOfIt) {
    struct Case {
        const char* what;
        glm::vec3 position;
        float yaw;
        bool IsHidden;
        int drawCalls; // the wall's, if it is in view, and the background's, if it is drawn
    };
    // The wall is 100 wide, so centred at x = 52 it begins at x = 2 and leaves the left of the
    // view open. Turned away it still costs a draw call, though no pixel of it shows. Past the far
    // plane it costs none, which leaves the background's one.
    const Case cases[] = {
        {"wall filling the view", {0.0f, 0.0f, 10.0f}, 0.0f, true, 1},
        {"the same wall turned away, so culled", {0.0f, 0.0f, 10.0f}, 180.0f, false, 2},
        {"wall off to one side", {52.0f, 0.0f, 10.0f}, 0.0f, false, 2},
        {"wall past the far plane", {0.0f, 0.0f, 5000.0f}, 0.0f, false, 1},
    };
    auto mesh = std::make_shared<Mesh>(Mesh::Quad(100.0f, 100.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshRenderer& wall = AddBox("Wall", c.position, Glowing({0.3f, 0.6f, 0.1f}), mesh);
        wall.GetGameObject().SetEulerAngles({0.0f, c.yaw, 0.0f});
        DrawFrame();
        EXPECT_EQ(renderer.LastFrameStats().drawCalls, c.drawCalls);
        if (c.IsHidden) {
            ExpectNear(ReadPixel({0, 0}), {0.3f, 0.6f, 0.1f, 1.0f}, 0.02f, "corner");
            // Opposite corners together show that the wall reaches across the whole view.
            ExpectNear(ReadPixel({Width - 1, Height - 1}), {0.3f, 0.6f, 0.1f, 1.0f}, 0.02f, "far corner");
        } else {
            ExpectBackground({0, 0}, "corner");
        }
        world.Destroy(&wall.GetGameObject());
        // Lets the destroyed wall leave the world before the next case adds its own.
        world.RunFrames(1);
    }
}

TEST_F(GlSceneRendererTest, FrameWithLiveParticlesIsAlwaysDrawn) {
    AddBox("Box", {1.5f, 0.0f, 5.0f}, Glowing({0, 1, 0}));
    AddStillParticle({0.0f, 0.0f, 5.0f});
    // Without the particle, the third of these like frames would be put back. Though it stands
    // still, a live particle must keep each frame drawn.
    for (int i = 0; i < 4; ++i) {
        DrawFrame();
        EXPECT_FALSE(renderer.LastFrameStats().IsReused) << "frame " << i;
    }
    ExpectNear(ReadPixel(PixelOf({0, 0, 5})), {1, 0, 1, 1}, 0.03f, "particle");
}

TEST_F(GlSceneRendererTest, FlatMeshIsLitLikeAFaceOfTheSameDirection) {
    // A plane (one normal throughout, lit once per corner) turned to face the camera, beside a
    // box whose front face points the same way (lit per pixel): the light must agree.
    auto matte = std::make_shared<Material>();
    matte->color = {0.3f, 0.7f, 0.5f, 1.0f};
    matte->shininess = 0.0f; // a highlight is never lit per corner
    MaterialPtr material = matte;
    AddBox("Box", {0.8f, 0.0f, 5.0f}, material);
    MeshRenderer& plane = AddBox("Plane", {-0.8f, 0.0f, 5.0f}, material, std::make_shared<Mesh>(Mesh::Plane(1.0f, 1.0f)));
    // The plane's normal points up, so a quarter turn about x brings it round to face the camera.
    plane.GetGameObject().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    DrawFrame();
    // The box's front face is half a unit nearer than its centre, at 4.5. Off the axis that moves
    // the pixel, so the point is taken on the face itself.
    glm::vec4 face = ReadPixel(PixelOf({0.8f, 0.0f, 4.5f}));
    glm::vec4 flat = ReadPixel(PixelOf({-0.8f, 0.0f, 5.0f}));
    // If neither shape were drawn, the comparison below would set sky against sky and pass; this
    // rules that out.
    EXPECT_GT(face.g, Sky.g + 0.05f) << "the box is drawn";
    ExpectNear(flat, face, 0.02f, "plane against the box's front face");
}

TEST_F(GlSceneRendererTest, MeshReplacedAtTheSameRendererIsUploadedAfresh) {
    MeshRenderer& box = AddBox("Box", {0.0f, 0.0f, 5.0f}, Glowing({1, 0, 0}));
    DrawFrame();
    // A smaller box, moved aside: a new mesh, possibly at the old one's address.
    box.mesh = std::make_shared<Mesh>(Mesh::Box(glm::vec3(0.5f)));
    // The new box spans x from 0.75 to 1.25, which leaves the old place in the middle of the view
    // empty.
    box.GetGameObject().SetPosition({1.0f, 0.0f, 5.0f});
    DrawFrame();
    ExpectBackground(PixelOf({0, 0, 5}), "where the old box was");
    ExpectNear(ReadPixel(PixelOf({1.0f, 0, 5})), {1, 0, 0, 1}, 0.02f, "new box");
    EXPECT_EQ(renderer.MeshUploadCount(), 2u);
    // Two uploads but one cached mesh: the first mesh lost its last holder when it was replaced,
    // and its GPU copy went too.
    EXPECT_EQ(renderer.CachedMeshCount(), 1);
}

TEST_F(GlSceneRendererTest, TextureIsMappedUprightAndABrokenOneIsReportedAndLeftOut) {
    // Two rows, top red, bottom green, on a quad facing the camera.
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "stripes";
    sprite->width = 1;
    sprite->height = 2;
    // Four bytes per pixel with the top row first: red, then green.
    sprite->pixels = {255, 0, 0, 255, 0, 255, 0, 255};
    auto textured = std::make_shared<Material>();
    textured->texture = sprite;
    textured->emission = glm::vec3(0.0f);
    // Two units high, so the samples at y = 0.6 and -0.6 fall well inside the upper and the lower
    // stripe.
    auto quad = std::make_shared<Mesh>(Mesh::Quad(2.0f, 2.0f));
    AddBox("Picture", {-1.2f, 0.0f, 5.0f}, textured, quad);

    auto broken = std::make_shared<Sprite>();
    broken->name = "short";
    broken->width = 4;
    broken->height = 4;
    // Four by four pixels need 64 bytes and this holds 4, so an upload that went by the stated
    // size would read past the end.
    broken->pixels = {255, 0, 0, 255};
    auto brokenMaterial = std::make_shared<Material>();
    brokenMaterial->color = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    brokenMaterial->texture = broken;
    AddBox("Broken", {1.2f, 0.0f, 5.0f}, brokenMaterial, quad);

    // Has to exist before the first draw, since that is when the broken texture is reported.
    LogCapture log;
    DrawFrame();
    glm::vec4 top = ReadPixel(PixelOf({-1.2f, 0.6f, 5.0f}));
    glm::vec4 bottom = ReadPixel(PixelOf({-1.2f, -0.6f, 5.0f}));
    EXPECT_GT(top.r, 0.3f);
    EXPECT_LT(top.g, 0.1f);
    EXPECT_GT(bottom.g, 0.3f);
    EXPECT_LT(bottom.r, 0.1f);
    EXPECT_TRUE(log.Contains("Texture 'short'")) << "the broken sprite is named";
    glm::vec4 plain = ReadPixel(PixelOf({1.2f, 0.0f, 5.0f}));
    EXPECT_GT(plain.b, 0.3f) << "drawn in its plain colour";
    // The one pixel the broken sprite does hold is red, so low red shows that none of it reached
    // the screen.
    EXPECT_LT(plain.r, 0.1f);
    // The broken texture takes a cache entry as well as the good one.
    EXPECT_EQ(renderer.CachedTextureCount(), 2);
    DrawFrame();
    EXPECT_EQ(log.Count("Texture 'short'"), 1) << "reported once, not every frame";
}

TEST_F(GlSceneRendererTest, TranslucentMaterialBlendsWithWhatIsBehind) {
    AddBox("Glass", {0.0f, 0.0f, 5.0f}, Glowing({1.0f, 1.0f, 1.0f}, 0.5f));
    DrawFrame();
    glm::vec4 behind = Sky;
    // Half the sky plus half of white: about (0.6, 0.65, 0.75).
    glm::vec4 expected = behind * 0.5f + glm::vec4(0.5f);
    ExpectNear(ReadPixel(PixelOf({0, 0, 5})), expected, 0.06f, "half see-through white");
}

TEST_F(GlSceneRendererTest, ParticlesAreDrawnAsCameraFacingQuadsInTheirColour) {
    ParticleEffect& effect = AddStillParticle({0.0f, 0.0f, 5.0f});
    DrawFrame();
    // Asserted before any pixel is read, so a burst that never started is not mistaken for a
    // drawing fault.
    ASSERT_EQ(effect.ParticleCount(), 1);
    EXPECT_EQ(renderer.LastFrameStats().particles, 1);
    ExpectNear(ReadPixel(PixelOf({0, 0, 5})), {1, 0, 1, 1}, 0.03f, "particle centre");
    // The quad is one unit across and reaches 0.5 from its centre, so a point 1.0 away is clear of
    // it.
    ExpectBackground(PixelOf({1.0f, 0, 5}), "beside the particle");
}

TEST_F(GlSceneRendererTest, DrawableShapeSetsTheAspect) {
    // The world still believes in a square screen; the drawable is wider. The box must stay
    // round, i.e. where the drawable's own aspect puts it.
    world.SetScreenSize(Height, Height);
    AddBox("Right", {2.0f, 0.0f, 5.0f}, Glowing({1, 0, 0}));
    DrawFrame();
    // Set back before PixelOf is called, which would otherwise project for the square screen. The
    // frame has already been drawn by then.
    world.SetScreenSize(Width, Height);
    ExpectNear(ReadPixel(PixelOf({2.0f, 0, 5})), {1, 0, 0, 1}, 0.02f, "box at the drawable's projection");
}

TEST_F(GlSceneRendererTest, WithoutACameraOnlyTheBackgroundIsDrawn) {
    AddBox("Box", {0.0f, 0.0f, 5.0f}, Glowing({1, 0, 0}));
    // The camera pointer dangles from here on, so the pixel below is named directly and not
    // through PixelOf.
    world.Destroy(&camera->GetGameObject());
    DrawFrame();
    ExpectNear(ReadPixel({Width / 2, Height / 2}), GlSceneRenderer::DefaultBackground, 0.08f, "centre");
}

TEST_F(GlSceneRendererTest, LeavesGlStateAtItsDefaults) {
    // A see-through and a solid box in one frame, so that the renderer has both kinds of drawing
    // to clean up after.
    AddBox("Glass", {0.0f, 0.0f, 5.0f}, Glowing({1, 1, 1}, 0.5f));
    AddBox("Solid", {1.0f, 0.0f, 5.0f}, Glowing({1, 1, 1}));
    DrawFrame();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // Starts at a value that no check expects, so a query that wrote nothing would fail.
    GLint value = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, 0);
    // Starts as the opposite of what is expected. With depth writes left off, a later glClear
    // would not clear the depth buffer.
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(depthMask, GL_TRUE);
}

} // namespace

TEST_F(GlSceneRendererTest, AfterWarmUpNoFirstDrawBuildsAProgramAndWarmUpLeavesNoPixel) {
    const GLfloat marker[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // Clears to the marker without touching the clear colour kept in the GL state.
    glClearBufferfv(GL_COLOR, 0, marker);
    renderer.WarmUp();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(Width / 2, Height / 2), glm::vec2(Width - 1, Height - 1)})
        ExpectNear(ReadPixel(pixel), {0.25f, 0.5f, 0.75f, 1.0f}, 0.01f, "after warm-up");
    // Taken after the warm-up, because the count belongs to GlShader as a whole and not to this
    // renderer; what matters is that it stays put from here.
    const std::uint64_t built = Backend::GlShader::BuildCount();

    // Every kind of material a frame can ask for: plain, shiny, textured, both, flat, flat and
    // textured, see-through; and particles.
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "white";
    sprite->width = 1;
    sprite->height = 1;
    sprite->pixels = {255, 255, 255, 255};
    auto textured = std::make_shared<Material>();
    textured->texture = sprite;
    // A copy of the textured material, so it shares the sprite and differs in its shininess alone.
    auto texturedShiny = std::make_shared<Material>(*textured);
    texturedShiny->shininess = 16.0f;
    auto plane = std::make_shared<Mesh>(Mesh::Plane(0.5f, 0.5f));
    AddBox("Plain", {-1.5f, 0.8f, 6.0f}, Glowing({1, 0, 0}));
    AddBox("Shiny", {0.0f, 0.8f, 6.0f}, Lit({0, 1, 0, 1}));
    AddBox("Textured", {1.5f, 0.8f, 6.0f}, textured);
    AddBox("TexturedShiny", {-1.5f, -0.8f, 6.0f}, texturedShiny);
    // The flat mesh would lie edge-on or nearly so; the turn shows its face to the camera, as does
    // the one on the next line.
    AddBox("Flat", {0.0f, -0.8f, 6.0f}, Glowing({0, 0, 1}), plane).GetGameObject().SetEulerAngles({-90, 0, 0});
    AddBox("FlatTextured", {1.5f, -0.8f, 6.0f}, textured, plane).GetGameObject().SetEulerAngles({-90, 0, 0});
    AddBox("Glass", {0.0f, 0.0f, 5.0f}, Glowing({1, 1, 1}, 0.5f));
    AddStillParticle({0.5f, 0.0f, 4.0f});
    DrawFrame();
    // Guards the check below: had most objects been left out of the frame, no program would have
    // been needed and the count would match for the wrong reason.
    EXPECT_GE(renderer.LastFrameStats().drawCalls, 7);
    EXPECT_EQ(Backend::GlShader::BuildCount(), built) << "a program was built at a first draw";
}
