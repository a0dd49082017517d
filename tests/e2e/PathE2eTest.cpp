// `tower path` through the real executable: answers for found, refused and dead-end searches,
// and one error line with exit status 2 for every kind of bad request.
#include "e2e/E2e.h"

namespace e2e {
namespace {

// Runs one request per call through a shell, with files in `base_` standing in for the three
// standard streams. A test then compares the exit status, the parsed stdout lines and the stderr
// text in the returned RunResult.
class PathE2eTest : public E2eTest {
protected:
    // `tower path` with `input` on stdin.
    RunResult Path(const std::string& input) {
        // The names are fixed, so a second call in one test overwrites the first call's files.
        // Code that opens stdout.txt itself sees the latest run.
        fs::path in = base_ / "request.json", out = base_ / "stdout.txt", err = base_ / "stderr.txt";
        Spit(in, input);
        std::string cmd = Quote(TOWER_EXE) + " path <" + Quote(in.string()) + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
        int raw = std::system(cmd.c_str());
        RunResult r;
        // std::system returns a wait status, not an exit code. A normal exit yields its own code;
        // death by a signal yields 128 plus the signal number, as shells report it, so signal 11
        // gives 139 and cannot pass for status 0 or 2.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
        r.err = Slurp(err);
        std::string text = Slurp(out);
        std::istringstream lines(text);
        // Parsing with exceptions off turns a line that is not JSON into a discarded value instead
        // of throwing. The line still counts, so the size checks and the "nothing on stdout" check
        // notice it.
        for (std::string line; std::getline(lines, line);) r.lines.push_back(json::parse(line, nullptr, false));
        return r;
    }
};

TEST_F(PathE2eTest, AnswersWithThePathOrNullAndTheSearchesLogLines) {
    struct Case {
        const char* what;
        json request;
        json path;
        json log;
    };
    // A path leaves out the start and ends with the goal: (0,0) to (3,2) lists 3 + 2 = 5 cells. A
    // null path has two forms: a search that ran and found no way logs "死路", while a goal refused
    // beforehand leaves the log empty. Both end with status 0, because the request itself was
    // valid.
    const std::vector<Case> cases = {
        {"empty floor",
         {{"w", 12}, {"h", 10}, {"from", {0, 0}}, {"to", {3, 2}}},
         json::parse("[[0,1],[0,2],[1,2],[2,2],[3,2]]"),
         json::array()},
        {"around an enemy; flight opens a fly cell; a later entry for a cell replaces an earlier one",
         json::parse(R"({"w":12,"h":10,"hasFly":true,"from":[0,0],"to":[4,0],"cells":[{"x":2,"y":0,"type":"Enemy","weight":0},
                        {"x":1,"y":1,"type":"Fly"},{"x":3,"y":1,"weight":5},{"x":3,"y":1,"type":"Run"}]})"),
         json::parse("[[1,0],[1,1],[2,1],[3,1],[3,0],[4,0]]"), json::array()},
        {"an enemy as the goal", json::parse(R"({"w":3,"h":3,"from":[1,1],"to":[2,1],"cells":[{"x":2,"y":1,"type":"Enemy"}]})"),
         json::parse("[[2,1]]"), json::array()},
        {"a fly cell without flight",
         json::parse(R"({"w":3,"h":1,"hasFly":false,"from":[0,0],"to":[2,0],"cells":[{"x":1,"y":0,"type":"Fly"}]})"), nullptr,
         json::array({"死路"})},
        {"goal on the start", json::parse(R"({"w":2,"h":2,"from":[1,1],"to":[1,1]})"), nullptr, json::array({"死路"})},
        {"goal on a wall, refused before searching",
         json::parse(R"({"w":4,"h":4,"from":[0,0],"to":[3,3],"cells":[{"x":3,"y":3,"type":"Stop","weight":2}]})"), nullptr, json::array()},
        {"goal outside the grid", json::parse(R"({"w":4,"h":4,"from":[0,0],"to":[4,0]})"), nullptr, json::array()},
    };
    for (const Case& c : cases) {
        RunResult r = Path(c.request.dump());
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.what;
        // This must stop the test on failure, since the next line indexes the first answer.
        ASSERT_EQ(r.lines.size(), 1u) << c.what;
        EXPECT_EQ(r.lines[0], (json{{"path", c.path}, {"log", c.log}})) << c.what;
    }
    // The answer's members come in a fixed order.
    RunResult r = Path(R"({"w":2,"h":1,"from":[0,0],"to":[1,0]})");
    EXPECT_EQ(r.lines.size(), 1u);
    // Comparing the raw text also pins the spacing and the single newline at the end, which
    // parsing drops.
    EXPECT_EQ(Slurp(base_ / "stdout.txt"), "{\"path\":[[1,0]],\"log\":[]}\n");
}

