/*
 * Holds the opening wording as compile-time tables of views onto string literals, ready to draw
 * without loading or building text.
 */
#pragma once
// The texts that the program itself shows on the opening screens: the introduction and the welcome
// notice. Their number, lengths, fonts and places are fixed by the screens that draw them.
#include <array>
#include <cstdint>

#include "platform/wide_string.h"

// The size is written out, so a tenth line does not compile and a removed one leaves an empty view
// at the end. Sentences run on across the entries, so moving a line break means editing its
// neighbour too.
inline constexpr std::array<WideStringView, 9> kIntroLines = {
    u"THE OLD REALMS HAVE FOUGHT FOR AGES",     u"OVER THE WORLDS OF THE OUTER REACH, AND",
    u"NO TREATY HAS EVER HELD FOR LONG. HOUSE", u"ARMIES ARE STRETCHED THIN, SO THE LORDS",
    u"HIRE MERCENARIES TO HOLD WHAT THEY OWN.", u"YOU COMMAND A SMALL COMPANY OF WALKERS:",
    u"ONE BATTERED MACHINE, A FULL PURSE AND",  u"A NAME THAT NOBODY HAS HEARD OF YET.",
    u"EVERY CONTRACT COULD CHANGE THAT NOW.",
};
inline constexpr WideStringView kIntroClosingLine = u"THE FIRST ENGAGEMENT IS YOURS NOW.";

enum class WelcomeFont { Small, Bold };

struct WelcomeLine {
    std::int32_t y = 0;
    WelcomeFont font = WelcomeFont::Small;
    std::uint32_t color = 7;
    WideStringView text;
};

// Rows step by 9 inside the paragraph at 135 to 153 and by 11 to 13 elsewhere. Each y is absolute,
// so an inserted line means shifting those below it by hand.
inline constexpr std::array<WelcomeLine, 9> kWelcomeLines = {{
    {100, WelcomeFont::Small, 12, u"WELCOME TO TORVANET: VESSALY"},
    {111, WelcomeFont::Bold, 7, u"A NEW ENGINE FOR AN OLD WALKER GAME"},
    {122, WelcomeFont::Bold, 7, u"A GAME OF THE DOS ERA, FOR THE PC"},
    {135, WelcomeFont::Small, 7, u"THIS ENGINE PLAYS FROM YOUR OWN COPY OF THE"},
    {144, WelcomeFont::Small, 7, u"OLD GAME'S DATA FILES AND IS NOT MADE OR"},
    {153, WelcomeFont::Small, 7, u"ENDORSED BY THE ORIGINAL GAME'S PUBLISHER."},
    {166, WelcomeFont::Small, 7, u"IT IS STILL YOUNG: DEFECTS MAY OCCUR."},
    {177, WelcomeFont::Small, 14, u"GOOD HUNTING, COMMANDER!"},
    {189, WelcomeFont::Small, 7, u"PRESS ANY KEY OR CLICK TO CONTINUE"},
}};
