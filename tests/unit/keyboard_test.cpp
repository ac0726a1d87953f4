// The four key operations over the scripted type-ahead buffer.
#include <gtest/gtest.h>

#include "screen/keyboard.h"
#include "tests/fake/fake_keyboard.h"

namespace {

enum : KeyCode { keyA = 0x1E61, keyB = 0x3062, keyC = 0x2E63 };

// The fake keyboard is one object shared by the tests, so it is reset on both sides of each: no
// key left over reaches the next test.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { fakeKeyboard.reset(); }
    void TearDown() override { fakeKeyboard.reset(); }
};

TEST_F(KeyboardTest, PeekOnAnEmptyBufferAnswersZeroWithoutWaiting)
{
    // type() holds keys back until a read has to wait, while typeAhead() puts them into the buffer
    // at once.
    fakeKeyboard.type({keyA});   // typed only once the program waits
    EXPECT_EQ(peekKey(), 0);
    EXPECT_TRUE(fakeKeyboard.keysRead.empty());
    EXPECT_EQ(fakeKeyboard.emptyWaits, 0);
}

TEST_F(KeyboardTest, PeekLeavesTheKeyAndReadRemovesIt)
{
    fakeKeyboard.typeAhead({keyA, keyB});
    EXPECT_EQ(peekKey(), keyA);
    EXPECT_EQ(peekKey(), keyA);
    EXPECT_EQ(readKey(), keyA);
    EXPECT_EQ(peekKey(), keyB);
}

TEST_F(KeyboardTest, FlushDropsWaitingKeysAndStopsInFrontOfAZeroKey)
{
    // To a peek, a waiting 0000h looks like an empty buffer, which answers 0 too. So the flush
    // drops two keys and leaves two, the zero key and keyC.
    fakeKeyboard.typeAhead({keyA, keyB, 0x0000, keyC});
    EXPECT_EQ(flushKeys(), 0);
    ASSERT_EQ(fakeKeyboard.buffer.size(), 2u);
    EXPECT_EQ(readKey(), 0x0000);
    EXPECT_EQ(readKey(), keyC);

    fakeKeyboard.typeAhead({keyA, keyB});
    fakeKeyboard.type({keyC});   // not typed yet: a flush does not wait for it
    EXPECT_EQ(flushKeys(), 0);
    EXPECT_TRUE(fakeKeyboard.buffer.empty());
    // The buffer is empty, so this read waits, and only then does the held-back key arrive.
    EXPECT_EQ(readKey(), keyC);
}

TEST_F(KeyboardTest, PushedKeyIsReadAfterTheKeysAlreadyWaiting)
{
    fakeKeyboard.typeAhead({keyA, keyB});
    EXPECT_EQ(pushKey(keyC), 0);
    EXPECT_EQ(readKey(), keyA);
    EXPECT_EQ(readKey(), keyB);
    EXPECT_EQ(readKey(), keyC);
}

TEST_F(KeyboardTest, PushOnAFullBufferStoresNothing)
{
    // The buffer takes 15 keys, as the PC BIOS's 16-word ring does. Each gets its own code, so
    // that the reads below can tell the order.
    for (int i = 0; i < 15; i++)
        EXPECT_EQ(pushKey((KeyCode)(keyA + i)), 0) << i;
    EXPECT_EQ(pushKey(keyEnter), 1);
    // The first 15 come back unchanged and nothing follows them: the refused Enter displaced no
    // key.
    for (int i = 0; i < 15; i++)
        EXPECT_EQ(readKey(), (KeyCode)(keyA + i));
    EXPECT_EQ(peekKey(), 0);
    // The fake records attempts, the refused one included: 15 stored and 1 refused make 16.
    ASSERT_EQ(fakeKeyboard.pushes.size(), 16u);
    EXPECT_EQ(fakeKeyboard.pushes.back(), keyEnter);
}

TEST_F(KeyboardTest, EnterCarriesItsCharacterAndF1None)
{
    EXPECT_EQ(keyEnter, 0x1C0D);
    EXPECT_EQ(keyF1, 0x3B00);
    fakeKeyboard.type({keyEnter, keyF1});
    KeyCode enter = readKey();
    KeyCode f1 = readKey();
    EXPECT_EQ(enter & 0xFF, 0x0D);
    EXPECT_EQ(enter >> 8, 0x1C);
    EXPECT_EQ(f1 & 0xFF, 0x00);
    EXPECT_EQ(f1 >> 8, 0x3B);
}

}  // namespace
