// JSON for scripts (--dump --json, --list --json): a document built as a tree of values, then
// written as text. Objects stand one member a line; an object or array inside an array (a row of
// the table, a disk) stands on one line of its own, so a document reads line by line as well.
// And the way back (--table): a document's text read into such a tree.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct JsonValue {
    // A number read that is no whole number of 64 bits (1.5, 1e3, 2^70) is a decimal: its text
    // stands in string as written.
    enum Kind : uint8_t { null, boolean, number, text, array, object, decimal };
    Kind kind = null;
    bool flag = false;
    int64_t integer = 0;
    std::string string;
    std::vector<JsonValue> items;                               // array
    std::vector<std::pair<std::string, JsonValue>> members;     // object, in the order added

    // An object's member, added behind the others; returns the object.
    JsonValue& set(const std::string& name, JsonValue value);
    // An array's element, added at its end; returns the array.
    JsonValue& append(JsonValue value);
    // An object's first member of that name, or null.
    const JsonValue* member(const std::string& name) const;
};

JsonValue jsonBoolean(bool value);
JsonValue jsonNumber(int64_t value);
JsonValue jsonString(const std::string& value);
JsonValue jsonStringOrNull(const char* value);   // null for a null pointer
JsonValue jsonArray();
JsonValue jsonObject();

// The document as text, ending in '\n'. Strings are written as JSON strings: quotes, backslashes
// and control characters escaped; bytes that are not UTF-8 (a file name may hold any) each become
// U+FFFD, so the document is always valid UTF-8.
std::string jsonText(const JsonValue& value);

// Reads a document (RFC 8259: one value, white space around it; strings of well-formed UTF-8,
// their escapes decoded; at most jsonDepthLimit arrays and objects inside each other). 1 with the
// value; 0 with why, "line 3, column 7: a string ends the line", without '\n'.
enum { jsonDepthLimit = 64 };
int parseJson(const std::string& text, JsonValue& value, std::string& why);
