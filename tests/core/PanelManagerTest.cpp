// The panel manager on the real interface root: opening order of the panel steps, one panel
// per class, the battle gate, layers, closing and the tap target it forgets.
#include <gtest/gtest.h>

#include "core/PanelManager.h"
#include "core/SceneFixture.h"

namespace {

// All probes write to this one list, so it also shows the order of steps between different panels.
std::vector<std::string> g_steps;

// A screen that blocks map taps like the game's panels and records every step it gets.
template <class Self>
class Probe : public BasePanel {
public:
    std::string shown;
    // The path and the layer must be set in this step, because the view is built from them before
    // SeekUI runs. The tap block taken here is given back in OnClose, so the two steps have to
    // stay paired.
    void OnInit() override {
        g_steps.push_back(std::string(Self::kTypeName) + ".OnInit");
        path = std::string("Test/") + Self::kTypeName;
        type = Self::kLayer;
        GameManager::Instance()->NoClick();
    }
    // The entry tells whether the view already existed at this step, so a view built too late
    // shows up as "no item".
    void SeekUI() override { g_steps.push_back(std::string(Self::kTypeName) + (item ? ".SeekUI(item)" : ".SeekUI(no item)")); }
    void SetUI(const PanelPar& par) override {
        // Opening without parameters gives an empty string here.
        shown = ParAt<std::string>(par, 0, "");
        g_steps.push_back(std::string(Self::kTypeName) + ".SetUI(" + shown + ")");
    }
    void OnClose() override {
        g_steps.push_back(std::string(Self::kTypeName) + ".OnClose");
        GameManager::Instance()->CanClick();
    }
};

class ProbePanel : public Probe<ProbePanel> {
    TOWER_BEHAVIOUR(ProbePanel)
public:
    static constexpr PanelType kLayer = PanelType::Panel;
};
class ProbeTip : public Probe<ProbeTip> {
    TOWER_BEHAVIOUR(ProbeTip)
public:
    static constexpr PanelType kLayer = PanelType::Tip;
};
class ProbeBlack : public Probe<ProbeBlack> {
    TOWER_BEHAVIOUR(ProbeBlack)
public:
    static constexpr PanelType kLayer = PanelType::Black;
};

using Steps = std::vector<std::string>;
// Returns the recorded steps and empties the list; several tests call it just to drop the steps of
// their preparation.
Steps TakeSteps() {
    Steps out;
    out.swap(g_steps);
    return out;
}

PanelPar Par(const char* s) { return {std::string(s)}; }

class CorePanels : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_steps.clear();
        // Each probe needs a view template at the path its OnInit sets. The position 5, 6, 0 is
        // what the placement check later expects to find unchanged.
        for (const char* name : {"ProbePanel", "ProbeTip", "ProbeBlack"})
            WriteContent(std::string("Test/") + name, {{"name", std::string(name) + "View"}, {"pos", {5, 6, 0}}});
        Start();
        ASSERT_TRUE(PanelManager::IsOpen("MainPanel"));
    }
    GameObject* LayerNode(const char* name) { return PanelManager::Root()->Find(name); }
    size_t ViewsUnder(const char* layer, const std::string& viewName) {
        size_t n = 0;
        GameObject* l = LayerNode(layer);
        // The comparison adds 1 for each direct child with that name; deeper descendants are not
        // counted.
        for (size_t i = 0; i < l->ChildCount(); ++i) n += l->Child(i)->name == viewName;
        return n;
    }
};

