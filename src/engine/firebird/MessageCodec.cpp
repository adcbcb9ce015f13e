/*
 * Converts between the program's SqlValue values and the byte messages that the Firebird client
 * exchanges for a statement. ParameterEncoder keeps the statement's declared input metadata. At
 * each encode it picks a Binding for every input from the kind of value and the declared type,
 * rebuilds its own metadata only when the bindings or scales differ from the last call, and writes
 * null flags and values at that metadata's offsets. RowDecoder rewrites the declared output
 * metadata so integers arrive as INT64 and floats as DOUBLE, and decode turns whatever its buffer
 * holds into one row. Both go through memcpy, so field offsets need no alignment.
 */
#include "engine/firebird/MessageCodec.h"

#include "platform/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace engine::fb {
namespace {

// Firebird's character set ids for UTF8, OCTETS and NONE, as getCharSet reports them.
constexpr unsigned kUtf8 = 4;
constexpr unsigned kOctets = 1;
constexpr unsigned kNone = 0;
// A text in any other character set is sent as UTF-8, where one character takes up to this many
// bytes.
constexpr unsigned kMaxUtf8BytesPerCharacter = 4;
// The longest VARCHAR a message can carry.
constexpr unsigned kMaxVaryingBytes = 32765;
// Room for a text that Firebird converts to a number, a date or a time.
constexpr unsigned kConvertedTextBytes = 1024;

// The caller keeps offset plus sizeof(T) inside the buffer.
template <typename T> void store(std::vector<unsigned char>& buffer, unsigned offset, const T& value) {
    std::memcpy(buffer.data() + offset, &value, sizeof value);
}

template <typename T> T load(const std::vector<unsigned char>& buffer, unsigned offset) {
    T value;
    std::memcpy(&value, buffer.data() + offset, sizeof value);
    return value;
}

bool isText(unsigned type) {
    // Callers pass the type with its nullable bit already cleared.
    return type == SQL_TEXT || type == SQL_VARYING;
}

// Firebird keeps the years 1 to 9999, and its day arithmetic would carry a day the
// calendar does not have (30.02) over into the next month.
bool keptDay(int year, int month, int day) {
    // The range checks come first so no negative value reaches the unsigned casts below. ok() then
    // turns down days past the month's end, such as 30.02 of any year or 29.02 outside a leap
    // year.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return false;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return date.ok();
}

ISC_DATE encodeDate(int year, int month, int day, const std::string& statement) {
    if (!keptDay(year, month, day)) {
        char text[48];
        // The date is printed day first as DD.MM.YYYY; 48 bytes hold any three int values in this
        // format.
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
        throw FbError("the date " + std::string(text) + " is not a day Firebird can keep\n" + statement);
    }
    return util()->encodeDate(static_cast<unsigned>(year), static_cast<unsigned>(month), static_cast<unsigned>(day));
}

ISC_TIME encodeTime(int hour, int minute, int second, int fraction) {
    // fraction counts Firebird's ten-thousandths of a second, as decodeTime returns it.
    return util()->encodeTime(static_cast<unsigned>(hour), static_cast<unsigned>(minute), static_cast<unsigned>(second),
                              static_cast<unsigned>(fraction));
}

} // namespace

// How one input is laid out in the message. Null and BlobText keep the declared type; every other
// binding sets a type of its own in layOut.
enum class ParameterEncoder::Binding {
    Null,
    Integer,
    Double,
    Scaled,
    Text,
    ConvertedText,
    BlobText,
    Date,
    Time,
    Timestamp
};

// Each input keeps only its declared type (nullable bit cleared), length and character set.
// parameterOrder maps each input position to the number of the value that fills it, and the
// statement text goes into error messages.
ParameterEncoder::ParameterEncoder(MetadataHandle declared, std::vector<int> parameterOrder,
                                   const std::string& statement)
    : m_declaredMeta(std::move(declared)), m_parameterOrder(std::move(parameterOrder)), m_statement(statement) {
    guarded([&] {
        Status status;
        const unsigned inputs = m_declaredMeta->getCount(&status);
        for (unsigned i = 0; i < inputs; ++i) {
            m_declared.push_back({m_declaredMeta->getType(&status, i) & ~1u, m_declaredMeta->getLength(&status, i),
                                  m_declaredMeta->getCharSet(&status, i)});
        }
    });
}

