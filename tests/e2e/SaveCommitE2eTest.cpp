// A save point as one commit, through the real executable: the files of a save point agree
// after the game is cut between any two steps of writing them, quitting keeps the game, coins
// still flying are in the save, an unreadable record falls back to the commit before it, and a
// failed save is told to the player.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "e2e/E2e.h"

namespace e2e {
namespace {

const char* const kFailNotice = "<color=red> 保存失败 </color>";

// The first `n` steps of the reference walkthrough of floor 1 (with its own expectations).
json Walk(size_t n) {
    json all = json::parse(Slurp(fs::path(TOWER_CONTENT_DIR) / "Walkthrough" / "01-floor1.json"));
    json out = json::array();
    for (size_t i = 0; i < n && i < all.size(); ++i) out.push_back(all[i]);
    return out;
}
// Floors 1 to 4 of the walkthrough and the first `n` steps of floor 5.
json ToFloor5(size_t n) {
    json out = json::array();
    for (const char* f : {"01-floor1.json", "02-floor2.json", "03-floor3.json", "04-floor4.json", "05-floor5.json"}) {
        json all = json::parse(Slurp(fs::path(TOWER_CONTENT_DIR) / "Walkthrough" / f));
        const size_t take = std::string(f) == "05-floor5.json" ? std::min(n, all.size()) : all.size();
        for (size_t i = 0; i < take; ++i) out.push_back(all[i]);
    }
    return out;
}
// Through the yellow key at (5, 3), its dialogue closed: the key is taken, nothing saved yet.
json KeyTaken() { return Walk(34); }
// Up to the tap on the enemy at (7, 5), whose death drops a coin.
json CoinKill() { return Walk(79); }
const std::vector<json> kSettingsSave = {Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/Close"), Wait(0.3)};
// The end of a run the test stops with a signal: a line to wait for, then nothing but time.
const std::vector<json> kAwaitSignal = {Dump(), {{"read", "GamePanel"}}, Wait(600)};

class SaveCommitE2eTest : public E2eTest {
protected:
    // A script run with extra environment (the save layer's test hooks).
    RunResult ScriptWith(const std::string& env, const json& steps) {
        const std::string was = runAs_;
        runAs_ = env + " " + runAs_;
        RunResult r = Script(steps);
        runAs_ = was;
        return r;
    }
    // The named steps of every commit of a run.
    std::vector<std::string> StepsOf(const json& steps) {
        RunResult r = ScriptWith("TOWER_SAVE_TRACE_STEPS=1", steps);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> out;
        std::istringstream lines(r.err);
        for (std::string l; std::getline(lines, l);)
            if (l.rfind("tower: save step ", 0) == 0) out.push_back(l.substr(l.find(": ", 17) + 2));
        return out;
    }
    // The current slot as a new process enters it.
    json Loaded() {
        RunResult r = Script(Then(InGame(), {Dump()}));
        EXPECT_EQ(r.status, 0) << r.err;
        return r.LastDump();
    }
    // Runs `steps` until their "read" line, then sends `sig`; the exit status.
    int RunUntilSignal(const json& steps, int sig) {
        fs::path file = base_ / "script.json";
        Spit(file, steps.dump());
        int out[2];
        if (::pipe(out) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::freopen("/dev/null", "w", stderr);
            ::execl(exe_.c_str(), exe_.c_str(), "script", file.c_str(), "--data-dir", data_.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* in = ::fdopen(out[0], "r");
        char line[1 << 16];
        bool sent = false;
        std::string big;
        while (std::fgets(line, sizeof line, in)) {
            big += line;
            if (big.back() != '\n') continue;
            if (!sent && big.rfind("{\"read\"", 0) == 0) {
                ::kill(pid, sig);
                sent = true;
            }
            big.clear();
        }
        std::fclose(in);
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    static int TakenItems(const json& room) {
        int n = 0;
        if (room.is_object() && room["itemData"].is_array())
            for (const json& v : room["itemData"]) n += v == false;
        return n;
    }
};

TEST_F(SaveCommitE2eTest, ClosingTheSettingsSavesTheFloorTogetherWithTheHero) {
    RunResult r = Script(Then(Then(KeyTaken(), kSettingsSave), {Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.LastDump()["data"]["yellowKey"], 1);
    EXPECT_EQ(GetJson("Data1/MainData")["yellowKey"], 1);
    EXPECT_EQ(TakenItems(GetJson("Data1/Room1")), 1) << "the key taken is in the floor record saved with it";
    EXPECT_TRUE(HasLine(r.LastDump()["log"], "保存成功：RoomData")) << r.LastDump()["log"].dump();
    for (const std::string& n : Names("Data1")) EXPECT_TRUE(n == "MainData" || n.ends_with(".prev") || n == "Room1") << n;
}

// Cut after each kind of step of the settings' commit, the slot loads as the commit before or
// the commit itself, never a mix, and no temporary or journal stays behind.
TEST_F(SaveCommitE2eTest, ACutBetweenAnyTwoStepsOfACommitLoadsOneWholeSavePoint) {
    const json steps = Then(KeyTaken(), kSettingsSave);
    const std::vector<std::string> trace = StepsOf(steps);
    ASSERT_FALSE(trace.empty());
    // The settings' commit is the run's last: its steps are the tail from its first temporary.
    size_t first = trace.size() - 1;
    while (first > 0 && trace[first - 1] != "journal removed SaveJournal") --first;
    ASSERT_LT(first, trace.size());
    bool journalWhole = false;
    int before = 0, after = 0;
    for (size_t k = first; k < trace.size(); ++k) {
        SCOPED_TRACE("cut after step " + std::to_string(k + 1) + ": " + trace[k]);
        fs::remove_all(data_);
        fs::create_directories(data_);
        RunResult cut = ScriptWith("TOWER_SAVE_EXIT_AFTER_STEP=" + std::to_string(k + 1), steps);
        ASSERT_EQ(cut.status, 86) << cut.err;
        if (trace[k] == "journal SaveJournal") journalWhole = true;
        json d = Loaded();
        const int keys = d["data"]["yellowKey"].get<int>();
        const int taken = TakenItems(GetJson("Data1/Room1"));
        EXPECT_EQ(keys, journalWhole ? 1 : 0) << "a whole journal is finished, a partial one discarded";
        EXPECT_EQ(taken, keys) << "the key and its floor record come from the same save point";
        for (const std::string& n : Names("Data1"))
            EXPECT_TRUE(n[0] != '.' && n != "SaveJournal" && !n.ends_with(".unreadable")) << n;
        for (const std::string& n : Names("Game")) EXPECT_TRUE(n == "GameData" || n == "GameData.prev") << n;
        ++(journalWhole ? after : before);
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

struct QuitCase {
    const char* name;
    int sig;
};

class QuitSignalE2eTest : public SaveCommitE2eTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitSignalE2eTest, StopsCleanlyAndKeepsTheFloorJustReached) {
    // Floor 1 played through and the staircase climbed: nothing has saved floor 2 yet.
    json steps = Walk(1000);
    for (const json& s : kAwaitSignal) steps.push_back(s);
    ASSERT_EQ(RunUntilSignal(steps, GetParam().sig), 128 + GetParam().sig);
    EXPECT_EQ(GetJson("Data1/MainData")["quitLv"], 2) << Get("Data1/MainData");
    EXPECT_TRUE(Has("Data1/Room2")) << "the floor stood on is saved with the hero";
    EXPECT_FALSE(Has("Data1/SaveJournal"));
    json d = Loaded();
    EXPECT_EQ(d["floor"], 2);
    EXPECT_EQ(d["hero"]["hp"], GetJson("Data1/MainData")["hp"]);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalE2eTest,
                         ::testing::Values(QuitCase{"SIGTERM", SIGTERM}, QuitCase{"SIGINT", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveCommitE2eTest, TheMenusQuitWithoutAGameSavesNothing) {
    RunResult r = Script(Then(Then(KeyTaken(), {Click("GamePanel/RPanel/Setting/Image"), Click("SettingPanel/ReMain"), Wait(1.0)}),
                              {Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string saved = Get("Data1/MainData"), room = Get("Data1/Room1");
    RunResult q = Script(Then(Menu(), {Click("MainPanel/Quit"), Frames(30)}));
    ASSERT_EQ(q.status, 0) << q.err;
    EXPECT_EQ(Get("Data1/MainData"), saved);
    EXPECT_EQ(Get("Data1/Room1"), room);
    EXPECT_EQ(GetJson("Data1/MainData")["yellowKey"], 1);
}

TEST_F(SaveCommitE2eTest, CoinsStillFlyingAtTheKillsSaveArePaidInItAndNotAgainOnLanding) {
    // The fight at (7, 5) watched every other frame: the coin flies for a while after the death.
    json watched = CoinKill();
    for (int i = 0; i < 300; ++i) {
        watched.push_back(Frames(3));
        watched.push_back(Dump());
    }
    RunResult full = Script(watched);
    ASSERT_EQ(full.status, 0) << full.err;
    json atKill;
    for (const json& d : full.Dumps())
        if (d["enemies"][2]["isDie"] == true) {
            atKill = d;
            break;
        }
    ASSERT_TRUE(atKill.is_object()) << "the enemy dies";
    ASSERT_FALSE(atKill["coins"].empty()) << "its coin is still flying just after the death";
    const int before = atKill["data"]["coin"].get<int>();
    ASSERT_EQ(full.LastDump()["data"]["coin"], before + 1) << "it pays once on landing";
    EXPECT_EQ(GetJson("Data1/MainData")["coin"], before + 1) << "and the landing's save holds it once";

    // Cut right after the kill's commit (the one before the landing's): the coin was in flight.
    const json steps = Then(Walk(80), {Frames(120)});
    fs::remove_all(data_);
    fs::create_directories(data_);
    const std::vector<std::string> trace = StepsOf(steps);
    std::vector<size_t> ends;
    for (size_t k = 0; k < trace.size(); ++k)
        if (trace[k] == "journal removed SaveJournal") ends.push_back(k + 1);
    ASSERT_GE(ends.size(), 2u);
    fs::remove_all(data_);
    fs::create_directories(data_);
    RunResult cut = ScriptWith("TOWER_SAVE_EXIT_AFTER_STEP=" + std::to_string(ends[ends.size() - 2]), steps);
    ASSERT_EQ(cut.status, 86) << cut.err;
    json d = Loaded();
    EXPECT_TRUE(d["enemies"][2]["isDie"].get<bool>());
    EXPECT_EQ(d["data"]["coin"], before + 1) << "the kill's save holds its coin";
}

TEST_F(SaveCommitE2eTest, TheBlastOfAnEnemyThatExplodesAsItDiesIsInTheSaveOfItsDeath) {
    // Floor 5's exploding enemy at (9, 1): it dies, then its blast reaches the hero a frame later.
    const json steps = Then(ToFloor5(14), {Frames(60)});
    const std::vector<std::string> trace = StepsOf(steps);
    std::vector<size_t> ends;
    for (size_t k = 0; k < trace.size(); ++k)
        if (trace[k] == "journal removed SaveJournal") ends.push_back(k + 1);
    ASSERT_GE(ends.size(), 2u);
    const json after = GetJson("Data1/MainData");
    ASSERT_EQ(after["hp"], 269) << "the walkthrough's hit points after the blast";
    // Cut right after the death's commit (the one before the coin's landing).
    fs::remove_all(data_);
    fs::create_directories(data_);
    RunResult cut = ScriptWith("TOWER_SAVE_EXIT_AFTER_STEP=" + std::to_string(ends[ends.size() - 2]), steps);
    ASSERT_EQ(cut.status, 86) << cut.err;
    json d = Loaded();
    EXPECT_TRUE(d["enemies"][3]["isDie"].get<bool>());
    EXPECT_EQ(d["hero"]["hp"], 269) << "the death is saved with the blast it set off";
}

TEST_F(SaveCommitE2eTest, AnUnreadableMainDataFallsBackToTheCommitBeforeItWithItsFloorRecord) {
    // Commit A: the key taken. Commit B, in a later run: two more of floor 1's pickups.
    RunResult a = Script(Then(KeyTaken(), kSettingsSave));
    ASSERT_EQ(a.status, 0) << a.err;
    const json mainA = GetJson("Data1/MainData"), roomA = GetJson("Data1/Room1");
    RunResult b = Script(Then(Then(InGame(), {{{"tapCell", {2, 1}}}, {{"settle", 30}}, {{"tapCell", {1, 4}}}, {{"settle", 30}}}),
                              kSettingsSave));
    ASSERT_EQ(b.status, 0) << b.err;
    ASSERT_NE(GetJson("Data1/Room1"), roomA) << "commit B changed the floor";
    ASSERT_EQ(GetJson("Data1/MainData.prev"), mainA);
    ASSERT_EQ(GetJson("Data1/Room1.prev"), roomA);

    const std::string cutShort = Get("Data1/MainData").substr(0, 40);
    Put("Data1/MainData", cutShort);
    json d = Loaded();
    EXPECT_EQ(GetJson("Data1/MainData"), mainA);
    EXPECT_EQ(GetJson("Data1/Room1"), roomA) << "with the floor record of the same commit";
    EXPECT_EQ(Get("Data1/MainData.unreadable"), cutShort) << "the player's file is kept aside";
    EXPECT_EQ(d["data"]["yellowKey"], mainA["yellowKey"]);
    EXPECT_EQ(d["room"], roomA);
    EXPECT_TRUE(HasLine(d["log"], "MainData 读取失败，已恢复上一次的保存")) << d["log"].dump();
}

struct FailCase {
    const char* name;
    void (*plant)(const fs::path& data);
    const char* reason;
};

class SaveFailE2eTest : public SaveCommitE2eTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(SaveFailE2eTest, IsToldByANoticeAndTheReasonIsLogged) {
    GetParam().plant(data_);
    RunResult r = Script(Then(Then(InGame(), kSettingsSave), {Dump()}));
    ASSERT_EQ(r.status, 0) << r.err;
    const json d = r.LastDump();
    EXPECT_NE(std::find(d["notices"].begin(), d["notices"].end(), json(kFailNotice)), d["notices"].end()) << d["notices"];
    bool logged = false;
    for (const json& l : d["log"])
        if (l.get<std::string>().rfind("保存失败：MainData", 0) == 0 && l.get<std::string>().find(GetParam().reason) != std::string::npos)
            logged = true;
    EXPECT_TRUE(logged) << d["log"].dump();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFailE2eTest,
    ::testing::Values(FailCase{"ADirectoryWhereTheTemporaryGoes",
                               [](const fs::path& data) { fs::create_directories(data / "Data1" / ".MainData.tmp" / "x"); },
                               ".MainData.tmp：是文件夹"},
                      FailCase{"ASlotThatIsALink",
                               [](const fs::path& data) {
                                   fs::create_directories(data.parent_path() / "elsewhere");
                                   fs::create_directory_symlink(data.parent_path() / "elsewhere", data / "Data1");
                               },
                               "是符号链接"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
