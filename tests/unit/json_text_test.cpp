// The Linux build's JSON both ways: what it writes reads back to the same tree, and the reader
// takes documents as RFC 8259 defines them and refuses the rest with where and why.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "linux/json_text.h"

namespace {
// Demands a refusal: parseJson answers 0 for one and leaves its wording in `reason`, which comes
// back for the caller to compare. EXPECT does not stop the test, so a text that is taken by
// mistake still returns whatever `reason` holds.
std::string why(const std::string& text)
{
    JsonValue value;
    std::string reason;
    EXPECT_EQ(parseJson(text, value, reason), 0) << text;
    return reason;
}

// The counterpart of why(): the text must be taken, answer 1. After a failure the value is still
// returned, so a caller that goes on into it checks its shape with ASSERT first.
JsonValue parsed(const std::string& text)
{
    JsonValue value;
    std::string reason;
    EXPECT_EQ(parseJson(text, value, reason), 1) << text << ": " << reason;
    return value;
}
}  // namespace

TEST(JsonText, WhatIsWrittenReadsBackTheSame)
{
    JsonValue row = jsonObject();
    row.set("key", jsonString("80000042")).set("mode", jsonString("Read")).set("n", jsonNumber(-12));
    row.set("none", JsonValue()).set("yes", jsonBoolean(true));
    // The length 11 counts the bytes by hand: q, quote, b, backslash, n, line feed, t, tab, 01h
    // and the two bytes of é. A change to the literal needs a new count, here and in the nlohmann
    // check below.
    row.set("name", jsonString(std::string("q\"b\\n\nt\t\x01\xC3\xA9", 11)));
    JsonValue document = jsonObject();
    document.set("rows", jsonArray().append(row).append(jsonArray()).append(jsonObject()));
    const std::string text = jsonText(document);
    // The trees are compared through their text: what was written is read, written again and must
    // come out byte for byte the same.
    EXPECT_EQ(jsonText(parsed(text)), text);
    // And a reader of its own, nlohmann's, reads the same string back.
    EXPECT_EQ(nlohmann::json::parse(text)["rows"][0]["name"], std::string("q\"b\\n\nt\t\x01\xC3\xA9", 11));
}

TEST(JsonText, ValuesReadAsTheGrammarSays)
{
    JsonValue v = parsed(" {\"a\": [1, -0, 2.5e3, 1e400, 9223372036854775807, true, false, null, \"\\u00e9\\ud83d\\ude00\\/\"]}\r\n");
    ASSERT_EQ(v.kind, JsonValue::object);
    const JsonValue* a = v.member("a");
    // ASSERT, because the lines below index up to items[8]; `a` points into `v`, which must stay
    // alive meanwhile.
    ASSERT_TRUE(a && a->kind == JsonValue::array && a->items.size() == 9);
    EXPECT_EQ(a->items[0].integer, 1);
    EXPECT_EQ(a->items[1].kind, JsonValue::number);
    // A fraction or an exponent makes the value a decimal, which keeps its spelling: 2.5e3 stays
    // "2.5e3" and does not become 2500. So 1e400, beyond a double's range, is no error either.
    EXPECT_EQ(a->items[2].kind, JsonValue::decimal);
    EXPECT_EQ(a->items[2].string, "2.5e3");
    EXPECT_EQ(a->items[3].kind, JsonValue::decimal);
    // Read exactly as an integer; by way of a double it would round up to 2^63 and no longer fit.
    EXPECT_EQ(a->items[4].integer, INT64_MAX);
    EXPECT_EQ(a->items[5].kind, JsonValue::boolean);
    EXPECT_TRUE(a->items[5].flag);
    EXPECT_EQ(a->items[7].kind, JsonValue::null);
    EXPECT_EQ(a->items[8].string, "\xC3\xA9\xF0\x9F\x98\x80/");   // é, U+1F600 from its surrogates, /
    EXPECT_EQ(v.member("b"), nullptr);
}

TEST(JsonText, WhatIsNoJsonIsRefusedWithWhereAndWhy)
{
    // Columns count from 1 and, at the end of the text, name the place behind the last character:
    // in "[1,\n 2" the second line is a blank and a 2, so the end is column 3.
    struct Case {
        std::string text, reason;
    } cases[] = {
        {"", "line 1, column 1: the document ends where a value should stand"},
        {"{x", "line 1, column 2: an object's member must start with its name in quotes"},
        {"{\"a\" 1}", "line 1, column 6: a ':' must follow a member's name"},
        {"[1,\n 2", "line 2, column 3: an array goes on with ',' or ends with ']'"},
        {"[1,]", "line 1, column 4: not a JSON value"},
        {"{\"a\": 1,}", "line 1, column 9: an object's member must start with its name in quotes"},
        {"\"open", "line 1, column 6: a string is not closed"},
        {"\"two\nlines\"", "line 1, column 5: a string ends the line"},
        {"\"\x01\"", "line 1, column 2: a control character stands unescaped in a string"},
        {"\"\xFF\"", "line 1, column 2: a byte that is no UTF-8 stands in a string"},
        {"\"\\x\"", "line 1, column 3: no such escape in a string"},
        {"\"\\u12\"", "line 1, column 6: \\u must be followed by four hexadecimal digits"},
        {"\"\\udc00\"", "line 1, column 8: a low surrogate without its high one"},
        {"\"\\ud800x\"", "line 1, column 8: a high surrogate without its low one"},
        {"01", "line 1, column 2: more follows the document's one value"},
        {"-", "line 1, column 2: a number must have digits"},
        {"1.", "line 1, column 3: a number's fraction must have digits"},
        {"1e", "line 1, column 3: a number's exponent must have digits"},
        {"nul", "line 1, column 1: not a JSON value"},
        {"{} {}", "line 1, column 4: more follows the document's one value"},
        {std::string(jsonDepthLimit + 1, '['), "line 1, column 65: arrays and objects nest deeper than 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(why(c.text), c.reason);
    }
    // As deep as the limit is still a document.
    parsed(std::string(jsonDepthLimit, '[') + std::string(jsonDepthLimit, ']'));
}
