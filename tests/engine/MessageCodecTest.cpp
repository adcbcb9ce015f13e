// The messages of a statement without a database: parameters are laid out and encoded from
// the statement's declared types, rows decoded into the program's values.
#include "engine/firebird/MessageCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using engine::fb::Date;
using engine::fb::FbError;
using engine::fb::MetadataHandle;
using engine::fb::ParameterEncoder;
using engine::fb::RowDecoder;
using engine::fb::Scaled;
using engine::fb::SqlValue;
using engine::fb::Time;
using engine::fb::Timestamp;

// Firebird character set ids, as the metadata builder takes them.
constexpr unsigned kUtf8 = 4;
constexpr unsigned kOctets = 1;
constexpr unsigned kWin1251 = 52;
// Both the encoder and the decoder are given this text, and their error messages quote it.
const std::string kStatement = "INSERT INTO Sample VALUES (:p0)";

// A column as declared: type without the nullable bit, length in bytes, and charSet and scale
// defaulting to 0.
struct Field {
    unsigned type;
    unsigned length;
    unsigned charSet = 0;
    int scale = 0;
};

// Metadata as a prepared statement declares it, every field nullable.
MetadataHandle declared(const std::vector<Field>& fields) {
    // The builder calls report through status, and guarded wraps them.
    return engine::fb::guarded([&] {
        engine::fb::Status status;
        engine::fb::MetadataBuilderHandle builder(
            engine::fb::master()->getMetadataBuilder(&status, static_cast<unsigned>(fields.size())));
        for (unsigned i = 0; i < fields.size(); ++i) {
            // The nullable flag is the lowest bit of a Firebird type, so SQL_INT64 (580) becomes
            // 581.
            builder->setType(&status, i, fields[i].type | 1u);
            builder->setLength(&status, i, fields[i].length);
            builder->setCharSet(&status, i, fields[i].charSet);
            builder->setScale(&status, i, fields[i].scale);
        }
        // The finished metadata carries the message layout that both sides of the round trip use.
        return MetadataHandle(builder->getMetadata(&status));
    });
}

// Parameter i takes value i; for a count of 3 this gives {0, 1, 2}.
std::vector<int> inOrder(size_t count) {
    std::vector<int> order(count);
    for (size_t i = 0; i < count; ++i) {
        order[i] = static_cast<int>(i);
    }
    return order;
}

// Blobs kept in memory, numbered as they are written.
struct Blobs {
    std::map<ISC_ULONG, std::string> kept;
    ISC_QUAD write(const std::string& bytes) {
        // The high half of each id is 0 and the low half is the blob's number: 1 for the first, 2
        // for the next.
        const ISC_QUAD id{0, static_cast<ISC_ULONG>(kept.size() + 1)};
        kept[id.gds_quad_low] = bytes;
        return id;
    }
    // map::at throws std::out_of_range for an id that was never written.
    std::string read(ISC_QUAD id) const { return kept.at(id.gds_quad_low); }
};

class MessageCodecTest : public ::testing::Test {
protected:
    // The values as they come back from a row laid out as the encoder laid them out.
    std::vector<SqlValue> roundTrip(const std::vector<Field>& fields, const std::vector<SqlValue>& values) {
        ParameterEncoder encoder(declared(fields), inOrder(fields.size()), kStatement);
        encoder.encode(values, [this](const std::string& bytes) { return blobs.write(bytes); });
        return decodedAs(encoder);
    }

    std::vector<SqlValue> decodedAs(ParameterEncoder& encoder) {
        // The decoder is built on the encoder's own metadata, so both lay the message out the same
        // way.
        RowDecoder decoder(*encoder.metadata(), kStatement);
        engine::fb::Status status;
        const unsigned length = engine::fb::guarded([&] { return encoder.metadata()->getMessageLength(&status); });
        // Both sides must agree on the message length before the bytes are copied.
        EXPECT_EQ(length, engine::fb::guarded([&] { return decoder.metadata()->getMessageLength(&status); }));
        // The encoded message, values and null flags alike, is copied into the decoder's buffer as
        // if it were a row coming back.
        std::memcpy(decoder.buffer(), encoder.buffer(), length);
        return decoder.decode([this](ISC_QUAD id) { return blobs.read(id); });
    }

    Blobs blobs;
};

// The variant index goes first, so a value that matches in text but not in kind still differs: an
// int64 42 and a string "42" compare unequal.
std::string described(const SqlValue& value) {
    return std::to_string(value.index()) + ":" + engine::fb::toText(value);
}

