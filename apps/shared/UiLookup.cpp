/*
 * Walks the object tree from the roots and gathers the elements with a RectTransform whose name
 * and nearest ancestors match the path, split by whether they are active in the hierarchy. A
 * trailing "[N]" then picks from the active ones, and from the inactive ones only when no active
 * element matched.
 */
#include "apps/shared/UiLookup.h"

#include <string_view>
#include <vector>

#include "apps/shared/OptionValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Sortwell::Apps {

namespace {

// Empty pieces are kept, so "A//B" gives "A", "" and "B". There is always at least one segment,
// which Find needs for segments.back().
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        out.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return out;
        start = slash + 1;
    }
}

// The object is the last segment and its nearest ancestors are the ones before, in order.
bool IsAt(const Engine::GameObject& object, const std::vector<std::string_view>& segments) {
    const Engine::GameObject* at = &object;
    for (size_t i = segments.size(); i-- > 0;) {
        if (!at || at->name != segments[i]) return false;
        at = at->Parent();
    }
    return true;
}

} // namespace

Engine::GameObject* UiLookup::Find(Engine::World& world, const std::string& key) {
    std::string_view path = key;
    long long wanted = 1;
    // For "Row[2]" the number read is 2 and the path left is "Row".
    if (const size_t open = path.rfind('['); open != std::string_view::npos && path.back() == ']') {
        if (!OptionValue::Integer(path.substr(open + 1, path.size() - open - 2), 1, 1 << 20, wanted)) return nullptr;
        path = path.substr(0, open);
    }
    const std::vector<std::string_view> segments = Segments(path);
    std::vector<Engine::GameObject*> active;
    std::vector<Engine::GameObject*> inactive;
    auto visit = [&](auto& self, Engine::GameObject& object) -> void {
        if (object.name == segments.back() && object.GetComponent<Engine::RectTransform>() && IsAt(object, segments))
            (object.IsActiveInHierarchy() ? active : inactive).push_back(&object);
        for (Engine::GameObject* child : object.Children()) self(self, *child);
    };
    for (Engine::GameObject* root : world.Roots()) visit(visit, *root);
    const size_t index = static_cast<size_t>(wanted - 1);
    if (index < active.size()) return active[index];
    // With one active and two inactive matches, "[2]" gives null rather than an inactive element.
    if (active.empty() && index < inactive.size()) return inactive[index];
    return nullptr;
}

} // namespace Sortwell::Apps
