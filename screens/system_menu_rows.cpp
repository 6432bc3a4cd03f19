/*
 * Builds a menu row's text on request, choosing by the row's action and not by its position, so
 * the table can be reordered freely.
 */
#include "screens/system_menu_rows.h"

namespace {

WideString yesNo(WideStringView name, bool on) {
    return WideString(name) + (on ? u"YES" : u"NO");
}

}  // namespace

WideString systemMenuRowText(const MenuItem& row, const SystemMenuSettings& settings) {
    switch (row.action) {
        case MenuAction::SoundToggle:
            // This row names what choosing it will do, while the other setting rows name the
            // present state.
            return settings.soundEnabled ? u"TURN SOUND OFF" : u"TURN SOUND ON";
        case MenuAction::Resolution:
            return u"RESOLUTION: " + settings.resolutionLabel;
        case MenuAction::FullScreen:
            return yesNo(u"FULLSCREEN: ", settings.fullscreen);
        case MenuAction::Mouselook:
            return yesNo(u"MOUSELOOK: ", settings.mouselook);
        default:
            return WideString(row.text.substr(0, row.length));
    }
}