ParameterEncoder::~ParameterEncoder() = default;

// For a declared type other than text, the size of an ISC_QUAD is returned. For text it is
// textCapacity plus the two-byte VARCHAR length: a UTF8 input declared 40 bytes long gives 40 + 2
// = 42. at() throws for an index past the inputs.
unsigned ParameterEncoder::largestValueBytes(size_t index) const {
    const Declared& declared = m_declared.at(index);
    if (!isText(declared.type)) {
        return sizeof(ISC_QUAD);
    }
    return textCapacity(index) + sizeof(unsigned short);
}

// For UTF8, OCTETS and NONE the declared byte length is the room. Any other set is sent as UTF-8,
// so its room is four bytes per declared byte: 100 gives 400. Both are capped at 32765.
unsigned ParameterEncoder::textCapacity(size_t index) const {
    const Declared& declared = m_declared[index];
    if (declared.charSet == kUtf8 || declared.charSet == kOctets || declared.charSet == kNone) {
        return std::min(declared.length, kMaxVaryingBytes);
    }
    return std::min(declared.length * kMaxUtf8BytesPerCharacter, kMaxVaryingBytes);
}

ParameterEncoder::Binding ParameterEncoder::bindingOf(const SqlValue& value, size_t index) const {
    // The kind of value decides first. Only a string consults the declared type: a BLOB input gets
    // BlobText, CHAR or VARCHAR gets Text, and any other type, such as a number or date given as
    // text, gets ConvertedText for Firebird to convert.
    if (std::holds_alternative<std::monostate>(value)) {
        return Binding::Null;
    }
    if (std::holds_alternative<std::int64_t>(value)) {
        return Binding::Integer;
    }
    if (std::holds_alternative<double>(value)) {
        return Binding::Double;
    }
    if (std::holds_alternative<Scaled>(value)) {
        return Binding::Scaled;
    }
    if (std::holds_alternative<Date>(value)) {
        return Binding::Date;
    }
    if (std::holds_alternative<Time>(value)) {
        return Binding::Time;
    }
    if (std::holds_alternative<Timestamp>(value)) {
        return Binding::Timestamp;
    }
    // Whatever reaches here is read as a std::string by encode.
    const unsigned type = m_declared[index].type;
    if (type == SQL_BLOB) {
        return Binding::BlobText;
    }
    return isText(type) ? Binding::Text : Binding::ConvertedText;
}

