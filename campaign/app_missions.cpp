#include <exception>

#include "gamedata/byte_strings.h"
#include "shell/app.h"

void App::loadContractTitles() {
    contractTitles.clear();
    try {
        contractTitles = readContractTitleTable(mainImage);
    } catch (const std::exception& error) {
        // The missions then carry no titles; the rest of the campaign goes on.
        log(u"Contract title table unavailable: " + widenBytes(error.what()));
    }
}
