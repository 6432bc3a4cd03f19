/*
 * Builds the lines of message pages and finds which choice a shown line stands for. Choices are
 * recognised by their text alone, so a label must match its line exactly once the line's leading
 * spaces are dropped.
 */
#include "campaign/campaign_message.h"

#include <utility>

#include "gamedata/byte_strings.h"

void appendWrappedWord(std::vector<WideString>& lines, WideStringView piece) {
    if (lines.empty()) {
        lines.emplace_back(piece);
        return;
    }
    WideString& last = lines.back();
    // The empty checks must come first, since back() and front() need a character. "AT" and "HOME"
    // join as "AT HOME", while "HOME" and "." join as "HOME.".
    if (!last.empty() && !piece.empty() && areBothAlphanumeric(last.back(), piece.front()))
        last += u' ';
    last += piece;
}

WideStringView withoutLeadingBlanks(WideStringView line) {
    const std::size_t first = line.find_first_not_of(u' ');
    return first == WideStringView::npos ? WideStringView{} : line.substr(first);
}

std::int32_t choiceOfLine(const CampaignMessagePage& page, WideStringView line) {
    const WideStringView text = withoutLeadingBlanks(line);
    for (std::size_t i = 0; i < page.choices.size(); ++i) {
        // Of two equal labels the first wins, and a label that itself starts with a space can
        // never match.
        if (text == page.choices[i].label)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

CampaignMessagePage messagePageOf(ByteSpan image, const TextBlockRef& text,
                                  std::vector<MessageChoice> choices) {
    return CampaignMessagePage{splitTextBlockLines(image, text), std::move(choices)};
}