// Starts from the declared metadata's builder and changes only what each binding needs; the +1 and
// |1u mark every field nullable so Firebird reads its null flag. Integer and Scaled share INT64 at
// scale -scale: Scaled{12345, 2} is laid out at scale -2, which Firebird reads as 123.45.
void ParameterEncoder::layOut(const std::vector<Binding>& bindings, const std::vector<int>& scales) {
    guarded([&] {
        Status status;
        MetadataBuilderHandle builder(m_declaredMeta->getBuilder(&status));
        for (unsigned i = 0; i < bindings.size(); ++i) {
            const Declared& declared = m_declared[i];
            switch (bindings[i]) {
            case Binding::Null:
            case Binding::BlobText:
                builder->setType(&status, i, declared.type | 1u);
                break;
            case Binding::Integer:
            case Binding::Scaled:
                builder->setType(&status, i, SQL_INT64 + 1);
                builder->setLength(&status, i, sizeof(std::int64_t));
                builder->setScale(&status, i, -scales[i]);
                break;
            case Binding::Double:
                builder->setType(&status, i, SQL_DOUBLE + 1);
                builder->setLength(&status, i, sizeof(double));
                builder->setScale(&status, i, 0);
                break;
            case Binding::Text:
            case Binding::ConvertedText: {
                // The bytes keep OCTETS or NONE only when a string goes to a text input of that
                // set. Every other text goes as UTF-8, and Firebird converts it to the declared
                // set or type.
                const bool binary =
                    bindings[i] == Binding::Text && (declared.charSet == kOctets || declared.charSet == kNone);
                builder->setType(&status, i, SQL_VARYING + 1);
                builder->setCharSet(&status, i, binary ? declared.charSet : kUtf8);
                // ConvertedText gets a fixed 1024 bytes, whatever the declared length.
                builder->setLength(&status, i, bindings[i] == Binding::Text ? textCapacity(i) : kConvertedTextBytes);
                builder->setScale(&status, i, 0);
                break;
            }
            case Binding::Date:
                builder->setType(&status, i, SQL_TYPE_DATE + 1);
                builder->setLength(&status, i, sizeof(ISC_DATE));
                builder->setScale(&status, i, 0);
                break;
            case Binding::Time:
                builder->setType(&status, i, SQL_TYPE_TIME + 1);
                builder->setLength(&status, i, sizeof(ISC_TIME));
                builder->setScale(&status, i, 0);
                break;
            case Binding::Timestamp:
                builder->setType(&status, i, SQL_TIMESTAMP + 1);
                builder->setLength(&status, i, sizeof(ISC_TIMESTAMP));
                builder->setScale(&status, i, 0);
                break;
            }
        }
        // Metadata and buffer are replaced together, and the new buffer starts zeroed.
        m_meta.reset(builder->getMetadata(&status));
        m_buffer.assign(m_meta->getMessageLength(&status), 0);
    });
    // These record what the current metadata was laid out for, and are set only after the builder
    // calls succeeded.
    m_bindings = bindings;
    m_scales = scales;
}

