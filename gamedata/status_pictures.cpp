/*
 * Finds where each chassis picture lies on its status bitmap and checks that the two agree.
 * registerStatusPictures drives the work: for each table row it loads the bitmap, lets
 * findBestMaskOffset place the chassis picture on it, and hands that placement to
 * armorStencilMatches. Chassis nibbles are judged by their shown colour, through nibblePaletteMap,
 * while bitmap nibbles are compared raw. A mismatch throws, so no misplaced picture is stored.
 */
#include "gamedata/status_pictures.h"

#include <stdexcept>
#include <string>

#include "gamedata/sprite_archive.h"
#include "platform/file_system.h"

namespace {

constexpr std::uint8_t kShownWhite = 15;

bool shownPurple(std::uint8_t nibble) {
    // Only the low four bits index the map, so a larger value cannot read past entry 15.
    const std::uint8_t shown = nibblePaletteMap[nibble & 0x0F];
    return shown == 5 || shown == 13;
}

struct MaskPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

}  // namespace

std::vector<RgbColor> statusPicturePalette() {
    std::vector<RgbColor> palette(16);
    // This inverts the map, which works only while the map is a permutation of 0..15: a number it
    // never yields would keep its default colour, and one yielded twice would keep the later.
    for (std::size_t n = 0; n < 16; ++n)
        palette[nibblePaletteMap[n]] = egaPalette[n];
    return palette;
}

StatusImageRegistration findBestMaskOffset(const PicsImage& mask, const PicsImage& target) {
    std::vector<MaskPoint> points;
    for (std::int32_t y = 0; y < mask.height; ++y) {
        for (std::int32_t x = 0; x < mask.width; ++x) {
            if (nibblePaletteMap[mask.nibbleAt(x, y)] == kShownWhite)
                points.push_back({x, y});
        }
    }
    // Without the empty test, 0 matches out of 0 points would count as exact. The size tests keep
    // the placement ranges below from being negative and every offset inside the grid.
    if (points.empty() || target.width < mask.width || target.height < mask.height)
        return {};

    // The search reads every target pixel once for each mask pixel: the target's raw 15s are
    // unpacked once to a byte each, and the mask pixels become offsets into that grid.
    const auto width = static_cast<std::size_t>(target.width);
    std::vector<std::uint8_t> fifteens(width * static_cast<std::size_t>(target.height));
    for (std::int32_t y = 0; y < target.height; ++y) {
        for (std::int32_t x = 0; x < target.width; ++x)
            fifteens[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] =
                target.nibbleAt(x, y) == 15 ? 1 : 0;
    }
    std::vector<std::size_t> offsets;
    offsets.reserve(points.size());
    // On a target 152 wide, point (3, 2) becomes 2 x 152 + 3 = 307. The placement (10, 5) starts
    // at 5 x 152 + 10 = 770, and 770 + 307 = 1077 is pixel (13, 7), the sum of the two.
    for (const MaskPoint& point : points)
        offsets.push_back(static_cast<std::size_t>(point.y) * width + static_cast<std::size_t>(point.x));

    StatusImageRegistration best;
    bool any = false;
    for (std::int32_t dy = 0; dy <= target.height - mask.height; ++dy) {
        for (std::int32_t dx = 0; dx <= target.width - mask.width; ++dx) {
            const std::uint8_t* placed =
                fifteens.data() + static_cast<std::size_t>(dy) * width + static_cast<std::size_t>(dx);
            std::uint64_t count = 0;
            for (const std::size_t offset : offsets)
                count += placed[offset];
            // The first placement with the highest count wins; ties keep the earlier one.
            if (!any || count > best.matched) {
                best.x = dx;
                best.y = dy;
                best.matched = count;
                any = true;
            }
        }
        // No later placement can beat one that matched every mask pixel.
        if (best.matched == points.size())
            break;
    }
    // Only the mask's white pixels have to match; further 15s elsewhere in the target do not spoil
    // an exact result.
    best.exact = best.matched == points.size();
    return best;
}

