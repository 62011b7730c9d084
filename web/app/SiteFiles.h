#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Sortwell::Web {

// The site's own files the game reads (the levels, the font faces). The page fetches them beside
// the code and starts the game once they are in or have failed (web/index.html): the browser
// build has no file system, which would cost the download more than the files themselves.
class SiteFiles {
public:
    // Takes the file the page fetched as `name` (a path in the site, "content/levels.json"):
    // its bytes, and the page lets go of its copy. False, with why in `error`, when the page
    // could not fetch it or it was taken already.
    static bool Take(const std::string& name, std::vector<std::uint8_t>& bytes, std::string& error);
};

} // namespace Sortwell::Web