void ParameterEncoder::encode(const std::vector<SqlValue>& params, const BlobWriter& writeBlob) {
    const size_t count = m_declared.size();
    // With no inputs there is nothing to lay out or fill, even if params has values.
    if (count == 0) {
        return;
    }
    // Each input is tied to its value through m_parameterOrder: order {2, 0} with params {a, b, c}
    // gives c to the first input and a to the second. A number past params throws naming ":p" and
    // the number; a missing or negative entry throws naming the input's 1-based position.
    std::vector<const SqlValue*> values(count);
    for (size_t i = 0; i < count; ++i) {
        const int number = i < m_parameterOrder.size() ? m_parameterOrder[i] : -1;
        if (number < 0 || static_cast<size_t>(number) >= params.size()) {
            throw FbError("no value was given for the parameter " +
                          (number < 0 ? "number " + std::to_string(i + 1) : ":p" + std::to_string(number)) +
                          " of the statement\n" + m_statement);
        }
        values[i] = &params[static_cast<size_t>(number)];
    }

    std::vector<Binding> bindings(count);
    std::vector<int> scales(count, 0);
    // Only Scaled values carry a scale; the others stay 0. An Integer and a Scaled of scale 0
    // therefore lay out alike, but still count as different bindings.
    for (size_t i = 0; i < count; ++i) {
        bindings[i] = bindingOf(*values[i], i);
        if (const auto* scaled = std::get_if<Scaled>(values[i])) {
            scales[i] = scaled->scale;
        }
    }
    // The layout is redone when any binding or scale changed, such as an input given NULL last
    // time and 5 now. Otherwise the last metadata and buffer are reused.
    if (!m_meta || bindings != m_bindings || scales != m_scales) {
        layOut(bindings, scales);
    }

    Status status;
    guarded([&] {
        for (unsigned i = 0; i < count; ++i) {
            const SqlValue& value = *values[i];
            const unsigned offset = m_meta->getOffset(&status, i);
            // Every field's null flag is rewritten on each call, -1 for NULL and 0 otherwise, so
            // no flag from an earlier call is left.
            store<short>(m_buffer, m_meta->getNullOffset(&status, i), bindings[i] == Binding::Null ? -1 : 0);
            switch (bindings[i]) {
            case Binding::Null:
                break;
            case Binding::Integer:
                store(m_buffer, offset, std::get<std::int64_t>(value));
                break;
            case Binding::Scaled:
                store(m_buffer, offset, std::get<Scaled>(value).digits);
                break;
            case Binding::Double:
                store(m_buffer, offset, std::get<double>(value));
                break;
            case Binding::Text:
            case Binding::ConvertedText: {
                const std::string& text = std::get<std::string>(value);
                // The capacity is the laid-out length, textCapacity for Text or 1024 for
                // ConvertedText. A longer text throws rather than being cut: 50 bytes against a
                // capacity of 40 throws.
                const unsigned capacity = m_meta->getLength(&status, i);
                if (text.size() > capacity) {
                    throw FbError("a text of " + std::to_string(text.size()) + " bytes does not fit the parameter :p" +
                                  std::to_string(m_parameterOrder[i]) + ", which takes at most " +
                                  std::to_string(capacity) + " bytes\n" + m_statement);
                }
                // A VARCHAR field is a two-byte length followed by the bytes; the rest of the
                // field keeps whatever it held before.
                store<unsigned short>(m_buffer, offset, static_cast<unsigned short>(text.size()));
                std::memcpy(m_buffer.data() + offset + sizeof(unsigned short), text.data(), text.size());
                break;
            }
            case Binding::BlobText:
                // writeBlob stores the text as a blob and returns its id, which is what the
                // message carries.
                store(m_buffer, offset, writeBlob(std::get<std::string>(value)));
                break;
            case Binding::Date: {
                const Date& d = std::get<Date>(value);
                // encodeDate throws for a day Firebird cannot keep, naming the date and the
                // statement.
                store(m_buffer, offset, encodeDate(d.year, d.month, d.day, m_statement));
                break;
            }
            case Binding::Time: {
                const Time& t = std::get<Time>(value);
                store(m_buffer, offset, encodeTime(t.hour, t.minute, t.second, t.fraction));
                break;
            }
            case Binding::Timestamp: {
                const Timestamp& stamp = std::get<Timestamp>(value);
                const platform::DateTime& t = stamp.value;
                ISC_TIMESTAMP ts;
                ts.timestamp_date = encodeDate(t.year, t.month, t.day, m_statement);
                // The fraction comes from the Timestamp itself, not from its DateTime.
                ts.timestamp_time = encodeTime(t.hour, t.minute, t.second, stamp.fraction);
                store(m_buffer, offset, ts);
                break;
            }
            }
        }
    });
}

RowDecoder::RowDecoder(Firebird::IMessageMetadata& declared, const std::string& statement) {
    // A statement without outputs leaves the metadata, buffer and columns empty, and decode then
    // returns an empty row.
    guarded([&] {
        Status status;
        const unsigned outputs = declared.getCount(&status);
        if (outputs == 0) {
            return;
        }
        MetadataBuilderHandle builder(declared.getBuilder(&status));
        for (unsigned i = 0; i < outputs; ++i) {
            // SHORT, LONG and INT64 all become INT64, keeping the declared scale: a LONG at scale
            // -2 arrives as INT64 at scale -2. The float types become DOUBLE at scale 0, and the
            // other listed types keep theirs, made nullable. Any other type code throws.
            const unsigned type = declared.getType(&status, i) & ~1u;
            switch (type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                builder->setType(&status, i, SQL_INT64 + 1);
                builder->setLength(&status, i, sizeof(std::int64_t));
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                builder->setType(&status, i, SQL_DOUBLE + 1);
                builder->setLength(&status, i, sizeof(double));
                builder->setScale(&status, i, 0);
                break;
            case SQL_TEXT:
            case SQL_VARYING:
            case SQL_BLOB:
            case SQL_TYPE_DATE:
            case SQL_TYPE_TIME:
            case SQL_TIMESTAMP:
            case SQL_BOOLEAN:
            case SQL_NULL:
                builder->setType(&status, i, type + 1);
                break;
            default:
                throw FbError("column " + std::to_string(i + 1) + " of the statement has a type the program " +
                              "cannot read (type code " + std::to_string(type) + ")\n" + statement);
            }
        }
        m_meta.reset(builder->getMetadata(&status));
        m_buffer.assign(m_meta->getMessageLength(&status), 0);
        for (unsigned i = 0; i < outputs; ++i) {
            // The columns are read from the rebuilt metadata, so their offsets and lengths match
            // m_buffer.
            m_columns.push_back({m_meta->getType(&status, i) & ~1u, m_meta->getScale(&status, i),
                                 m_meta->getOffset(&status, i), m_meta->getNullOffset(&status, i),
                                 m_meta->getLength(&status, i)});
        }
    });
}

