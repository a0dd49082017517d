// The command line: commands, options and the faults that must end with one clear line.
#include <gtest/gtest.h>

#include "app/Options.h"
#include "BuildPaths.h"

namespace {

TEST(Options, CommandsAndOptions) {
    std::string error;
    // --content may be given twice, and both folders must come back in the order given. "640x360"
    // is split into width 640 and height 360.
    auto o = ParseOptions({"script", "run.json", "--data-dir", "/tmp/d", "--content", TOWER_TEST_DIR, "--content", TOWER_CONTENT_DIR, "--size", "640x360",
                           "--floor", "7", "--seed", "42", "--low-effects", "--fullscreen", "--renderer", "software"},
                          error);
    // The assertion ends the test before the result is dereferenced, and prints the parser's
    // message.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->command, "script");
    EXPECT_EQ(o->file, "run.json");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->contentDirs, (std::vector<std::string>{TOWER_TEST_DIR, TOWER_CONTENT_DIR}));
    EXPECT_EQ(o->width, 640);
    EXPECT_EQ(o->height, 360);
    EXPECT_EQ(o->floor, 7);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_TRUE(o->lowEffects);
    EXPECT_TRUE(o->fullscreen);
    EXPECT_EQ(o->renderer, "software");

    // With no arguments at all the command is "play" and the defaults show. The floor stays unset
    // rather than 0, so a caller can tell "not given" from a chosen floor.
    auto play = ParseOptions({}, error);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->command, "play");
    EXPECT_EQ(play->width, 1280);
    EXPECT_FALSE(play->floor);
    EXPECT_EQ(play->renderer, "auto");

    auto path = ParseOptions({"path"}, error);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->command, "path");

    auto forecast = ParseOptions({"forecast"}, error);
    ASSERT_TRUE(forecast);
    EXPECT_EQ(forecast->command, "forecast");
}

TEST(Options, FaultsAreReportedNotGuessed) {
    // Each case names only a fragment the message must contain, so wording may change as long as
    // it still points at the fault. "script --size 1x1" must report the missing FILE: an option
    // after the command does not stand in for it. Floors 0 and 62 are both refused, while 7 passes
    // above.
    struct Case {
        std::vector<std::string> args;
        const char* expect;
    } cases[] = {
        {{"script"}, "missing FILE"},
        {{"script", "--size", "1x1"}, "missing FILE"},
        {{"--size", "wide"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--floor", "0"}, "--floor"},
        {{"--floor", "62"}, "--floor"},
        {{"--floor"}, "missing value"},
        {{"--seed", "-3"}, "--seed"},
        {{"--renderer", "opengl"}, "--renderer"},
        {{"--renderer"}, "missing value"},
        {{"--bogus"}, "unknown argument: --bogus"},
        {{"demo", "extra"}, "unknown argument: extra"},
    };
    for (const Case& c : cases) {
        // A new string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, error)) << c.expect;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

}  // namespace