TEST_F(PathE2eTest, TheWidestFloorIsAccepted) {
    json cells = json::array();
    // The wall fills column 128 in rows 0 and 1 of three, so (128,2) is the one way across. The
    // 255 steps to the right therefore gain two down and two up, 259 in all.
    for (int y = 0; y < 2; ++y) cells.push_back({{"x", 128}, {"y", y}, {"type", "Stop"}});
    RunResult r = Path(json{{"w", 256}, {"h", 3}, {"from", {0, 0}}, {"to", {255, 0}}, {"cells", cells}}.dump());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    // Along the top row, down through the gap under the wall and back up.
    EXPECT_EQ(r.lines[0]["path"].size(), 255u + 2u * 2u);
    EXPECT_EQ(r.lines[0]["path"].back(), json::array({255, 0}));

    // Corner to corner on the largest open grid: the longest search a request can ask for.
    r = Path(json{{"w", 256}, {"h", 256}, {"from", {0, 0}}, {"to", {255, 255}}}.dump());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    // Moves go along one axis at a time, so the corners are 255 + 255 = 510 steps apart; a
    // diagonal step would make the path shorter.
    EXPECT_EQ(r.lines[0]["path"].size(), 255u * 2u);
    EXPECT_EQ(r.lines[0]["path"].back(), json::array({255, 255}));
}

TEST_F(PathE2eTest, StdinIsReadAsEveryOtherInput) {
    // A directory on stdin is not a request, and says so instead of "not valid JSON".
    fs::path out = base_ / "stdout.txt", err = base_ / "stderr.txt";
    // The shell can open a directory for reading, so the redirection succeeds and the failure
    // comes when the program reads its input. That is why the message is expected from `tower` and
    // not from the shell.
    std::string cmd = Quote(TOWER_EXE) + " path <" + Quote(base_.string()) + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    std::string text = Slurp(err);
    EXPECT_NE(text.find("directory"), std::string::npos) << text;
    EXPECT_EQ(text.find("not valid JSON"), std::string::npos) << text;
    EXPECT_EQ(Slurp(out), "");

    // A pipe is read like a file.
    cmd = "printf '%s' " + Quote(R"({"w":2,"h":1,"from":[0,0],"to":[1,0]})") + " | " + Quote(TOWER_EXE) + " path >" + Quote(out.string());
    // A pipeline's status is that of its last command, so zero here speaks for `tower` and not for
    // printf. The '%s' format passes the request through unchanged and adds no newline.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(Slurp(out), "{\"path\":[[1,0]],\"log\":[]}\n");
}

// The name becomes part of the generated test name, so it must be unique and made of letters,
// digits or underscores. The text is a std::string because one request contains a NUL byte, which
// would end a C string early.
struct BadRequest {
    const char* name;
    std::string text;
    const char* reason;  // part of the one error line
};

class BadPathRequestE2eTest : public PathE2eTest, public ::testing::WithParamInterface<BadRequest> {};

TEST_P(BadPathRequestE2eTest, EndsWithStatusTwoAndOneLine) {
    RunResult r = Path(GetParam().text);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.ErrLines(), 1u) << r.err;
    EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
    // Path keeps even unparsable lines, so an empty list means stdout held no line at all.
    EXPECT_TRUE(r.lines.empty()) << "nothing is printed on stdout";
}

const char* kOk = R"("from":[0,0],"to":[1,1])";
// Puts the members under test before a valid "from" and "to", so that they are the one thing
// wrong. `With(R"("h":2)")` gives {"h":2,"from":[0,0],"to":[1,1]}, which lacks just the width. The
// comma is added unconditionally, so `members` must not be empty.
std::string With(const std::string& members) { return "{" + members + "," + kOk + "}"; }