RowDecoder::~RowDecoder() = default;

std::vector<SqlValue> RowDecoder::decode(const BlobReader& readBlob) const {
    std::vector<SqlValue> row;
    row.reserve(m_columns.size());
    for (const auto& column : m_columns) {
        // A nonzero null flag gives NULL, whatever the field holds.
        if (load<short>(m_buffer, column.nullOffset) != 0) {
            row.emplace_back(std::monostate{});
            continue;
        }
        const unsigned at = column.offset;
        switch (column.type) {
        case SQL_INT64: {
            const auto digits = load<std::int64_t>(m_buffer, at);
            // A negative scale becomes a positive Scaled scale: digits 12345 at scale -2 give
            // Scaled{12345, 2}, which stands for 123.45.
            if (column.scale == 0) {
                row.emplace_back(digits);
            } else {
                row.emplace_back(Scaled{digits, -column.scale});
            }
            break;
        }
        case SQL_DOUBLE:
            row.emplace_back(load<double>(m_buffer, at));
            break;
        case SQL_VARYING: {
            // The field's first two bytes give the length of the bytes that follow.
            const auto length = load<unsigned short>(m_buffer, at);
            row.emplace_back(
                std::string(reinterpret_cast<const char*>(m_buffer.data() + at + sizeof(unsigned short)), length));
            break;
        }
        case SQL_TEXT:
            // CHAR arrives padded to its full byte length, and the padding is trimmed from the
            // right.
            row.emplace_back(platform::trimmedRight(
                std::string(reinterpret_cast<const char*>(m_buffer.data() + at), column.length)));
            break;
        case SQL_BLOB:
            // readBlob gets the blob id and returns the column's value.
            row.emplace_back(readBlob(load<ISC_QUAD>(m_buffer, at)));
            break;
        case SQL_TYPE_DATE: {
            unsigned y = 0, m = 0, d = 0;
            util()->decodeDate(load<ISC_DATE>(m_buffer, at), &y, &m, &d);
            row.emplace_back(Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)});
            break;
        }
        case SQL_TYPE_TIME: {
            unsigned h = 0, mi = 0, s = 0, f = 0;
            util()->decodeTime(load<ISC_TIME>(m_buffer, at), &h, &mi, &s, &f);
            row.emplace_back(Time{static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(f)});
            break;
        }
        case SQL_TIMESTAMP: {
            const auto ts = load<ISC_TIMESTAMP>(m_buffer, at);
            unsigned y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, f = 0;
            util()->decodeDate(ts.timestamp_date, &y, &m, &d);
            util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
            row.emplace_back(Timestamp{{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d),
                                        static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s)},
                                       static_cast<int>(f)});
            break;
        }
        case SQL_BOOLEAN:
            // BOOLEAN is one byte and arrives as the integer 1 or 0.
            row.emplace_back(std::int64_t{m_buffer[at] != 0});
            break;
        // SQL_NULL columns land here and read as NULL.
        default:
            row.emplace_back(std::monostate{});
            break;
        }
    }
    return row;
}

} // namespace engine::fb
