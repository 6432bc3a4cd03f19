/*
 * Turns model descriptions into the bytes of a model table and records where each piece landed, so
 * that tests can find and patch single fields. The table opens with one four-byte pointer per
 * record, and each record follows on a 16-byte boundary with its parts, variants, commands,
 * primitives and index lists laid out behind one another. Space is claimed at the end of the
 * growing byte vector, and a parent's count and offset fields are filled in once its child's place
 * is known. Offsets inside a record count from its base. Two generators supply ready descriptions:
 * a plain box and a layered model of adjustable size.
 */
#include "tests/support/model_table_writer.h"

#include <algorithm>
#include <stdexcept>

namespace testsupport {
namespace {

// Covers the fields written up to the word at 12; bytes 4..9 of the prefix are never set and stay
// zero.
constexpr std::uint32_t kPrefixBytes = 14;

// Claims space for one record at the end of the shared byte vector. Callers hold positions rather
// than pointers, because each claim may reallocate the vector.
class RecordWriter {
  public:
    RecordWriter(std::vector<std::uint8_t>& bytes, std::uint32_t base) : bytes_(bytes), base_(base) {}

    // Returns the absolute position of a zero-filled range. The range may end at most 65536 bytes
    // behind the base, because links within a record are 16-bit offsets; with base 16 the last
    // permitted end is 65552. The check precedes the resize, so a refused claim adds nothing.
    std::uint32_t place(std::size_t length) {
        const std::uint32_t at = static_cast<std::uint32_t>(bytes_.size());
        if (at + length - base_ > 0x10000u)
            throw std::length_error("model record exceeds 64 KiB behind its base");
        bytes_.resize(bytes_.size() + length, 0);
        return at;
    }
    std::uint16_t relative(std::uint32_t at) const { return static_cast<std::uint16_t>(at - base_); }

