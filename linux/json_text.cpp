#include "linux/json_text.h"

#include <cstdio>

JsonValue jsonBoolean(bool value)
{
    JsonValue v;
    v.kind = JsonValue::boolean;
    v.flag = value;
    return v;
}

JsonValue jsonNumber(int64_t value)
{
    JsonValue v;
    v.kind = JsonValue::number;
    v.integer = value;
    return v;
}

JsonValue jsonString(const std::string& value)
{
    JsonValue v;
    v.kind = JsonValue::text;
    v.string = value;
    return v;
}

JsonValue jsonStringOrNull(const char* value) { return value ? jsonString(value) : JsonValue(); }

JsonValue jsonArray()
{
    JsonValue v;
    v.kind = JsonValue::array;
    return v;
}

JsonValue jsonObject()
{
    JsonValue v;
    v.kind = JsonValue::object;
    return v;
}

JsonValue& JsonValue::set(const std::string& name, JsonValue value)
{
    members.emplace_back(name, std::move(value));
    return *this;
}

JsonValue& JsonValue::append(JsonValue value)
{
    items.push_back(std::move(value));
    return *this;
}

namespace {
const char replacementCharacter[] = "\xEF\xBF\xBD";   // U+FFFD in UTF-8

// Length of the well-formed UTF-8 sequence at s[i] (1 to 4), or 0 when the bytes there are none:
// a stray continuation byte, an overlong form, a surrogate, a code point above U+10FFFF, a cut.
size_t utf8SequenceAt(const std::string& s, size_t i)
{
    unsigned char lead = (unsigned char)s[i];
    if (lead < 0x80)
        return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF;   // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; k++) {
        unsigned char c = (unsigned char)s[i + k];
        if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF))
            return 0;
    }
    return length;
}

void addString(std::string& out, const std::string& s)
{
    out += '"';
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        size_t length = utf8SequenceAt(s, i);
        if (length == 0) {
            out += replacementCharacter;
            i++;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out.append(s, i, length);
        }
        i += length;
    }
    out += '"';
}

void addValue(std::string& out, const JsonValue& v, int depth, bool inLine);

// An array's elements or an object's members between their brackets, one a line below the
// bracket, or all on the current line. addElement(i) writes element i.
template <typename AddElement>
void addElements(std::string& out, size_t count, char open, char close, int depth, bool inLine, AddElement addElement)
{
    if (count == 0) {
        out += open;
        out += close;
        return;
    }
    std::string indent((size_t)(depth + 1) * 3, ' '), closing((size_t)depth * 3, ' ');
    out += open;
    for (size_t i = 0; i < count; i++) {
        out += i ? (inLine ? ", " : ",\n") : (inLine ? "" : "\n");
        if (!inLine)
            out += indent;
        addElement(i);
    }
    if (!inLine)
        out += "\n" + closing;
    out += close;
}

// inLine: the value and all inside it on the current line.
void addValue(std::string& out, const JsonValue& v, int depth, bool inLine)
{
    switch (v.kind) {
    case JsonValue::null:
        out += "null";
        return;
    case JsonValue::boolean:
        out += v.flag ? "true" : "false";
        return;
    case JsonValue::number:
        out += std::to_string(v.integer);
        return;
    case JsonValue::text:
        addString(out, v.string);
        return;
    case JsonValue::array:
        // What stands in an array (a row, a disk) takes one line.
        addElements(out, v.items.size(), '[', ']', depth, inLine,
                    [&](size_t i) { addValue(out, v.items[i], depth + 1, true); });
        return;
    case JsonValue::object:
        addElements(out, v.members.size(), '{', '}', depth, inLine, [&](size_t i) {
            addString(out, v.members[i].first);
            out += ": ";
            addValue(out, v.members[i].second, depth + 1, inLine);
        });
        return;
    }
}
}  // namespace

std::string jsonText(const JsonValue& value)
{
    std::string out;
    addValue(out, value, 0, false);
    return out + "\n";
}
