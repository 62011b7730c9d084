/*
 * Builds the whole menu under one group object: three pages on a sliding panel, the tab bar that
 * moves between them, and the settings gear and coin balance on top. The saved level counter is
 * read while the progress page is built, split into a chapter and a place within it, and turned
 * into texts and lit nodes. The levels page makes no cups itself; it hands a template and a column
 * to its MenuLevel component. Pages are built before the tab menu, which needs their rectangles,
 * so the link from the levels page to the tab menu is made near the end. Cup and lock pictures are
 * made once and shared, and each image tints its own copy of the look.
 */
#include "content/MenuScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/FittedLabel.h"
#include "content/PictureKit.h"
#include "content/ScreenKit.h"
#include "content/UiStyle.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/CupUI.h"
#include "game/ui/MenuLevel.h"
#include "game/ui/ProgressUIManager.h"
#include "game/ui/TabMenu.h"

namespace Sortwell {

namespace {
using Engine::GameObject;
using UISystems::UIManager;
constexpr glm::vec2 TopLeft = ScreenKit::TopLeft;
constexpr glm::vec2 Centre = ScreenKit::Centre;
constexpr glm::vec2 Bottom = ScreenKit::Bottom;
constexpr float BarY = ScreenKit::BarY;

constexpr glm::vec4 Clear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr glm::vec4 TabBar{0.07f, 0.10f, 0.25f, 0.96f};
constexpr glm::vec4 Faint{1.0f, 1.0f, 1.0f, 0.72f};
constexpr glm::vec4 CurrentCup{0.30f, 0.58f, 0.98f, 1.0f};
constexpr glm::vec4 CompletedCup{0.30f, 0.80f, 0.38f, 1.0f};
constexpr glm::vec4 LockedCup{0.40f, 0.44f, 0.60f, 1.0f};
constexpr glm::vec4 Glow{1.0f, 0.86f, 0.30f, 1.0f};
const char* const CheckGlyph = "\u2714";
const char* const StarGlyph = "\u2605";

// --- pictures drawn in code (white shapes, tinted by the image colour) ---

constexpr int Samples = 4;

// A picture from an inside test over [0,1] x [0,1] (v from the top), with soft edges; the
// test returns the grey level of the sample (0 for outside).
Engine::SpritePtr Draw(const std::string& name, int size, const std::function<float(float, float)>& shade) {
    // The sample point arrives in pixels, so dividing by the size gives the 0 to 1 range the
    // shapes are written in. The closure holds copies of the test and the size, so it needs
    // nothing of this call once Draw has returned.
    const float n = float(size);
    return PictureKit::PaintLater(name, size, size, Samples, [shade, n](glm::vec2 p) {
        const float grey = shade(p.x / n, p.y / n);
        // Zero means a fully transparent sample, so a shape cannot contain opaque black; the
        // darkest grey it can paint is just above zero.
        return grey > 0.0f ? glm::vec4(grey, grey, grey, 1.0f) : glm::vec4(0.0f);
    });
}

// Turns four edges into the centre and half size that PictureKit::Box takes; zero or less counts
// as inside, so the edge itself belongs to the shape. The cup's rim, 0.06 to 0.94 by 0.10 to 0.24,
// becomes a centre of (0.5, 0.17) with half sizes 0.44 and 0.07.
bool InRoundedBox(float u, float v, float left, float top, float right, float bottom, float radius) {
    const glm::vec2 half{(right - left) * 0.5f, (bottom - top) * 0.5f};
    return PictureKit::Box({u, v}, {left + half.x, top + half.y}, half, radius) <= 0.0f;
}

// A cup seen from the side: a rim, and a body that narrows towards its rounded foot.
Engine::SpritePtr CupPicture() {
    // Made on the first call and kept, so the level cups and the tab icon share one picture and
    // differ only in image colour.
    static const Engine::SpritePtr picture = Draw("LevelCup", 128, [](float u, float v) {
        if (InRoundedBox(u, v, 0.06f, 0.10f, 0.94f, 0.24f, 0.06f)) return 1.0f;
        // The body starts at 0.22, a little above the rim's lower edge at 0.24, so no gap shows
        // between them. The rim is tested first and wins where they overlap.
        constexpr float top = 0.22f, bottom = 0.92f;
        if (v < top || v > bottom) return 0.0f;
        const float t = (v - top) / (bottom - top);
        // Half the body's width at this height: 0.39 at the top, 0.28 at the foot, and 0.335
        // halfway down at v = 0.57.
        const float half = 0.39f - 0.11f * t;
        if (std::abs(u - 0.5f) > half) return 0.0f;
        // Rounded corners at the foot.
        constexpr float r = 0.09f;
        // Only the two corner patches at the foot need the circle test; elsewhere the straight
        // sides have already decided.
        if (v > bottom - r && std::abs(u - 0.5f) > half - r) {
            // The corner circle's centre lies r in from the side and r up from the foot, and
            // copysign puts it on the sample's own side, so one test serves both corners. At the
            // very foot the centres are 0.19 from the middle at v = 0.83, and the sharp corner
            // 0.28 out lies more than r away, so it is cut.
            const float cu = 0.5f + std::copysign(half - r, u - 0.5f);
            if ((u - cu) * (u - cu) + (v - (bottom - r)) * (v - (bottom - r)) > r * r) return 0.0f;
        }
        // A little shade down the right-hand side gives it a round body.
        return u > 0.5f + half * 0.55f ? 0.86f : 0.94f;
    });
    return picture;
}

// A padlock: a shackle over a body with a keyhole.
Engine::SpritePtr LockPicture() {
    static const Engine::SpritePtr picture = Draw("Lock", 64, [](float u, float v) {
        const float du = u - 0.5f, dv = v - 0.40f;
        const float d = std::sqrt(du * du + dv * dv);
        // The shackle is the upper half of a ring between radii 0.15 and 0.25 round (0.5, 0.40),
        // carried down by two straight legs of the same thickness. The legs run to 0.55, past the
        // body's top at 0.48, so lock and shackle join without a gap.
        const bool shackle = (v <= 0.40f && d <= 0.25f && d >= 0.15f) ||
                             (v > 0.40f && v < 0.55f && std::abs(du) <= 0.25f && std::abs(du) >= 0.15f);
        // The body is tested before the shackle is returned, so the legs inside it cannot fill in
        // the keyhole.
        if (InRoundedBox(u, v, 0.16f, 0.48f, 0.84f, 0.94f, 0.08f)) {
            const float kv = v - 0.66f;
            // A round hole of radius 0.07 with a slot below it. It returns zero, which makes it
            // transparent, so the badge behind shows through.
            const bool hole = (du * du + kv * kv <= 0.07f * 0.07f) || (std::abs(du) <= 0.03f && v > 0.66f && v < 0.82f);
            return hole ? 0.0f : 1.0f;
        }
        return shackle ? 1.0f : 0.0f;
    });
    return picture;
}

// Adds an image centred on its parent that lets the pointer pass, so a decoration cannot take a
// press meant for a button. The sprite comes in by value, so moving it leaves the caller's shared
// picture intact.
Engine::Image& Picture(Engine::World& world, GameObject& parent, const std::string& name, Engine::SpritePtr sprite,
                       glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    GameObject& object = world.CreateObject(name, &parent);
    UiStyle::Place(object, Centre, position, size);
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.IsPointerTarget = false;
    return image;
}

// --- the level cups ---

constexpr glm::vec2 CupRow{560.0f, 150.0f};
constexpr float CupIcon = 150.0f;
constexpr float CupSpacing = 28.0f;
// Used for both the column's height and MenuLevel's levelsToShow, so the path and the cups keep
// the same length.
constexpr int CupsShown = 5;

// The builder captures nothing and makes a fresh tree on each run, so one cup's parts are not
// shared with another, apart from the pictures. The plain cup has the current level's colour; the
// completed and locked skins repeat its shape at the same place and size to cover it. Nothing is
// hidden here: CupUI receives the skins, the outline and the number to work with.
Engine::Template LevelCupTemplate() {
    return Engine::Template("LevelCup", [](Engine::World& world, GameObject* parent) -> GameObject& {
        GameObject& cup = world.CreateObject("LevelCup", parent);
        UiStyle::Place(cup, {0.5f, 1.0f}, {0.0f, 0.0f}, CupRow);
        const Engine::SpritePtr shape = CupPicture();

        // The current level: a warm halo round its cup and a pointer to the play button below.
        GameObject& outline = world.CreateObject("CurrentOutline", &cup);
        UiStyle::Place(outline, Centre, {0.0f, 0.0f}, CupRow);
        // The halo is the same shape 34 units larger, so about 17 show on each side. It is created
        // before the cup so that the cup lies over it.
        Picture(world, outline, "Halo", shape, {0.0f, 0.0f}, glm::vec2(CupIcon + 34.0f), Glow);
        // Centred 190 to the right and 150 wide, the tag spans 115 to 265: clear of the halo,
        // which ends at 92, and inside the row's half width of 280.
        Engine::Image& tag = UiStyle::Panel(world, outline, "NextTag", Centre, {190.0f, 0.0f}, {150.0f, 64.0f}, Glow, 32.0f);
        UiStyle::Label(world, tag.GetGameObject(), "Caption", "NEXT", Centre, {0.0f, 0.0f}, {150.0f, 64.0f}, 36.0f, UiStyle::Ink);

        Picture(world, cup, "Cup", shape, {0.0f, 0.0f}, glm::vec2(CupIcon), CurrentCup);

        GameObject& completed = world.CreateObject("CompletedSkin", &cup);
        UiStyle::Place(completed, Centre, {0.0f, 0.0f}, CupRow);
        Picture(world, completed, "Cup", shape, {0.0f, 0.0f}, glm::vec2(CupIcon), CompletedCup);
        // The cup's body is centred at 0.57 of the picture's height, about 10 units below the
        // middle of a 150 unit cup, so the check and the level number are both set a little low.
        UiStyle::Label(world, completed, "Check", CheckGlyph, Centre, {0.0f, -8.0f}, {CupIcon, CupIcon}, 76.0f);

        GameObject& locked = world.CreateObject("LockedSkin", &cup);
        UiStyle::Place(locked, Centre, {0.0f, 0.0f}, CupRow);
        Picture(world, locked, "Cup", shape, {0.0f, 0.0f}, glm::vec2(CupIcon), LockedCup);
        // The badge hangs on the cup's top corner, clear of the number however many digits it has.
        Engine::Image& badge =
            UiStyle::Panel(world, locked, "LockBadge", Centre, {CupIcon * 0.5f - 20.0f, CupIcon * 0.5f - 22.0f}, {56.0f, 56.0f},
                     UiStyle::Night, 28.0f);
        Picture(world, badge.GetGameObject(), "Lock", LockPicture(), {0.0f, 1.0f}, {40.0f, 40.0f}, Faint);

        // Long level numbers shrink to stay on the cup's body.
        Engine::Text& number =
            UiStyle::Label(world, cup, "LevelNumber", "", Centre, {0.0f, -12.0f}, {CupIcon * 0.78f, CupIcon * 0.5f}, 62.0f);
        auto& fit = number.GetGameObject().AddComponent<FittedLabel>();
        fit.label = &number;
        // The same 62 as the label's own size above; change the two together.
        fit.maxFontSize = 62.0f;

        auto& cupUI = cup.AddComponent<UISystems::CupUI>();
        cupUI.levelText = &number;
        cupUI.completedSkin = &completed;
        cupUI.currentOutline = &outline;
        cupUI.lockedSkin = &locked;
        return cup;
    });
}

// --- pages ---

GameObject& Page(Engine::World& world, GameObject& content, const std::string& name) {
    return UiStyle::Filling(world, content, name);
}

// Returns the MenuLevel so that Build can give it the tab menu, which does not exist yet at this
// point.
UISystems::MenuLevel& BuildLevelsPage(Engine::World& world, GameObject& page, UIManager& ui) {
    GameObject& title = world.CreateObject("TitleBlock", &page);
    UiStyle::Place(title, Centre, {0.0f, 660.0f}, {960.0f, 260.0f});
    UiStyle::Label(world, title, "Title", "Sortwell", Centre, {0.0f, 30.0f}, {960.0f, 190.0f}, 150.0f);
    ScreenKit::ColourRow(world, title, {0.0f, -90.0f}, 92.0f, {62.0f, 78.0f});
    ScreenKit::PopIn(title, 0.0f);

    // The column of cups stands on a faint path, the way the levels lead on upwards.
    const float columnHeight = CupsShown * CupRow.y + (CupsShown - 1) * CupSpacing;
    // Five cups of 150 and four gaps of 28 make a column 862 high, so it runs from 470 down to
    // -392 with its centre at 39. The play button's top is at -480, which leaves 88 units between
    // them; more cups or wider gaps eat into that.
    const float columnTop = 470.0f;
    // One cup height shorter than the column, so the path runs from the middle of the top cup to
    // the middle of the bottom one, 712 units, and does not stick out at either end.
    UiStyle::Panel(world, page, "LevelPath", Centre, {0.0f, columnTop - columnHeight * 0.5f}, {18.0f, columnHeight - CupRow.y},
             glm::vec4(1.0f, 1.0f, 1.0f, 0.16f), 9.0f);
    GameObject& column = world.CreateObject("LevelColumn", &page);
    UiStyle::Place(column, Centre, {0.0f, columnTop - columnHeight * 0.5f}, {CupRow.x, columnHeight});
    auto& layout = column.AddComponent<Engine::VerticalLayoutGroup>();
    // Has to be the spacing counted in the column's height, or the cups would no longer fit the
    // path.
    layout.spacing = CupSpacing;
    layout.childAlignment = Engine::Alignment::TopCenter;

    ScreenKit::PopIn(UiStyle::RaisedButton(world, page, "PlayButton", "Play", Centre, {0.0f, -575.0f}, {580.0f, 190.0f}, UiStyle::Go,
                          UiStyle::GoEdge, ScreenKit::Call(ui, &UIManager::CloseMenu))
              .GetGameObject(),
          0.0f);

    auto& menuLevel = page.AddComponent<UISystems::MenuLevel>();
    menuLevel.cupContainer = &column;
    menuLevel.cupTemplate = LevelCupTemplate();
    menuLevel.levelsToShow = CupsShown;
    return menuLevel;
}

// Chapters open short and settle at three levels: level 1 alone, then levels 2 and 3, then
// three at a time. `level` is the saved counter (0-based).
struct ChapterPlace {
    int chapter = 0; // 0-based
    int size = 1;
    int stage = 0;   // the level to play next, within the chapter
};

// Maps the saved counter to a chapter, with stage staying below size in every branch. Counter 0
// gives chapter 0 of one level; counter 2 gives chapter 1, stage 1 of 2; counter 7 gives 2 + 4 / 3
// = 3 and 4 % 3 = 1, which the page shows as chapter 4, level 2 of 3.
ChapterPlace ChapterOf(int level) {
    // A negative counter counts as a new game; unclamped it would come out of the first branch as
    // a negative stage.
    level = std::max(level, 0);
    if (level < 1) return {0, 1, level};
    if (level < 3) return {1, 2, level - 1};
    return {2 + (level - 3) / 3, 3, (level - 3) % 3};
}

// One row of stars on its own strip: the sockets always show, the stars are the nodes that light.
GameObject& StarRow(Engine::World& world, GameObject& card, int count, std::vector<Engine::Ref<GameObject>>& nodes) {
    constexpr float pitch = 210.0f;
    const float width = float(count) * pitch + 40.0f;
    GameObject& strip =
        UiStyle::Panel(world, card, "StarRow" + std::to_string(count), Centre, {0.0f, 60.0f}, {width, 200.0f},
                 glm::vec4(UiStyle::Ink.r, UiStyle::Ink.g, UiStyle::Ink.b, 0.10f), 100.0f)
            .GetGameObject();
    // Joins the centres of the first and last sockets, 420 units for three stars; a single star
    // has nothing to join.
    if (count > 1)
        UiStyle::Panel(world, strip, "Track", Centre, {0.0f, 0.0f}, {float(count - 1) * pitch, 16.0f},
                 glm::vec4(UiStyle::Ink.r, UiStyle::Ink.g, UiStyle::Ink.b, 0.18f), 8.0f);
    for (int i = 0; i < count; ++i) {
        // Spreads the stars evenly about the strip's middle: -105 and 105 for two, -210, 0 and 210
        // for three.
        const glm::vec2 at{(float(i) - float(count - 1) * 0.5f) * pitch, 0.0f};
        Engine::Image& socket =
            UiStyle::Panel(world, strip, "Socket" + std::to_string(i), Centre, at, {150.0f, 150.0f}, UiStyle::Socket, 75.0f);
        UiStyle::Label(world, socket.GetGameObject(), "Number", std::to_string(i + 1), Centre, {0.0f, 0.0f}, {150.0f, 150.0f},
                 60.0f, UiStyle::Ink);
        // A lit node is a gold star for a level done, or, for the level to play next, a gold ring
        // round its number: reaching a level is not finishing it.
        GameObject& lit = world.CreateObject("Node" + std::to_string(i), &strip);
        // The lit node is a sibling of the socket with the same place and size, so it covers the
        // socket when shown and uncovers the number when hidden.
        UiStyle::Place(lit, Centre, at, {150.0f, 150.0f});
        // BuildProgressPage finds this child and the one called Current by name, so renaming
        // either here means renaming it there.
        Engine::Image& done = UiStyle::Panel(world, lit, "Done", Centre, {0.0f, 0.0f}, {150.0f, 150.0f}, UiStyle::GoldEdge, 75.0f);
        UiStyle::Panel(world, done.GetGameObject(), "Face", Centre, {0.0f, 4.0f}, {128.0f, 128.0f}, UiStyle::Gold, 64.0f);
        UiStyle::Label(world, done.GetGameObject(), "Star", StarGlyph, Centre, {0.0f, 4.0f}, {128.0f, 128.0f}, 96.0f, UiStyle::White);
        Engine::Image& current = UiStyle::Panel(world, lit, "Current", Centre, {0.0f, 0.0f}, {150.0f, 150.0f}, UiStyle::GoldEdge, 75.0f);
        UiStyle::Panel(world, current.GetGameObject(), "Face", Centre, {0.0f, 0.0f}, {122.0f, 122.0f}, UiStyle::Card, 61.0f);
        UiStyle::Label(world, current.GetGameObject(), "Number", std::to_string(i + 1), Centre, {0.0f, 0.0f}, {150.0f, 150.0f},
                 60.0f, UiStyle::Ink);
        // A lit node shows the star unless told otherwise; the progress page swaps in the ring for
        // one node.
        current.GetGameObject().SetActive(false);
        // Nodes are appended in level order, so a stage within the chapter is also an index into
        // the row.
        nodes.emplace_back(&lit);
    }
    return strip;
}

void BuildProgressPage(Engine::World& world, GameObject& page, UIManager& ui) {
    UiStyle::Label(world, page, "ProgressTitle", "Progress", Centre, {0.0f, 640.0f}, {960.0f, 170.0f}, 120.0f);
    GameObject& card = UiStyle::Panel(world, page, "ProgressCard", Centre, {0.0f, 60.0f}, {900.0f, 820.0f}, UiStyle::Card, 64.0f)
                           .GetGameObject();
    ScreenKit::PopIn(card, 0.0f);

    // Read once while the page is built; the chapter, stage and total texts below are plain
    // strings made from this value.
    const int level = UISystems::PlayerPrefsManager::GetLevel();
    const ChapterPlace place = ChapterOf(level);
    UiStyle::Label(world, card, "ChapterText", "Chapter " + std::to_string(place.chapter + 1), Centre, {0.0f, 300.0f},
             {820.0f, 120.0f}, 92.0f, UiStyle::Ink);

    auto& progress = card.AddComponent<UISystems::ProgressUIManager>();
    // One row for each chapter size, 1 to 3 in that order, all at the same spot on the card, so
    // they are meant to be seen one at a time. Each row fills the component's own node list,
    // passed by reference.
    progress.bgNots.emplace_back(&StarRow(world, card, 1, progress.progressNode1));
    progress.bgNots.emplace_back(&StarRow(world, card, 2, progress.progressNode2));
    progress.bgNots.emplace_back(&StarRow(world, card, 3, progress.progressNode3));

    UiStyle::Label(world, card, "ChapterStageText",
             "Level " + std::to_string(place.stage + 1) + " of " + std::to_string(place.size), Centre, {0.0f, -130.0f},
             {820.0f, 90.0f}, 62.0f, UiStyle::Ink);
    // The counter is 0-based, so the index of the next level equals the number already completed.
    // A negative value reads as 0, and only exactly 1 takes the singular.
    UiStyle::Label(world, card, "LevelsDoneText",
             std::to_string(std::max(level, 0)) + (level == 1 ? " level" : " levels") + " completed", Centre,
             {0.0f, -250.0f}, {820.0f, 80.0f}, 50.0f, glm::vec4(UiStyle::Ink.r, UiStyle::Ink.g, UiStyle::Ink.b, 0.65f));
    ScreenKit::ColourRow(world, card, {0.0f, -340.0f}, 80.0f, {52.0f, 64.0f});

    // Must come before the two calls below: they take no progress component, so the manager has to
    // know this one already.
    ui.progressNot = &progress;
    ui.InitProgressBarNot(place.size);
    // Steps up to the stage one node at a time: stage 2 makes the calls with 1 and 2, and stage 0
    // makes none.
    for (int i = 1; i <= place.stage; ++i) ui.UpdateProgressBarNot(i);
    // The node of the level to play next is lit as reached, not as done.
    if (place.stage < static_cast<int>(progress.progressNodes.size()))
        if (GameObject* node = progress.progressNodes[static_cast<size_t>(place.stage)].Get()) {
            // Swaps star for ring on this node alone; with counter 7 that is index 1. StarRow
            // fills the three separate lists and not progressNodes, so the index and the node are
            // checked first, and if either fails the row stays as it is.
            if (GameObject* done = node->FindChild("Done")) done->SetActive(false);
            if (GameObject* current = node->FindChild("Current")) current->SetActive(true);
        }
}

void BuildShopPage(Engine::World& world, GameObject& page, UIManager& ui) {
    UiStyle::Label(world, page, "ShopTitle", "Shop", Centre, {0.0f, 640.0f}, {960.0f, 170.0f}, 120.0f);
    GameObject& card =
        UiStyle::Panel(world, page, "ShopCard", Centre, {0.0f, 120.0f}, {900.0f, 700.0f}, UiStyle::Card, 64.0f).GetGameObject();
    ScreenKit::PopIn(card, 0.0f);

    // A heap of three coins.
    const glm::vec3 coins[] = {{-90.0f, 110.0f, 170.0f}, {90.0f, 110.0f, 170.0f}, {0.0f, 170.0f, 210.0f}};
    for (int i = 0; i < 3; ++i) {
        // The third number is the coin's diameter, and half of it as corner radius turns the
        // square panel into a disc. The largest coin comes last, so it lies over the 10 unit gap
        // between the other two.
        const float size = coins[i].z;
        Engine::Image& coin = UiStyle::Panel(world, card, "Coin" + std::to_string(i), Centre, {coins[i].x, coins[i].y},
                                       glm::vec2(size), UiStyle::GoldEdge, size * 0.5f);
        // The face is 26 smaller and raised by 6, so the darker edge shows 7 units above and 19
        // below, which gives the coin its thickness.
        UiStyle::Panel(world, coin.GetGameObject(), "Face", Centre, {0.0f, 6.0f}, glm::vec2(size - 26.0f), UiStyle::Gold,
                 (size - 26.0f) * 0.5f);
        UiStyle::Label(world, coin.GetGameObject(), "Mark", "$", Centre, {0.0f, 6.0f}, glm::vec2(size - 26.0f), size * 0.5f,
                 UiStyle::GoldEdge);
    }
    UiStyle::Label(world, card, "ShopText", "Collect new items", Centre, {0.0f, -60.0f}, {820.0f, 100.0f}, 66.0f, UiStyle::Ink);
    UiStyle::Label(world, card, "ShopHint", "and upgrade with your coins", Centre, {0.0f, -150.0f}, {820.0f, 80.0f}, 50.0f,
             glm::vec4(UiStyle::Ink.r, UiStyle::Ink.g, UiStyle::Ink.b, 0.65f));
    ScreenKit::ColourRow(world, card, {0.0f, -260.0f}, 80.0f, {52.0f, 64.0f});

    ScreenKit::PopIn(UiStyle::RaisedButton(world, page, "MenuShopButton", "Open Shop", Centre, {0.0f, -480.0f}, {700.0f, 210.0f},
                          UiStyle::Gold, UiStyle::GoldEdge, ScreenKit::Call(ui, &UIManager::SetShop))
              .GetGameObject(),
          0.0f);
}

// --- the tab bar ---

void TabIcon(Engine::World& world, GameObject& parent, int tab, glm::vec4 color) {
    const glm::vec2 at{0.0f, 22.0f};
    // The numbers follow the page order in Build: 0 is progress, 1 is levels, and anything else
    // draws the shop's coin.
    switch (tab) {
    case 0: UiStyle::Label(world, parent, "Icon", StarGlyph, Centre, at, {100.0f, 100.0f}, 84.0f, color); break;
    case 1: Picture(world, parent, "Icon", CupPicture(), at, {96.0f, 96.0f}, color); break;
    default: {
        Engine::Image& coin = UiStyle::Panel(world, parent, "Icon", Centre, at, {78.0f, 78.0f}, color, 39.0f);
        // The mark takes the bar's colour at full opacity instead of the passed tint, so it looks
        // cut out of the coin whether the tab is selected or not.
        UiStyle::Label(world, coin.GetGameObject(), "Mark", "$", Centre, {0.0f, 2.0f}, {78.0f, 78.0f}, 48.0f,
                 glm::vec4(TabBar.r, TabBar.g, TabBar.b, 1.0f));
        break;
    }
    }
}

// Builds one tab with two complete looks, selected and unselected, laid over each other for
// TabMenu to choose between. The returned entry still lacks its tabContent, which Build fills in.
UISystems::TabMenu::TabButton TabButton(Engine::World& world, GameObject& bar, int tab, const std::string& caption) {
    constexpr glm::vec2 size{340.0f, 190.0f};
    GameObject& object = world.CreateObject("TabButton" + std::to_string(tab), &bar);
    // Centres fall at -350, 0 and 350. With tabs 340 wide that leaves 10 between neighbours and
    // 1040 in all, inside the 1080 bar.
    UiStyle::Place(object, Centre, {(float(tab) - 1.0f) * 350.0f, 0.0f}, size);
    // An invisible face that takes the pointer across the whole tab.
    auto& face = object.AddComponent<Engine::Image>();
    // Its alpha is zero, so nothing is drawn, and unlike the images made by Picture it keeps its
    // pointer setting, because it is there to be pressed.
    face.color = Clear;
    auto& button = object.AddComponent<Engine::Button>();
    button.targetGraphic = &face;

    GameObject& selected = world.CreateObject("Selected", &object);
    UiStyle::Place(selected, Centre, {0.0f, 0.0f}, size);
    UiStyle::Panel(world, selected, "Lip", Centre, {0.0f, -4.0f}, {310.0f, 168.0f}, UiStyle::ToolEdge, 40.0f);
    UiStyle::Panel(world, selected, "Face", Centre, {0.0f, 4.0f}, {310.0f, 164.0f}, UiStyle::Tool, 40.0f);
    TabIcon(world, selected, tab, UiStyle::White);
    UiStyle::Label(world, selected, "Caption", caption, Centre, {0.0f, -48.0f}, {310.0f, 60.0f}, 44.0f);

    GameObject& unselected = world.CreateObject("Unselected", &object);
    UiStyle::Place(unselected, Centre, {0.0f, 0.0f}, size);
    TabIcon(world, unselected, tab, Faint);
    UiStyle::Label(world, unselected, "Caption", caption, Centre, {0.0f, -48.0f}, {310.0f, 60.0f}, 44.0f, Faint);

    UISystems::TabMenu::TabButton entry;
    entry.button = &button;
    entry.selected = &selected;
    entry.unselected = &unselected;
    return entry;
}

} // namespace

// Creation order is also stacking order: backdrop, pages, bar, then the gear and coin counter,
// which must stay above the sliding pages.
void MenuScreen::Build(Engine::World& world, GameObject& group, UIManager& ui) {
    // Opaque: the board behind would show through the cup column even at a slight transparency.
    UiStyle::Backdrop(world, group, UiStyle::Night);

    // Three pages side by side on one panel that slides; the middle one is where the menu opens.
    GameObject& pages = UiStyle::Filling(world, group, "TabPages");
    GameObject& content = UiStyle::Filling(world, pages, "TabContent");
    GameObject& progressPage = Page(world, content, "ProgressPage");
    GameObject& levelsPage = Page(world, content, "LevelsPage");
    GameObject& shopPage = Page(world, content, "ShopPage");
    BuildProgressPage(world, progressPage, ui);
    UISystems::MenuLevel& menuLevel = BuildLevelsPage(world, levelsPage, ui);
    BuildShopPage(world, shopPage, ui);

    // The bar's colour runs the whole width of any screen; the tabs keep their places in the
    // middle.
    Engine::RectTransform* strip =
        UiStyle::Panel(world, group, "TabBarStrip", Bottom, {0.0f, 110.0f}, {1080.0f, 220.0f}, TabBar, 0.0f)
            .GetGameObject()
            .GetComponent<Engine::RectTransform>();
    // Pins the strip to the bottom left and bottom right corners of the group. With stretched
    // anchors the width in sizeDelta is added to the parent's, so it must drop from 1080 to 0 or
    // the strip would run 1080 units too wide; the height stays 220.
    strip->anchorMin = {0.0f, 0.0f};
    strip->anchorMax = {1.0f, 0.0f};
    strip->sizeDelta = {0.0f, 220.0f};
    GameObject& bar = UiStyle::Panel(world, group, "TabBar", Bottom, {0.0f, 110.0f}, {1080.0f, 220.0f}, TabBar, 0.0f, true)
                          .GetGameObject();
    auto& tabMenu = pages.AddComponent<UISystems::TabMenu>();
    tabMenu.content = content.GetComponent<Engine::RectTransform>();
    // Pages, captions, tab positions and icons all go by the same index, so a page that is moved
    // or added needs both arrays, TabIcon and PageCount changed together.
    GameObject* pageObjects[] = {&progressPage, &levelsPage, &shopPage};
    const char* captions[] = {"Progress", "Levels", "Shop"};
    for (int i = 0; i < UISystems::TabMenu::PageCount; ++i) {
        tabMenu.tabContents[static_cast<size_t>(i)] = pageObjects[i]->GetComponent<Engine::RectTransform>();
        UISystems::TabMenu::TabButton entry = TabButton(world, bar, i, captions[i]);
        // Set before the entry is pushed, since the list receives a copy.
        entry.tabContent = pageObjects[i];
        tabMenu.tabs.push_back(entry);
    }
    // Completes the levels page, which had to be built before the tab menu could take its
    // rectangle.
    menuLevel.tabMenu = &tabMenu;

    // Over every page: the settings gear and the balance.
    ScreenKit::GearButton(world, group, "MenuSettingsButton", ScreenKit::Call(ui, &UIManager::SetSettingsOnMenu));
    // The manager keeps the label so that the balance can be written to it; no amount is set here.
    ui.menuCoinsText = &UiStyle::CoinCounter(world, group, "MenuCoinsText", TopLeft, {200.0f, BarY});
}

} // namespace Sortwell