  private:
    std::vector<std::uint8_t>& bytes_;
    std::uint32_t base_;
};

// Appends one record and notes its positions in layout. With base 16, a pointerOffset of 4, one
// part and eight vertices, the prefix lands at 20, the part table at 34 and the vertex table at
// 42, and the first variant table follows at 90.
void writeRecord(std::vector<std::uint8_t>& bytes, const ModelRecordSpec& recipe, ModelRecordLayout& layout) {
    // The vertex count is stored in one byte of each part descriptor. The limit also keeps 255
    // from being a valid vertex index, which leaves 0xFF free to end the index lists.
    if (recipe.vertices.size() > 255)
        throw std::length_error("a model record holds at most 255 vertices");
    // The pointer table stores the base divided by 16, so a base off a 16-byte boundary could not
    // be expressed.
    while (bytes.size() % 16 != 0)
        bytes.push_back(0);
    // The quotient has to fit the 16-bit word of the pointer entry, which makes 0xFFFF0 the
    // highest base.
    if (bytes.size() / 16 > 0xFFFF)
        throw std::length_error("model table exceeds 1 MiB");
    layout.base = static_cast<std::uint32_t>(bytes.size());
    RecordWriter w(bytes, layout.base);
    // Leaves a zero-filled gap between base and prefix, so that the offset half of the record's
    // pointer can be other than zero.
    w.place(recipe.pointerOffset);
    layout.position = w.place(kPrefixBytes);
    // Without parts the reader still takes the vertex table from a first descriptor.
    layout.partTable = w.place(8 * std::max<std::size_t>(recipe.parts.size(), 1));
    layout.vertexTable = w.place(6 * recipe.vertices.size());

    setTableU8(bytes, layout.position, recipe.prefixByte0);
    setTableU8(bytes, layout.position + 1, recipe.prefixByte1);
    setTableU16(bytes, layout.position + 2, recipe.prefixWord2);
    setTableU16(bytes, layout.position + 10, static_cast<std::uint16_t>(recipe.parts.size()));
    setTableU16(bytes, layout.position + 12, w.relative(layout.partTable));
    for (std::size_t v = 0; v < recipe.vertices.size(); ++v) {
        const std::uint32_t at = layout.vertexTable + static_cast<std::uint32_t>(6 * v);
        setTableU16(bytes, at, static_cast<std::uint16_t>(recipe.vertices[v].x));
        setTableU16(bytes, at + 2, static_cast<std::uint16_t>(recipe.vertices[v].y));
        setTableU16(bytes, at + 4, static_cast<std::uint16_t>(recipe.vertices[v].z));
    }
    // Every descriptor repeats the same vertex count and table, since the parts share one vertex
    // pool. Running at least once fills the lone descriptor of a record without parts.
    for (std::size_t i = 0; i < std::max<std::size_t>(recipe.parts.size(), 1); ++i) {
        const std::uint32_t d = layout.partTable + static_cast<std::uint32_t>(8 * i);
        setTableU8(bytes, d + 1, static_cast<std::uint8_t>(recipe.vertices.size()));
        setTableU16(bytes, d + 2, w.relative(layout.vertexTable));
    }

    for (std::size_t i = 0; i < recipe.parts.size(); ++i) {
        const ModelPartSpec& part = recipe.parts[i];
        const std::uint32_t d = layout.partTable + static_cast<std::uint32_t>(8 * i);
        const std::uint32_t variants = w.place(4 * part.variants.size());
        layout.variantTables.push_back(variants);
        // Opens this part's own list, to which the variant loop appends through back();
        // commandLists is thus indexed by part, then variant.
        layout.commandLists.emplace_back();
        setTableU8(bytes, d, part.anchorVertex);
        setTableU16(bytes, d + 4, static_cast<std::uint16_t>(part.variants.size()));
        setTableU16(bytes, d + 6, w.relative(variants));
        for (std::size_t j = 0; j < part.variants.size(); ++j) {
            const std::vector<ModelCommandSpec>& commands = part.variants[j].commands;
            const std::uint32_t list = w.place(8 * commands.size());
            layout.commandLists.back().push_back(list);
            setTableU16(bytes, variants + static_cast<std::uint32_t>(4 * j),
                        static_cast<std::uint16_t>(commands.size()));
            setTableU16(bytes, variants + static_cast<std::uint32_t>(4 * j) + 2, w.relative(list));
            for (std::size_t c = 0; c < commands.size(); ++c) {
                const ModelCommandSpec& command = commands[c];
                const std::uint32_t k = list + static_cast<std::uint32_t>(8 * c);
                setTableU8(bytes, k, command.code);
                setTableU8(bytes, k + 1, command.type);
                // Bytes 2..7 of a command depend on its type: type 1 holds a word and four bytes,
                // type 0 a primitive count, a table offset and a word. For other types they stay
                // zero.
                if (command.type == 1) {
                    setTableU16(bytes, k + 2, command.param);
                    for (std::uint32_t b = 0; b < 4; ++b)
                        setTableU8(bytes, k + 4 + b, command.paramBytes[b]);
                }
                if (command.type != 0)
                    continue;
                const std::uint32_t table = w.place(8 * command.primitives.size());
                // Primitive tables and index lists are collected flat across the whole record, in
                // writing order, not grouped by part or variant.
                layout.primitiveTables.push_back(table);
                setTableU16(bytes, k + 2, static_cast<std::uint16_t>(command.primitives.size()));
                setTableU16(bytes, k + 4, w.relative(table));
                setTableU16(bytes, k + 6, command.word6);
                for (std::size_t q = 0; q < command.primitives.size(); ++q) {
                    const ModelPrimitiveSpec& primitive = command.primitives[q];
                    const std::uint32_t p = table + static_cast<std::uint32_t>(8 * q);
                    // One byte more than the indices, for the 0xFF that ends the list; no count is
                    // stored.
                    const std::uint32_t indices = w.place(primitive.indices.size() + 1);
                    layout.indexLists.push_back(indices);
                    setTableU8(bytes, p, primitive.type);
                    for (std::uint32_t b = 0; b < 4; ++b)
                        setTableU8(bytes, p + 1 + b, primitive.colorBytes[b]);
                    setTableU8(bytes, p + 5, primitive.flags);
                    setTableU16(bytes, p + 6, w.relative(indices));
                    for (std::size_t n = 0; n < primitive.indices.size(); ++n) {
                        setTableU8(bytes, indices + static_cast<std::uint32_t>(n), primitive.indices[n]);
                    }
                    setTableU8(bytes, indices + static_cast<std::uint32_t>(primitive.indices.size()), 0xFF);
                }
            }
        }
    }
}

}  // namespace

void setTableU8(std::vector<std::uint8_t>& bytes, std::size_t position, std::uint8_t value) {
    bytes.at(position) = value;
}

// Stores the low byte first, so 0x1234 becomes 34 12. The at() calls throw std::out_of_range
// instead of growing the vector, so the space must exist already.
void setTableU16(std::vector<std::uint8_t>& bytes, std::size_t position, std::uint16_t value) {
    bytes.at(position) = static_cast<std::uint8_t>(value);
    bytes.at(position + 1) = static_cast<std::uint8_t>(value >> 8);
}

ModelTableImage writeModelTable(const ModelTableSpec& recipe) {
    ModelTableImage image;
    // The optional extra entry stays all zero and closes the pointer table.
    const std::size_t entries = recipe.records.size() + (recipe.closePointerTable ? 1 : 0);
    // The pointer table must have its full size before the first record is appended, because
    // records start behind it: three records and a closing entry take 16 bytes, so the first base
    // is 16.
    image.bytes.assign(4 * entries, 0);
    for (std::size_t r = 0; r < recipe.records.size(); ++r) {
        ModelRecordLayout layout;
        writeRecord(image.bytes, recipe.records[r], layout);
        // A pointer is an offset word followed by the base in 16-byte units; units times 16 plus
        // offset gives the position of the prefix, not of the base.
        setTableU16(image.bytes, 4 * r, recipe.records[r].pointerOffset);
        setTableU16(image.bytes, 4 * r + 2, static_cast<std::uint16_t>(layout.base / 16));
        image.records.push_back(std::move(layout));
    }
    return image;
}

ModelRecordSpec boxModelRecord(std::int16_t halfX, std::int16_t halfY, std::int16_t halfZ,
                               std::uint8_t shade) {
    ModelRecordSpec record;
    // The bits of k choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is therefore
    // (+halfX, -halfY, +halfZ).
    for (int k = 0; k < 8; ++k) {
        record.vertices.push_back({static_cast<std::int16_t>((k & 1) ? halfX : -halfX),
                                   static_cast<std::int16_t>((k & 2) ? halfY : -halfY),
                                   static_cast<std::int16_t>((k & 4) ? halfZ : -halfZ)});
    }
    // Faces in the order -z, +z, -y, +y, -x, +x. With positive half sizes, each runs
    // counterclockwise seen from outside in right-handed axes; reordering its corners could turn a
    // face inside out.
    static constexpr std::uint8_t kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    ModelCommandSpec draw;
    for (const auto& face : kFaces) {
        draw.primitives.push_back(
            ModelPrimitiveSpec{0x81, {shade, shade, shade, shade}, 0, {face[0], face[1], face[2], face[3]}});
    }
    record.parts.push_back(ModelPartSpec{0, {ModelVariantSpec{{draw}}}});
    return record;
}

ModelRecordSpec layeredModelRecord(std::uint32_t parts, std::uint32_t primitivesPerPart) {
    ModelRecordSpec record;
    // Eight levels of two octagon rings (outer and inner), 128 vertices.
    static constexpr std::int16_t kX[16] = {40, 28, 0, -28, -40, -28, 0, 28, 20, 14, 0, -14, -20, -14, 0, 14};
    static constexpr std::int16_t kY[16] = {0, 28, 40, 28, 0, -28, -40, -28, 0, 14, 20, 14, 0, -14, -20, -14};
    for (int level = 0; level < 8; ++level) {
        for (int k = 0; k < 16; ++k)
            record.vertices.push_back({kX[k], kY[k], static_cast<std::int16_t>(level * 12)});
    }
    // Wraps indices into the 128 vertices, so a + 17 = 128 for a = 111 becomes vertex 0.
    const auto vertex = [&](std::uint32_t n) {
        return static_cast<std::uint8_t>(n % record.vertices.size());
    };
    for (std::uint32_t p = 0; p < parts; ++p) {
        ModelCommandSpec draw;
        draw.code = static_cast<std::uint8_t>(p);
        for (std::uint32_t q = 0; q < primitivesPerPart; ++q) {
            // Staying below 112 keeps the start vertex in the lower seven levels, so a + 16 is the
            // same ring point one level up.
            const std::uint32_t a = (p * 7 + q * 3) % 112;
            ModelPrimitiveSpec primitive;
            primitive.colorBytes = {static_cast<std::uint8_t>(q % 16), static_cast<std::uint8_t>(p % 16),
                                    static_cast<std::uint8_t>(q % 32),
                                    static_cast<std::uint8_t>((p + q) % 32)};
            // Every fifth primitive is a triangle, the others have four corners. Part 2, primitive
            // 4 starts at a = 26 and gets 26, 27 and 43.
            if (q % 5 == 4) {
                primitive.type = 0x80;
                primitive.indices = {vertex(a), vertex(a + 1), vertex(a + 17)};
            } else {
                primitive.indices = {vertex(a), vertex(a + 1), vertex(a + 17), vertex(a + 16)};
            }
            draw.primitives.push_back(primitive);
        }
        ModelCommandSpec setup;
        setup.type = 1;
        setup.param = static_cast<std::uint16_t>(p);
        ModelPartSpec part;
        part.anchorVertex = vertex(p);
        // The variants differ only in the leading setup command. writeRecord shares nothing
        // between variants, so the draw command is written twice and counts twice towards the
        // record's size limit.
        part.variants = {ModelVariantSpec{{setup, draw}}, ModelVariantSpec{{draw}}};
        record.parts.push_back(part);
    }
    return record;
}

}  // namespace testsupport
