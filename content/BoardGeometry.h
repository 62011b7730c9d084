#pragma once
#include <array>

#include <glm/glm.hpp>

namespace Sortwell {

// Where the fixed pieces of the game scene stand, shared by the scene builder and the templates
// so the layout notes (BoardLayout.md) have one source. x runs to the right of the screen, y up,
// z away from the camera (up the screen); the board lies in the plane y = 0.
class BoardGeometry {
public:
    // --- camera: looks down at the board from the near side ---
    static inline const glm::vec3 CameraLookAt{0.0f, 0.0f, -1.0f};
    static constexpr float CameraPitchDegrees = 60.0f;
    static constexpr float CameraDistance = 92.0f;
    // The fit of the field of view to the screen lands between 13.2 (3:4) and 15 (9:19.5)
    // degrees; start at the 9:16 value so a portrait phone sees no zoom at load.
    static constexpr float CameraFieldOfView = 14.23f;
    static glm::vec3 CameraPosition();

    // --- anchors ---
    static inline const glm::vec3 ConveyorBeltAnchor{0.0f, 0.0f, 0.0f};
    // Lines stand at X, X + 2.7, X + 8.1 (one line alone at X + 1.3), so three fit on screen.
    static inline const glm::vec3 TrayLineAnchor{-4.05f, 0.0f, 3.2f};

    // --- tray lines ---
    static constexpr int TrayPlacesPerLine = 6;
    static constexpr float TrayPlaceSpacing = 1.6f; // along +z, front place first

    // --- waiting slots ---
    static constexpr int WaitingSlotCount = 3;
    static constexpr int PlacesPerWaitingSlot = 4;
    static constexpr float WaitingSlotPlaceSpacing = 0.7f; // along x
    static inline const std::array<glm::vec3, WaitingSlotCount> WaitingSlotCentres{
        glm::vec3{-3.5f, 0.0f, 1.2f}, glm::vec3{0.0f, 0.0f, 1.2f}, glm::vec3{3.5f, 0.0f, 1.2f}};

    // --- cups ---
    static constexpr float CupHeight = 0.55f;
    static constexpr float CupWidth = 0.46f;
};

} // namespace Sortwell
