/*
 * Moves fetched files out of the page's JavaScript table into C++ memory. Take asks for the size
 * first, sizes the vector to match, then has the bytes copied into the WebAssembly heap and the
 * table entry deleted.
 */
#include "SiteFiles.h"

#include <emscripten.h>

namespace Sortwell::Web {

namespace {

// Module.siteFiles holds, per name, the fetched bytes or the text of why fetching failed.
EM_JS(int, SortwellSiteFileSize, (const char* name), {
    const file = Module.siteFiles && Module.siteFiles[UTF8ToString(name)];
    return file instanceof Uint8Array ? file.length : -1;
});

// `into` must have room for the whole file: the copy takes its length from the page's array, not
// from the caller.
EM_JS(void, SortwellTakeSiteFile, (const char* name, unsigned char* into), {
    const key = UTF8ToString(name);
    HEAPU8.set(Module.siteFiles[key], into);
    delete Module.siteFiles[key];
});

// stringToUTF8 cuts the text to fit `room`, ending zero included, so a 256-byte buffer holds at
// most 255 bytes of message.
EM_JS(void, SortwellSiteFileProblem, (const char* name, char* into, int room), {
    const files = Module.siteFiles || {};
    const key = UTF8ToString(name);
    stringToUTF8(key in files ? String(files[key]) : "the page did not fetch it", into, room);
});

} // namespace

bool SiteFiles::Take(const std::string& name, std::vector<std::uint8_t>& bytes, std::string& error) {
    const int size = SortwellSiteFileSize(name.c_str());
    if (size < 0) {
        char problem[256] = {};
        SortwellSiteFileProblem(name.c_str(), problem, static_cast<int>(sizeof problem));
        error = name + " could not be fetched: " + problem;
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    if (size > 0) SortwellTakeSiteFile(name.c_str(), bytes.data());
    return true;
}

} // namespace Sortwell::Web
