// `tower forecast` through the real executable: answers for worked fights and defaults, and one
// error line with status 2 for every kind of bad request.
#include "e2e/E2e.h"

namespace e2e {
namespace {

class ForecastE2eTest : public E2eTest {
protected:
    // Feeds the text to the executable on standard input through the shell and gathers the exit
    // status, the error text and the parsed output lines. The three files in base_ have fixed
    // names, so a call overwrites those of the call before, and stdout.txt holds the latest run.
    RunResult Forecast(const std::string& input) {
        fs::path in = base_ / "request.json", out = base_ / "stdout.txt", err = base_ / "stderr.txt";
        Spit(in, input);
        std::string cmd = Quote(TOWER_EXE) + " forecast <" + Quote(in.string()) + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
        int raw = std::system(cmd.c_str());
        RunResult r;
        // std::system returns a wait status, not an exit code. A normal exit with 2 gives 2; an
        // end by signal 11 gives 139, the number shells also use for it, so a crash cannot pass
        // for status 0 or 2.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
        r.err = Slurp(err);
        std::istringstream lines(Slurp(out));
        // Parsing without exceptions turns a broken line into a discarded value, which still
        // counts in lines and then fails the comparison.
        for (std::string line; std::getline(lines, line);) r.lines.push_back(json::parse(line, nullptr, false));
        return r;
    }
};

json Answer(const char* total, int bombOri, int damageNum, int rounds, int blow, int dealt, const char* critical) {
    return {{"attackPlayerNum", total}, {"attackPlayerBombOriNum", bombOri},
            {"damageNum", damageNum},   {"towDamageNum", rounds},
            {"towDamage", blow},        {"attackMyNum", dealt},
            {"critical", critical}};
}

TEST_F(ForecastE2eTest, AnswersOneLineWithTheForecast) {
    const json hero = {{"hp", 1000}, {"attack", 20}, {"armor", 5}};
    const json enemy = {{"currHp", 50}, {"maxHp", 50}, {"attack", 15}, {"armor", 5}};
    // Takes base by value, so the shared hero and enemy stay unchanged. update replaces members
    // already there: an armor of 20 put over hero keeps hp 1000 and attack 20.
    auto with = [](json base, const json& more) {
        base.update(more);
        return base;
    };
    struct Case {
        const char* what;
        json request, answer;
    } cases[] = {
        {"plain fight", {{"hero", hero}, {"enemy", enemy}}, Answer("40", 0, 23, 4, 10, 60, "23")},
        {"the medal", {{"hero", with(hero, {{"hasYZXZ", true}})}, {"enemy", enemy}}, Answer("30", 0, 31, 3, 10, 45, "31")},
        {"armour-piercing", {{"hero", hero}, {"enemy", with(enemy, {{"isNoArmor", true}})}}, Answer("60", 0, 23, 4, 15, 60, "23")},
        {"armour-piercing against the magic shield",
         {{"hero", with(hero, {{"hasMagicShield", true}})}, {"enemy", with(enemy, {{"isNoArmor", true}})}},
         Answer("40", 0, 23, 4, 10, 60, "23")},
        {"the magic shield against ordinary blows",
         {{"hero", with(hero, {{"hasMagicShield", false}})}, {"enemy", enemy}},
         Answer("40", 0, 23, 4, 10, 60, "23")},
        {"self-destructing",
         {{"hero", hero}, {"enemy", with(enemy, {{"isBomb", true}, {"bombHp", 0.1}})}},
         Answer("109", 10, 23, 4, 10, 60, "23")},
        {"harmless enemy", {{"hero", with(hero, {{"armor", 20}})}, {"enemy", enemy}}, Answer("0", 0, 23, 4, 0, 60, "无伤")},
        {"medal one-blow kill",
         {{"hero", with(hero, {{"hasYZXZ", true}})}, {"enemy", with(enemy, {{"currHp", 10}})}},
         Answer("0", 0, -4, 100, 10, 1500, "最大临界")},
        {"too strong to show",
         {{"hero", {{"hp", 999999}, {"attack", 5}, {"armor", 5}}}, {"enemy", with(enemy, {{"attack", 6}})}},
         Answer("???", 0, 7, 999999, 1, 0, "7")},
        // Missing members are 0 and false (bombHp 0.1): an empty hero and enemy is a stalemate.
        {"everything left out", {{"hero", json::object()}, {"enemy", json::object()}}, Answer("0", 0, 1, 99999999, 0, 0, "无伤")},
    };
    for (const Case& c : cases) {
        RunResult r = Forecast(c.request.dump());
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        ASSERT_EQ(r.lines.size(), 1u) << c.what;
        EXPECT_EQ(r.lines[0], c.answer) << c.what;
    }
    // The plain fight runs again because the loop's last case left a different answer in
    // stdout.txt. The raw text is needed, since parsed values no longer show the spacing.
    RunResult r = Forecast(json{{"hero", hero}, {"enemy", enemy}}.dump());
    EXPECT_EQ(Slurp(base_ / "stdout.txt"),
              "{\"attackPlayerNum\":\"40\",\"attackPlayerBombOriNum\":0,\"damageNum\":23,\"towDamageNum\":4,\"towDamage\":10,"
              "\"attackMyNum\":60,\"critical\":\"23\"}\n")
        << "member order and compact form";
}

TEST_F(ForecastE2eTest, BadRequestsEndWithStatusTwoAndOneLine) {
    // The reason is a fragment the error must contain. Three numbers sit outside their types:
    // 2147483648 is one above the largest 32-bit int, -2147483649 is one below the smallest, and
    // 1e300 fits a double but not a float.
    struct Bad {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "not valid JSON"},
        {"{\"hero\":{", "not valid JSON"},
        {"[1]", "one JSON object"},
        {R"({"hero":{},"enemy":{},"extra":1})", "unknown member \"extra\""},
        {R"({"enemy":{}})", "\"hero\""},
        {R"({"hero":{},"enemy":3})", "\"enemy\""},
        {R"({"hero":{"hp":"10"},"enemy":{}})", "\"hp\""},
        {R"({"hero":{"hp":2147483648},"enemy":{}})", "\"hp\""},
        {R"({"hero":{"attack":1.5},"enemy":{}})", "\"attack\""},
        {R"({"hero":{"hasYZXZ":1},"enemy":{}})", "\"hasYZXZ\""},
        {R"({"hero":{"hasMagicShield":"yes"},"enemy":{}})", "\"hasMagicShield\""},
        {R"({"hero":{},"enemy":{"speed":1}})", "unknown member \"speed\""},
        {R"({"hero":{},"enemy":{"bombHp":"x"}})", "\"bombHp\""},
        {R"({"hero":{},"enemy":{"bombHp":1e300}})", "\"bombHp\""},
        {R"({"hero":{},"enemy":{"currHp":-2147483649}})", "\"currHp\""},
    };
    for (const Bad& c : cases) {
        RunResult r = Forecast(c.text);
        EXPECT_EQ(r.status, 2) << c.text;
        EXPECT_EQ(r.ErrLines(), 1u) << c.text << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.text << ": " << r.err;
        // A refused request must leave standard output empty, so that a caller reading answers
        // finds none there.
        EXPECT_TRUE(r.lines.empty()) << c.text;
    }
}

}  // namespace
}  // namespace e2e
