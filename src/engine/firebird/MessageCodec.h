#pragma once

#include "engine/firebird/Handles.h"
#include "engine/firebird/SqlValue.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::fb {

// The blob traffic of a message: a text parameter bound to a blob is written through the first,
// a blob column read through the second. Only these need the database.
using BlobWriter = std::function<ISC_QUAD(const std::string& bytes)>;
using BlobReader = std::function<std::string(ISC_QUAD id)>;

// The input message of a statement. Its layout comes from the statement's own parameter types and
// the kind of each value (a text, a number, NULL, ...), so it does not change with each value's
// length; texts go into text blobs whatever their size; a text too long for its parameter fails,
// it is never cut. `statement` names the statement in the failures.
class ParameterEncoder {
public:
    // `declared` is the statement's input metadata; `parameterOrder` the number of the ":pN"
    // that each of its parameters takes, in their order.
    ParameterEncoder(MetadataHandle declared, std::vector<int> parameterOrder, const std::string& statement);
    ~ParameterEncoder();
    ParameterEncoder(const ParameterEncoder&) = delete;
    ParameterEncoder& operator=(const ParameterEncoder&) = delete;

    // Puts the values into the message, each parameter taking the value of its number.
    void encode(const std::vector<SqlValue>& params, const BlobWriter& writeBlob);

    // The layout and the bytes of the last values encoded; none while the statement takes no parameters.
    Firebird::IMessageMetadata* metadata() const { return m_meta.get(); }
    unsigned char* buffer() { return m_buffer.empty() ? nullptr : m_buffer.data(); }

    Firebird::IMessageMetadata& declared() const { return *m_declaredMeta; }
    size_t count() const { return m_declared.size(); }
    const std::vector<int>& parameterOrder() const { return m_parameterOrder; }
    // The most bytes a value of the parameter can take in a message, its null flag and alignment left out.
    unsigned largestValueBytes(size_t index) const;

private:
    // How one parameter travels for the value it has this time.
    enum class Binding;
    struct Declared {
        unsigned type = 0;
        unsigned length = 0;
        unsigned charSet = 0;
    };

    // The bytes a text parameter can take in UTF-8, however its column counts characters.
    unsigned textCapacity(size_t index) const;
    Binding bindingOf(const SqlValue& value, size_t index) const;
    void layOut(const std::vector<Binding>& bindings, const std::vector<int>& scales);

    MetadataHandle m_declaredMeta;
    std::vector<Declared> m_declared;
    std::vector<int> m_parameterOrder;
    std::string m_statement;
    std::vector<Binding> m_bindings;
    std::vector<int> m_scales;
    MetadataHandle m_meta;
    std::vector<unsigned char> m_buffer;
};

// The output message of a statement, read as the program's values: every integer as a 64-bit
// one (scaled when the column has a scale), every floating-point number as a double, CHAR texts
// without their blank padding, blobs as their bytes, booleans as 0 or 1.
class RowDecoder {
public:
    // `declared` is the statement's output metadata; a column of a type the program cannot read
    // fails, naming `statement`.
    RowDecoder(Firebird::IMessageMetadata& declared, const std::string& statement);
    ~RowDecoder();
    RowDecoder(const RowDecoder&) = delete;
    RowDecoder& operator=(const RowDecoder&) = delete;

    // None when the statement yields no columns.
    Firebird::IMessageMetadata* metadata() const { return m_meta.get(); }
    unsigned char* buffer() { return m_buffer.empty() ? nullptr : m_buffer.data(); }

    std::vector<SqlValue> decode(const BlobReader& readBlob) const;

private:
    struct Column {
        unsigned type = 0;
        int scale = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
        unsigned length = 0;
    };
    MetadataHandle m_meta;
    std::vector<Column> m_columns;
    std::vector<unsigned char> m_buffer;
};

} // namespace engine::fb
