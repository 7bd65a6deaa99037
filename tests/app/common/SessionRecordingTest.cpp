// Reading a session recording a player attached to a bug report: a file the writer made is played as it was,
// and a file that is not one is refused with its line, before a replay would step to a frame or set a clock
// it cannot hold.
#include "SessionRecording.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Input = platform::Director::Input;

// Parses from memory, so no file is needed. "bug.rec" is just the name the reader puts before the
// line number in its errors, which is why the reasons below can expect "bug.rec:5:".
bool read(const std::string &text, app::Recording &rec, std::string &error) {
    std::istringstream in(text);
    return app::readRecording(in, "bug.rec", rec, error);
}

const std::string kHead = "manor-recording 1\nseed 7\nnow 1798185600.500000\n";

TEST(SessionRecording, AWrittenSessionReadsBackInputForInput) {
    app::Recording rec;
    std::string error;
    // One line of each input kind, eight in all. The blank line before "end" has to be skipped: it
    // is neither an error nor a ninth input.
    ASSERT_TRUE(read(kHead + "0 frame-seconds 0.0666666701\n120 began 3 480.00 700.00\n121 moved 3 490.50 -2.25\n"
                             "123 ended 3 490.50 -2.25\n300 back\n400 background 1798185606.650000\n"
                             "401 foreground 1798189206.650000\n500 cut-seconds 1.75\n\nend 7200\n",
                     rec, error))
        << error;
    EXPECT_EQ(rec.seed, 7u);
    EXPECT_DOUBLE_EQ(rec.now, 1798185600.5);
    EXPECT_EQ(rec.endFrame, 7200u);
    ASSERT_EQ(rec.inputs.size(), 8u);
    EXPECT_EQ(rec.inputs[0].kind, Input::FrameLength);
    EXPECT_FLOAT_EQ(rec.inputs[0].x, 0.0666666701f);
    EXPECT_EQ(rec.inputs[2].kind, Input::Moved);
    EXPECT_EQ(rec.inputs[2].frame, 121u);
    EXPECT_EQ(rec.inputs[2].id, 3);
    // Points are not held to positive values: a drag that runs past the edge keeps its negative y.
    EXPECT_FLOAT_EQ(rec.inputs[2].y, -2.25f);
    EXPECT_EQ(rec.inputs[4].kind, Input::Back);
    // Clocks have a double of their own. Near 1.8 billion a float moves in steps of 128 seconds,
    // so the .65 would be lost; x is enough for short lengths such as a frame or a cut.
    EXPECT_DOUBLE_EQ(rec.inputs[6].clock, 1798189206.65);
    EXPECT_EQ(rec.inputs[7].kind, Input::TimeCut);
    EXPECT_FLOAT_EQ(rec.inputs[7].x, 1.75f);
}

TEST(SessionRecording, AFileStoppedShortOfItsEndLineIsStillPlayed) {
    // The writer flushes every line, so a crash leaves everything up to the crash.
    app::Recording rec;
    std::string error;
    ASSERT_TRUE(read(kHead + "120 began 3 480.00 700.00\n", rec, error)) << error;
    // Without an end line endFrame stays 0, although the last input is at frame 120.
    EXPECT_EQ(rec.endFrame, 0u);
    EXPECT_EQ(rec.inputs.size(), 1u);
}

TEST(SessionRecording, WhatIsNotARecordingIsRefusedWithItsLine) {
    // Reasons are matched as part of the error, and those with "bug.rec:N:" also pin the line.
    // Several cases stand right at a limit: 9223372036854775808 is 2^63, one more than a signed
    // 64-bit count holds, and 253402300800 is the first second of the year 10000 in UTC.
    const struct {
        const char *what;
        std::string text;
        const char *reason;
    } cases[] = {
        {"another file", "seed 1\n", "bug.rec:1: not a recording"},
        {"a negative frame", kHead + "10 began 1 1 1\n-5 ended 1 1 1\n", "bug.rec:5: a line starts with its frame"},
        {"a frame past a signed count", kHead + "9223372036854775808 back\n", "a line starts with its frame"},
        {"a frame with a tail", kHead + "10x back\n", "a line starts with its frame"},
        {"frames going backwards", kHead + "10 back\n9 back\n", "frames go backwards"},
        {"a negative seed", "manor-recording 1\nseed -1\n", "seed wants a whole number"},
        {"a clock past the year 9999", "manor-recording 1\nnow 1e300\n", "now wants epoch seconds"},
        {"a background clock past the year 9999", kHead + "10 background 253402300800\n",
         "background wants the clock in epoch seconds"},
        {"a negative end", kHead + "end -1\n", "end wants the last frame"},
        {"an end before the last input", kHead + "10 back\nend 9\n", "end wants the last frame"},
        {"an input after the end line", kHead + "end 10\n20 back\n", "bug.rec:5: an input after the end line"},
        {"two end lines", kHead + "end 10\nend 20\n", "a second end line"},
        {"a touch without its point", kHead + "10 began 1 480\n", "began wants a touch id and a point"},
        {"an unknown input", kHead + "10 shake\n", "unknown input \"shake\""},
        {"a frame length of 0", kHead + "10 frame-seconds 0\n", "frame-seconds wants a frame length"},
        {"a stall of no time", kHead + "10 cut-seconds -3\n", "cut-seconds wants the seconds"},
    };
    for (const auto &c : cases) {
        app::Recording rec;
        std::string error;
        EXPECT_FALSE(read(c.text, rec, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(SessionRecording, TheLatestClockTheGameShowsIsTaken) {
    app::Recording rec;
    std::string error;
    // One second below the refused 253402300800, this is 9999-12-31 23:59:59 UTC. The text also
    // shows that a header without a seed, and a recording without inputs, can be read.
    EXPECT_TRUE(read("manor-recording 1\nnow 253402300799\n", rec, error)) << error;
}

} // namespace
