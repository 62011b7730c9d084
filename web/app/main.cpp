// The game in a browser page (scripts/web.sh builds the site).
#include "WebGameApp.h"

int main() {
    // Lives for the page's lifetime: the browser drives the loop after main returns.
    static Sortwell::Web::WebGameApp app;
    app.Start();
    return 0;
}
