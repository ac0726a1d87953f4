#include "linux/json_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screen/host/utf8_sequence.h"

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

const JsonValue* JsonValue::member(const std::string& name) const
{
    for (const auto& m : members)
        if (m.first == name)
            return &m.second;
    return nullptr;
}

namespace {
const char replacementCharacter[] = "\xEF\xBF\xBD";   // U+FFFD in UTF-8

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
    case JsonValue::decimal:
        out += v.string;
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

namespace {
// A document read from its start; the first fault ends the reading and is told by its line and
// column.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text(text) {}

    int document(JsonValue& value)
    {
        skipBlanks();
        if (!readValue(value, 0))
            return 0;
        skipBlanks();
        return at == text.size() || fail("more follows the document's one value");
    }
    const std::string& why() const { return why_; }

private:
    const std::string& text;
    size_t at = 0;
    std::string why_;

    int fail(const std::string& what)
    {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < at && i < text.size(); i++) {
            column = text[i] == '\n' ? 1 : column + 1;
            line += text[i] == '\n';
        }
        why_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return 0;
    }
    int more() const { return at < text.size(); }
    void skipBlanks()
    {
        while (more() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            at++;
    }
    int take(char c)
    {
        skipBlanks();
        if (!more() || text[at] != c)
            return 0;
        at++;
        return 1;
    }
    int word(const char* w)
    {
        size_t length = std::strlen(w);
        if (text.compare(at, length, w) != 0)
            return fail("not a JSON value");
        at += length;
        return 1;
    }

    int readValue(JsonValue& value, int depth)
    {
        skipBlanks();
        if (!more())
            return fail("the document ends where a value should stand");
        char c = text[at];
        if (c == '{' || c == '[') {
            if (depth >= jsonDepthLimit)
                return fail("arrays and objects nest deeper than " + std::to_string(jsonDepthLimit));
            return c == '{' ? readObject(value, depth) : readArray(value, depth);
        }
        if (c == '"') {
            value = jsonString("");
            return readString(value.string);
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return readNumber(value);
        if (c == 't' || c == 'f') {
            value = jsonBoolean(c == 't');
            return word(c == 't' ? "true" : "false");
        }
        value = JsonValue();
        return word("null");
    }

    int readObject(JsonValue& value, int depth)
    {
        value = jsonObject();
        at++;
        if (take('}'))
            return 1;
        do {
            skipBlanks();
            std::string name;
            if (!more() || text[at] != '"')
                return fail("an object's member must start with its name in quotes");
            if (!readString(name))
                return 0;
            if (!take(':'))
                return fail("a ':' must follow a member's name");
            JsonValue member;
            if (!readValue(member, depth + 1))
                return 0;
            value.set(name, std::move(member));
        } while (take(','));
        return take('}') || fail("an object goes on with ',' or ends with '}'");
    }

    int readArray(JsonValue& value, int depth)
    {
        value = jsonArray();
        at++;
        if (take(']'))
            return 1;
        do {
            JsonValue item;
            if (!readValue(item, depth + 1))
                return 0;
            value.append(std::move(item));
        } while (take(','));
        return take(']') || fail("an array goes on with ',' or ends with ']'");
    }

    static int hexDigit(char c)
    {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    }
    // The four digits of a \u escape at text[at]: 1 with the code unit.
    int readCodeUnit(unsigned& unit)
    {
        unit = 0;
        for (int i = 0; i < 4; i++, at++) {
            int digit = more() ? hexDigit(text[at]) : -1;
            if (digit < 0)
                return fail("\\u must be followed by four hexadecimal digits");
            unit = unit << 4 | (unsigned)digit;
        }
        return 1;
    }
    static void addUtf8(std::string& out, unsigned code)
    {
        if (code < 0x80) {
            out += (char)code;
        } else if (code < 0x800) {
            out += (char)(0xC0 | code >> 6);
            out += (char)(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += (char)(0xE0 | code >> 12);
            out += (char)(0x80 | (code >> 6 & 0x3F));
            out += (char)(0x80 | (code & 0x3F));
        } else {
            out += (char)(0xF0 | code >> 18);
            out += (char)(0x80 | (code >> 12 & 0x3F));
            out += (char)(0x80 | (code >> 6 & 0x3F));
            out += (char)(0x80 | (code & 0x3F));
        }
    }
    int readEscape(std::string& out)
    {
        static const char simple[] = "\"\"\\\\//b\bf\fn\nr\rt\t";
        char c = more() ? text[at++] : 0;
        for (size_t i = 0; i + 1 < sizeof simple; i += 2)
            if (simple[i] == c) {
                out += simple[i + 1];
                return 1;
            }
        if (c != 'u') {
            at--;
            return fail("no such escape in a string");
        }
        unsigned unit, low;
        if (!readCodeUnit(unit))
            return 0;
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return fail("a low surrogate without its high one");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (text.compare(at, 2, "\\u") != 0)
                return fail("a high surrogate without its low one");
            at += 2;
            if (!readCodeUnit(low))
                return 0;
            if (low < 0xDC00 || low > 0xDFFF)
                return fail("a high surrogate without its low one");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        addUtf8(out, unit);
        return 1;
    }
    int readString(std::string& out)
    {
        at++;   // the opening quote
        for (;;) {
            if (!more())
                return fail("a string is not closed");
            unsigned char c = (unsigned char)text[at];
            if (c == '"') {
                at++;
                return 1;
            }
            if (c < 0x20)
                return fail(c == '\n' ? "a string ends the line" : "a control character stands unescaped in a string");
            if (c == '\\') {
                at++;
                if (!readEscape(out))
                    return 0;
                continue;
            }
            size_t length = utf8SequenceAt(text, at);
            if (length == 0)
                return fail("a byte that is no UTF-8 stands in a string");
            out.append(text, at, length);
            at += length;
        }
    }

    int readDigits()
    {
        size_t start = at;
        while (more() && text[at] >= '0' && text[at] <= '9')
            at++;
        return at > start;
    }
    int readNumber(JsonValue& value)
    {
        size_t start = at;
        at += text[at] == '-';
        if (more() && text[at] == '0')
            at++;
        else if (!readDigits())
            return fail("a number must have digits");
        int whole = 1;
        if (more() && text[at] == '.') {
            at++;
            whole = 0;
            if (!readDigits())
                return fail("a number's fraction must have digits");
        }
        if (more() && (text[at] == 'e' || text[at] == 'E')) {
            at++;
            whole = 0;
            at += more() && (text[at] == '+' || text[at] == '-');
            if (!readDigits())
                return fail("a number's exponent must have digits");
        }
        std::string written = text.substr(start, at - start);
        errno = 0;
        char* end = nullptr;
        long long parsed = std::strtoll(written.c_str(), &end, 10);
        if (whole && errno == 0 && end && *end == 0) {
            value = jsonNumber(parsed);
        } else {
            value = JsonValue();
            value.kind = JsonValue::decimal;
            value.string = written;
        }
        return 1;
    }
};
}  // namespace

int parseJson(const std::string& text, JsonValue& value, std::string& why)
{
    JsonReader reader(text);
    if (reader.document(value))
        return 1;
    why = reader.why();
    return 0;
}
