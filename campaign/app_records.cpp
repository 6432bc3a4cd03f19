#include "shell/app.h"

std::size_t App::mechCount() const {
    return mechs.size();
}

std::vector<LanceSlotChoice> App::lanceSlotMechChoices(std::int32_t slot) const {
    return ::lanceSlotMechChoices(mechs, slot);
}