// Opens one probe and checks the result on the given layer. It expects the step list to be empty
// beforehand and leaves it empty, so calls can follow each other.
template <class P>
void ExpectOpensLastOnLayer(GameObject* layer) {
    PanelManager::Open<P>(Par("x"));
    const std::string name = P::kTypeName;
    EXPECT_EQ(TakeSteps(), (Steps{name + ".OnInit", name + ".SeekUI(item)", name + ".SetUI(x)"}));
    P* p = PanelManager::Get<P>();
    ASSERT_NE(p, nullptr);
    // The panel and its view live in different places: the panel is a component on the interface
    // root, while its view hangs under the layer node.
    EXPECT_EQ(p->gameObject(), PanelManager::Root());
    ASSERT_NE(p->item, nullptr);
    EXPECT_EQ(p->item->name, name + "View");
    EXPECT_EQ(p->item->parent(), layer);
    EXPECT_EQ(p->item->SiblingIndex(), static_cast<int>(layer->ChildCount()) - 1);
    EXPECT_EQ(p->item->localPosition, Vec3(5, 6, 0)) << "the template's own placement is kept";
}

TEST_F(CorePanels, OpenRunsItsStepsInOrderAndPutsTheViewLastOnItsLayer) {
    // MainPanel already sits on the Panel layer, so the probe must come after it.
    ASSERT_GE(LayerNode("Panel")->ChildCount(), 1u);
    ExpectOpensLastOnLayer<ProbePanel>(LayerNode("Panel"));
    ExpectOpensLastOnLayer<ProbeTip>(LayerNode("Tip"));
    ExpectOpensLastOnLayer<ProbeBlack>(LayerNode("Black"));
    // The names come in opening order, regardless of layer.
    EXPECT_EQ(PanelManager::OpenNames(), (Steps{"MainPanel", "ProbePanel", "ProbeTip", "ProbeBlack"}));
}

TEST_F(CorePanels, OpeningAnOpenClassAgainIsIgnoredAndKeepsTheFirstParameters) {
    PanelManager::Open<ProbePanel>(Par("first"));
    // Read after the first opening, so it already contains that panel's own tap block; a second
    // OnInit would raise it.
    int blocks = gm()->sceneClickNum;
    TakeSteps();
    PanelManager::Open<ProbePanel>(Par("second"));
    EXPECT_TRUE(TakeSteps().empty());
    EXPECT_EQ(PanelManager::Get<ProbePanel>()->shown, "first");
    EXPECT_EQ(ViewsUnder("Panel", "ProbePanelView"), 1u);
    EXPECT_EQ(gm()->sceneClickNum, blocks);
    // Get returns a single panel, so the components on the root are counted to make sure that no
    // second probe was added beside it.
    size_t probes = 0;
    for (size_t i = 0; i < PanelManager::Root()->BehaviourCount(); ++i)
        probes += dynamic_cast<ProbePanel*>(PanelManager::Root()->BehaviourAt(i)) != nullptr;
    EXPECT_EQ(probes, 1u);
}

// The gate has to come before OnInit: that step blocks map taps, and a panel that never opened
// would have no OnClose to release them.
TEST_F(CorePanels, NothingOpensDuringABattleNotEvenItsInitStep) {
    gm()->isBattle = true;
    int blocks = gm()->sceneClickNum;
    bool canClick = gm()->canSceneClick;
    PanelManager::Open<ProbePanel>(Par("during"));
    EXPECT_TRUE(TakeSteps().empty());
    EXPECT_FALSE(PanelManager::IsOpen("ProbePanel"));
    EXPECT_EQ(gm()->sceneClickNum, blocks);
    EXPECT_EQ(gm()->canSceneClick, canClick);
    EXPECT_EQ(ViewsUnder("Panel", "ProbePanelView"), 0u);

    gm()->isBattle = false;
    PanelManager::Open<ProbePanel>(Par("after"));
    EXPECT_EQ(PanelManager::Get<ProbePanel>()->shown, "after");
}

TEST_F(CorePanels, CloseForgetsTheTapTargetOnlyWhenThePanelWasOpen) {
    ASSERT_NE(hero(), nullptr);
    hero()->currEndPos = {3, 4, 0};
    // The probe is not open, so this close must leave the hero's tap target alone.
    PanelManager::Close("ProbePanel");
    EXPECT_EQ(hero()->currEndPos, Vec3(3, 4, 0));
    EXPECT_TRUE(TakeSteps().empty());

    PanelManager::Open<ProbePanel>(Par("a"));
    TakeSteps();
    PanelManager::Close("ProbePanel");
    EXPECT_EQ(TakeSteps(), (Steps{"ProbePanel.OnClose"}));
    // The position -1, -1, 0 is what a forgotten target looks like.
    EXPECT_EQ(hero()->currEndPos, Vec3(-1, -1, 0));
    EXPECT_FALSE(PanelManager::IsOpen("ProbePanel"));
}