bool armorStencilMatches(const PicsImage& chassisPicture, const PicsImage& statusPicture,
                         const StatusImageRegistration& registration) {
    std::uint64_t purple = 0;
    std::uint64_t onBlack = 0;
    for (std::int32_t row = 0; row < chassisPicture.height; ++row) {
        for (std::int32_t column = 0; column < chassisPicture.width; ++column) {
            if (!shownPurple(chassisPicture.nibbleAt(column, row)))
                continue;
            ++purple;
            // The sums are taken in 64 bits so that they cannot overflow. Only the right and
            // bottom edges are tested below, because findBestMaskOffset yields no negative
            // placement.
            const std::int64_t x = static_cast<std::int64_t>(registration.x) + column;
            const std::int64_t y = static_cast<std::int64_t>(registration.y) + row;
            // A pixel outside the status picture is not black: nibbleAt's 0 there must not count.
            if (x < statusPicture.width && y < statusPicture.height &&
                statusPicture.nibbleAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) == 0) {
                ++onBlack;
            }
        }
    }
    // With no purple pixel the two counts would be equal at 0, hence the first test.
    return purple != 0 && purple == onBlack;
}

void registerStatusPictures(const std::filesystem::path& resourceRoot, const PictureSet& chassisPictures,
                            const std::array<std::int32_t, 10>& chassisPictureIndex,
                            PictureSet& statusPictures, StatusRegistrations& registrations) {
    // Both outputs are reset before the first row, so nothing from an earlier call survives a
    // failure; rows not reached keep a registration with exact false.
    statusPictures = PictureSet{};
    statusPictures.palette = statusPicturePalette();
    registrations.fill(StatusImageRegistration{});

    for (const StatusBitmapRow& row : statusBitmapTable) {
        const PicsImage* chassis = row.chassisRow < chassisPictureIndex.size()
                                       ? findPicture(chassisPictures, chassisPictureIndex[row.chassisRow])
                                       : nullptr;
        if (chassis == nullptr)
            throw std::runtime_error("QZ_PICS status image missing for battle BMP registration");

        const IndexedSpriteArchive bitmap =
            loadIndexedSpriteArchive(platform::findFile(resourceRoot, row.fileName));
        // Exactly one picture is required. An archive of several is ok yet refused here, and its
        // status text is then empty.
        if (!bitmap.ok || bitmap.pictures.size() != 1)
            throw std::runtime_error("battle status BMP decode failed: " + bitmap.status);
        const PicsImage& source = bitmap.pictures.front();
        if (source.width != kStatusBitmapWidth || source.height != kStatusBitmapHeight)
            throw std::runtime_error("battle status BMP does not have original 152x193 dimensions");

        PicsImage status;
        // The status picture takes over the index of its chassis picture, not its own number in
        // the bitmap file.
        status.index = chassis->index;
        status.width = kStatusBitmapWidth;
        status.height = kStatusBitmapHeight;
        status.stride = source.stride;
        status.pixels = source.pixels;

        const StatusImageRegistration registration = findBestMaskOffset(*chassis, status);
        if (!registration.exact)
            throw std::runtime_error(
                "battle status BMP could not be registered exactly to QZ_PICS armor masks");
        if (!armorStencilMatches(*chassis, status, registration)) {
            throw std::runtime_error(
                "battle status BMP black armor stencil does not exactly match QZ_PICS purple armor pixels");
        }
        // Table rows 0, 2, 3, 4, 6, 7, 8 and 9 land in slots 0..7, one each. A table row for
        // chassis 5 would overwrite the slot of chassis 4, as both have layout 3, and one for
        // chassis 1 that of chassis 0.
        registrations[armorLayoutIndex(row.chassisRow)] = registration;
        // The move gives up the pixels of status, so it has to follow both checks.
        statusPictures.pictures.push_back(std::move(status));
    }
}
