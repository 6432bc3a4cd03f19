/*
 * Reads the mission titles by following each row's pointer into the data segment; one bad row
 * fails the whole read, so a returned table is complete.
 */
#include "campaign/contract_titles.h"

#include <stdexcept>

#include "campaign/contract_tables.h"

ContractTitleTable readContractTitleTable(ByteSpan image) {
    ContractTitleTable table;
    table.reserve(kMissionCount);
    for (std::uint64_t row = 0; row < kMissionCount; ++row) {
        // Rows follow descriptor order, so row 2, at 71608, titles descriptor 2.
        const std::uint64_t at = kContractTitleTableOffset + kContractTitleRowSize * row;
        const std::uint16_t pointer = readImageU16(image, at);
        ContractTitleRow entry;
        entry.kindWord = readImageU16(image, at + 2);
        entry.title = readAsciiString(image, dataSegmentOffset(pointer)).text;
        if (entry.title.empty())
            throw std::runtime_error("contract title table holds an empty title");
        table.push_back(std::move(entry));
    }
    return table;
}