TEST_F(CorePanels, ClosingTheMainMenuTwiceChangesNothingTheSecondTime) {
    PanelManager::Close("MainPanel");
    ASSERT_FALSE(PanelManager::IsOpen("MainPanel"));
    // Both values are read after the first close, so a second release of the tap block would show
    // as a difference.
    int blocks = gm()->sceneClickNum;
    bool canClick = gm()->canSceneClick;
    hero()->currEndPos = {2, 2, 0};
    PanelManager::Close("MainPanel");
    EXPECT_EQ(gm()->sceneClickNum, blocks);
    EXPECT_EQ(gm()->canSceneClick, canClick);
    EXPECT_EQ(hero()->currEndPos, Vec3(2, 2, 0));
}

TEST_F(CorePanels, ClosedPanelIsReadableUntilTheEndOfTheFrameThenGone) {
    PanelManager::Open<ProbePanel>(Par("a"));
    ProbePanel* p = PanelManager::Get<ProbePanel>();
    // Weak references turn false once their object is destroyed. The plain pointer p may be used
    // only up to the Step() below.
    WeakRef<Behaviour> hPanel(p);
    WeakRef<GameObject> hItem(p->item);
    p->Close();  // panels close themselves by their own class name
    EXPECT_FALSE(PanelManager::IsOpen("ProbePanel"));
    ASSERT_TRUE(hPanel);
    EXPECT_EQ(p->shown, "a");
    EXPECT_TRUE(hItem);
    Step();
    EXPECT_FALSE(hPanel);
    EXPECT_FALSE(hItem);
}

TEST_F(CorePanels, CloseAndOpenInOneFrameBuildsAFreshPanel) {
    PanelManager::Open<ProbePanel>(Par("old"));
    // Puts the opening and the closing of the old panel in different frames, so that only the
    // close and the new opening share one.
    Step();
    ProbePanel* old = PanelManager::Get<ProbePanel>();
    WeakRef<Behaviour> hOld(old);
    WeakRef<GameObject> hOldItem(old->item);
    TakeSteps();

    PanelManager::Close("ProbePanel");
    // The old panel and its view still exist at this moment. Opening must go by what counts as
    // open, or the new request would be ignored as a duplicate.
    PanelManager::Open<ProbePanel>(Par("new"));
    EXPECT_EQ(TakeSteps(), (Steps{"ProbePanel.OnClose", "ProbePanel.OnInit", "ProbePanel.SeekUI(item)", "ProbePanel.SetUI(new)"}));
    ProbePanel* fresh = PanelManager::Get<ProbePanel>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_NE(fresh->item, hOldItem.get());
    EXPECT_EQ(fresh->shown, "new");

    // The removal at the end of the frame must take the old panel and view only, although the new
    // ones have the same class and name.
    WeakRef<Behaviour> hFresh(fresh);
    Step();
    EXPECT_FALSE(hOld);
    EXPECT_FALSE(hOldItem);
    ASSERT_TRUE(hFresh);
    EXPECT_EQ(ViewsUnder("Panel", "ProbePanelView"), 1u);
    EXPECT_EQ(PanelManager::OpenNames(), (Steps{"MainPanel", "ProbePanel"}));
}

TEST_F(CorePanels, OpeningAnUnknownClassByNameOpensNothing) {
    std::vector<std::string> before = PanelManager::OpenNames();
    // The unknown name is reported by the return value, and the list of open panels stays as it
    // was.
    EXPECT_FALSE(PanelManager::OpenByName("NoSuchPanel", {}));
    EXPECT_EQ(PanelManager::OpenNames(), before);
}

}  // namespace