TEST_F(MessageCodecTest, EveryKindOfValueComesBackAsItWent) {
    // Ten two-byte UTF-8 letters make 20 bytes, which fits the UTF8 field of 40. Each letter is
    // one byte in WIN1251, so ten fit its field of 10.
    const std::string tenLetters = "жжжжжжжжжж";
    const struct {
        const char* name;
        Field field;
        SqlValue value;
    } cases[] = {
        {"integer", {SQL_INT64, 8}, std::int64_t{-42}},
        {"scaled", {SQL_INT64, 8, 0, -2}, Scaled{-1234, 2}},
        {"double", {SQL_DOUBLE, 8}, 2.5},
        {"date", {SQL_TYPE_DATE, 4}, Date{2024, 2, 29}},
        {"time", {SQL_TYPE_TIME, 4}, Time{23, 59, 58, 1234}},
        {"timestamp", {SQL_TIMESTAMP, 8}, Timestamp{{9999, 12, 31, 23, 59, 59}, 5}},
        {"utf8 text", {SQL_VARYING, 40, kUtf8}, tenLetters},
        {"win1251 text", {SQL_VARYING, 10, kWin1251}, tenLetters},
        {"empty text", {SQL_VARYING, 10, kWin1251}, std::string()},
        {"blob text", {SQL_BLOB, 8, kUtf8}, std::string(100000, 'x')},
        {"null", {SQL_INT64, 8}, SqlValue{}},
        {"null text", {SQL_VARYING, 10, kUtf8}, SqlValue{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = roundTrip({c.field}, {c.value});
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(described(row[0]), described(c.value));
    }
    // The fraction of 1234 is checked directly as a number, beyond the text comparison above.
    const auto stamp = roundTrip({{SQL_TIMESTAMP, 8}}, {Timestamp{{2024, 3, 15, 10, 30, 15}, 1234}});
    EXPECT_EQ(std::get<Timestamp>(stamp[0]).fraction, 1234);
}

TEST_F(MessageCodecTest, EachParameterTakesTheValueOfItsNumber) {
    // Parameters 0 and 2 both take value 2 and parameter 1 takes value 0, so value 1 ("unused") is
    // never read.
    ParameterEncoder encoder(declared({{SQL_VARYING, 10, kUtf8}, {SQL_INT64, 8}, {SQL_VARYING, 10, kUtf8}}), {2, 0, 2},
                             kStatement);
    encoder.encode({std::int64_t{7}, std::string("unused"), std::string("two")},
                   [this](const std::string& bytes) { return blobs.write(bytes); });
    const auto row = decodedAs(encoder);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(std::get<std::string>(row[0]), "two");
    EXPECT_EQ(std::get<std::int64_t>(row[1]), 7);
    EXPECT_EQ(std::get<std::string>(row[2]), "two");
}

TEST_F(MessageCodecTest, ATextTooLongForItsParameterFailsInsteadOfBeingCut) {
    const struct {
        const char* name;
        Field field;
        size_t fits;
    } cases[] = {
        {"utf8 counts bytes", {SQL_VARYING, 40, kUtf8}, 40},
        {"win1251 takes four bytes a character", {SQL_VARYING, 10, kWin1251}, 40},
        {"octets count bytes", {SQL_VARYING, 10, kOctets}, 10},
        {"char as varchar", {SQL_TEXT, 5, kUtf8}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParameterEncoder encoder(declared({c.field}), {0}, kStatement);
        // A text routed to a blob would throw here, so these cases are checked within the message
        // itself.
        const auto noBlobs = [](const std::string&) -> ISC_QUAD { throw std::logic_error("no blob expected"); };
        // A text of exactly the allowed length is taken; one byte more must throw.
        EXPECT_NO_THROW(encoder.encode({std::string(c.fits, 'a')}, noBlobs));
        try {
            encoder.encode({std::string(c.fits + 1, 'a')}, noBlobs);
            ADD_FAILURE() << "a text of " << c.fits + 1 << " bytes was taken";
        } catch (const FbError& error) {
            EXPECT_NE(std::string(error.what()).find("does not fit the parameter :p0"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(kStatement), std::string::npos);
        }
    }
}

TEST_F(MessageCodecTest, AParameterWithoutAValueFails) {
    // Two parameters are declared and given one value, so :p1 has none.
    ParameterEncoder encoder(declared({{SQL_INT64, 8}, {SQL_INT64, 8}}), {0, 1}, kStatement);
    try {
        encoder.encode({std::int64_t{1}}, [this](const std::string& bytes) { return blobs.write(bytes); });
        ADD_FAILURE() << "a missing value was taken";
    } catch (const FbError& error) {
        EXPECT_NE(std::string(error.what()).find("no value was given for the parameter :p1"), std::string::npos);
    }
}

TEST_F(MessageCodecTest, ADayTheCalendarDoesNotHaveIsRefused) {
    // Feb 29 in a non-leap year, Feb 30, month 13, day 0, and the years 0 and 10000 must each be
    // refused, both as a DATE and inside a TIMESTAMP.
    const Date days[] = {{2023, 2, 29}, {2024, 2, 30}, {2024, 13, 1}, {2024, 1, 0}, {0, 1, 1}, {10000, 1, 1}};
    for (const auto& day : days) {
        SCOPED_TRACE(engine::fb::toText(day));
        ParameterEncoder dates(declared({{SQL_TYPE_DATE, 4}}), {0}, kStatement);
        // No blob is involved, so an empty blob writer is passed.
        EXPECT_THROW(dates.encode({day}, {}), FbError);
        ParameterEncoder stamps(declared({{SQL_TIMESTAMP, 8}}), {0}, kStatement);
        EXPECT_THROW(stamps.encode({Timestamp{{day.year, day.month, day.day, 12, 0, 0}}}, {}), FbError);
    }
}

TEST_F(MessageCodecTest, TheLayoutStaysForValuesOfOtherLengths) {
    ParameterEncoder encoder(declared({{SQL_VARYING, 40, kUtf8}}), {0}, kStatement);
    encoder.encode({std::string("a")}, {});
    const auto* layout = encoder.metadata();
    encoder.encode({std::string(40, 'b')}, {});
    // Encoding a 40-byte value after a 1-byte one keeps the same metadata object, so the layout is
    // not rebuilt for a different length.
    EXPECT_EQ(encoder.metadata(), layout);
    EXPECT_EQ(std::get<std::string>(decodedAs(encoder)[0]), std::string(40, 'b'));
}

// Rows read the declared columns as the program's own values.
TEST_F(MessageCodecTest, ColumnsReadAsTheProgramsValues) {
    // The SHORT column has a scale of -1, so its stored integer is read as tenths.
    const auto columns = declared({{SQL_SHORT, 2, 0, -1},
                                   {SQL_LONG, 4},
                                   {SQL_FLOAT, 4},
                                   {SQL_TEXT, 6, kUtf8},
                                   {SQL_BOOLEAN, 1},
                                   {SQL_BLOB, 8, kUtf8}});
    RowDecoder decoder(*columns, kStatement);
    auto* meta = decoder.metadata();
    engine::fb::Status status;
    const auto at = [&](unsigned i) {
        return decoder.buffer() + engine::fb::guarded([&] { return meta->getOffset(&status, i); });
    };
    // A null indicator of 0 marks every column as present.
    for (unsigned i = 0; i < 6; ++i) {
        const short present = 0;
        std::memcpy(decoder.buffer() + engine::fb::guarded([&] { return meta->getNullOffset(&status, i); }), &present,
                    sizeof present);
    }
    const std::int64_t small = -5;
    const std::int64_t whole = 123456;
    const double ratio = 0.25;
    const bool flag = true;
    const ISC_QUAD memo = blobs.write("мемо");
    std::memcpy(at(0), &small, sizeof small);
    std::memcpy(at(1), &whole, sizeof whole);
    std::memcpy(at(2), &ratio, sizeof ratio);
    // A CHAR(6) arrives padded with spaces; 646 shows the padding is cut off.
    std::memcpy(at(3), "ab    ", 6);
    std::memcpy(at(4), &flag, sizeof flag);
    std::memcpy(at(5), &memo, sizeof memo);
    const auto row = decoder.decode([this](ISC_QUAD id) { return blobs.read(id); });
    ASSERT_EQ(row.size(), 6u);
    // -5 at a scale of -1 gives Scaled{-5, 1}, which is -0.5.
    EXPECT_EQ(std::get<Scaled>(row[0]), (Scaled{-5, 1}));
    EXPECT_EQ(std::get<std::int64_t>(row[1]), 123456);
    EXPECT_EQ(std::get<double>(row[2]), 0.25);
    EXPECT_EQ(std::get<std::string>(row[3]), "ab");
    // The BOOLEAN true is read as the integer 1.
    EXPECT_EQ(std::get<std::int64_t>(row[4]), 1);
    EXPECT_EQ(std::get<std::string>(row[5]), "мемо");
}

TEST_F(MessageCodecTest, AColumnOfATypeTheProgramCannotReadFails) {
    // The ARRAY column is the second one; the error counts columns from 1.
    const auto columns = declared({{SQL_INT64, 8}, {SQL_ARRAY, 8}});
    try {
        RowDecoder decoder(*columns, kStatement);
        ADD_FAILURE() << "an array column was taken";
    } catch (const FbError& error) {
        EXPECT_NE(std::string(error.what()).find("column 2 of the statement has a type the program cannot read"),
                  std::string::npos);
    }
}

} // namespace