// Several requests sit just past a limit: width 257 against 256, a weight one above the largest
// 32-bit int, and (16 << 20) + 1 = 16777217 spaces, one byte over 16 MiB. The cell at x 2 lies
// outside a grid of width 2, whose columns are 0 and 1, and the expected index cells[1] shows that
// the valid entry before it was accepted. The NUL is appended as a character because a literal
// converted to std::string would stop at it, and byte 0xff cannot occur in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Requests, BadPathRequestE2eTest,
    ::testing::Values(BadRequest{"Empty", "", "not valid JSON"}, BadRequest{"NotJson", "w=3", "not valid JSON"},
                      BadRequest{"Truncated", R"({"w":3,"h":)", "not valid JSON"}, BadRequest{"NotAnObject", "[1,2]", "one JSON object"},
                      BadRequest{"UnknownMember", With(R"("w":2,"h":2,"size":4)"), "unknown member \"size\""},
                      BadRequest{"WidthMissing", With(R"("h":2)"), "\"w\""}, BadRequest{"WidthZero", With(R"("w":0,"h":2)"), "\"w\""},
                      BadRequest{"WidthTooBig", With(R"("w":257,"h":2)"), "1 to 256"},
                      BadRequest{"HeightTooBig", With(R"("w":2,"h":1024)"), "\"h\""},
                      BadRequest{"HeightNegative", With(R"("w":2,"h":-3)"), "\"h\""},
                      BadRequest{"WidthAText", With(R"("w":"2","h":2)"), "\"w\""},
                      BadRequest{"WidthFractional", With(R"("w":2.5,"h":2)"), "\"w\""},
                      BadRequest{"HeightHuge", With(R"("w":2,"h":99999999999)"), "\"h\""},
                      BadRequest{"FlyNotABool", With(R"("w":2,"h":2,"hasFly":1)"), "\"hasFly\""},
                      BadRequest{"FromMissing", R"({"w":2,"h":2,"to":[1,1]})", "\"from\""},
                      BadRequest{"ToThreeNumbers", R"({"w":2,"h":2,"from":[0,0],"to":[1,1,0]})", "\"to\""},
                      BadRequest{"FromTexts", R"({"w":2,"h":2,"from":["0","0"],"to":[1,1]})", "\"from\""},
                      BadRequest{"CellsNotAnArray", With(R"("w":2,"h":2,"cells":{})"), "\"cells\""},
                      BadRequest{"CellNotAnObject", With(R"("w":2,"h":2,"cells":[3])"), "cells[0]"},
                      BadRequest{"CellOutside", With(R"("w":2,"h":2,"cells":[{"x":0,"y":0},{"x":2,"y":0,"type":"Stop"}])"), "cells[1]"},
                      BadRequest{"CellNegative", With(R"("w":2,"h":2,"cells":[{"x":-1,"y":0}])"), "outside"},
                      BadRequest{"CellWithoutY", With(R"("w":2,"h":2,"cells":[{"x":1}])"), "cells[0]"},
                      BadRequest{"UnknownType", With(R"("w":2,"h":2,"cells":[{"x":1,"y":0,"type":"Wall"}])"), "Run, Stop, Fly, Enemy"},
                      BadRequest{"TypeANumber", With(R"("w":2,"h":2,"cells":[{"x":1,"y":0,"type":1}])"), "\"type\""},
                      BadRequest{"WeightTooBig", With(R"("w":2,"h":2,"cells":[{"x":1,"y":0,"weight":2147483648}])"), "\"weight\""},
                      BadRequest{"UnknownCellMember", With(R"("w":2,"h":2,"cells":[{"x":1,"y":0,"kind":"Stop"}])"), "\"kind\""},
                      BadRequest{"TooDeep", std::string(300, '[') + std::string(300, ']'), "deeper than 256"},
                      BadRequest{"TooBig", std::string((16u << 20) + 1, ' '), "too large"},
                      BadRequest{"TrailingNul", std::string(R"({"w":2,"h":2,"from":[0,0],"to":[1,1]})") + '\0', "NUL byte"},
                      BadRequest{"BadUtf8", "{\"w\":2,\"h\":2,\"from\":[0,0],\"to\":[1,1],\"\xff\":1}", "UTF-8"}),
    [](const ::testing::TestParamInfo<BadRequest>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
