// Floating-point text: the charconv versions and the portable ones the web build uses
// must read the same strings to the same values, refuse the same strings, and write
// text that reads back exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/NumberText.h"

namespace {

TEST(NumberText, PortableReadingAgreesWithTheStandardOne) {
    // These include forms a strict reader might drop: no digit before or after the point, leading
    // zeros, and 1e-40, which a float can hold only as a subnormal. 3.4028235e38 is the largest
    // finite float.
    const char* accepted[] = {"0",         "1",   "-1",    "0.5",         "-0.25",        ".5",
                              "5.",        "1e3", "1E-3",  "0.016666668", "3.4028235e38", "1e-40",
                              "123456789", "-0",  "007.5", "inf",         "nan",          "infinity"};
    // The text must be a number from its first character to its last, so spaces, a leading plus,
    // hexadecimal and a decimal comma are refused. The C library's strtod would take several of
    // these, which is why they are listed. 1e400 and 1e-400 are well formed but lie outside the
    // range of a double.
    const char* refused[] = {"",      " 1",  "1 ",  "+1",  "0x10",  "0x1p3",  "1e", "e5",
                             "1.2.3", "abc", "--1", "1,5", "1e400", "1e-400", "\t2"};
    for (const char* text : accepted) {
        SCOPED_TRACE(text);
        double d1 = 0, d2 = 0;
        float f1 = 0, f2 = 0;
        ASSERT_TRUE(eng::parseDouble(text, d1));
        ASSERT_TRUE(eng::portable::parseDouble(text, d2));
        ASSERT_TRUE(eng::parseFloat(text, f1));
        ASSERT_TRUE(eng::portable::parseFloat(text, f2));
        // NaN compares unequal even to itself, so the equality checks below would fail for it.
        if (std::isnan(d1)) {
            EXPECT_TRUE(std::isnan(d2));
            continue;
        }
        EXPECT_EQ(d1, d2);
        // 0 and -0 compare equal, so only the sign bit shows whether the minus of "-0" was kept.
        EXPECT_EQ(std::signbit(d1), std::signbit(d2));
        EXPECT_EQ(f1, f2);
    }
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        double d = 7;
        float f = 7;
        EXPECT_FALSE(eng::parseDouble(text, d));
        EXPECT_FALSE(eng::portable::parseDouble(text, d));
        EXPECT_FALSE(eng::parseFloat(text, f));
        EXPECT_FALSE(eng::portable::parseFloat(text, f));
    }
}

TEST(NumberText, ShortestTextReadsBackExactly) {
    const float values[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -3.0f,
                            0.1f,
                            1.0f / 60.0f,
                            2.5e-7f,
                            123456.79f,
                            1e10f,
                            -7.25f,
                            3.14159f,
                            16.5f,
                            1e-5f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()};
    for (float v : values) {
        // Text from both writers goes through the portable reader, so what one version writes the
        // other can read.
        for (const std::string& text : {eng::shortestText(v), eng::portable::shortestText(v)}) {
            SCOPED_TRACE(text);
            // Starts away from zero, so a reader that reported success without storing a value
            // would fail on the two zeros.
            float back = 1.0f;
            ASSERT_TRUE(eng::portable::parseFloat(text, back));
            EXPECT_EQ(back, v);
            EXPECT_EQ(std::signbit(back), std::signbit(v));
            // The portable text may be up to four characters longer than the other writer's, but
            // it must still read back to the same float.
            EXPECT_LE(text.size(), eng::shortestText(v).size() + 4) << "not much longer than the shortest";
        }
    }
    // Everyday values come out the same either way.
    for (float v : {0.0f, 1.0f, -3.0f, 0.5f, 2.25f, 1.0f / 60.0f, 0.025f, -1.5f, 12.75f})
        EXPECT_EQ(eng::portable::shortestText(v), eng::shortestText(v));
}

}  // namespace
