/*
 * Links only if platformLinked is defined, and passes if it returns 1.
 */
#include <gtest/gtest.h>
namespace hx { int platformLinked(); }
TEST(Smoke, EngineLibraryLinks) { EXPECT_EQ(hx::platformLinked(), 1); }
