// Templates: building trees through the registry, references, nested templates, copies, floors
// converted from Tiled maps, and the faults a content author can make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Instantiate.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/TiledMap.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A behaviour with one field of each kind a template can set.
class Probe : public Behaviour {
    TOWER_BEHAVIOUR(Probe)
public:
    int32_t count = 0;
    std::string label;
    ObjectRef target;
    PictureRef picture;
    // Not visited below, so neither a template nor a copy can set it; it can only become true in
    // Awake.
    bool awokeWithTarget = false;
    // The strings are the keys a template uses in its JSON, so the content in these tests depends
    // on them.
    void VisitFields(FieldVisitor& v) override {
        v.Field("count", count);
        v.Field("label", label);
        v.Field("target", target);
        v.Field("picture", picture);
    }
    void Awake() override { awokeWithTarget = target.get() != nullptr; }
};
REGISTER_BEHAVIOUR(Probe);

// A content root of its own, searched before the built-in one.
class TemplateTest : public testing::Test {
protected:
    // The process id keeps test runs going on at the same time out of each other's files. Tests
    // within one process share the folder, so SetUp empties it first.
    fs::path root = fs::temp_directory_path() / ("tower-template-" + std::to_string(::getpid()));
    void SetUp() override {
        Log::SetEcho(false);
        // Drops lines captured by earlier tests, since some tests below count or forbid log lines.
        Log::TakeCaptured();
        fs::remove_all(root);
        fs::create_directories(root);
        Resources::Instance().SetRoots({root});
    }
    void TearDown() override {
        Resources::Instance().SetRoots({});
        fs::remove_all(root);
    }
    // Paths are relative to the root, and missing folders are made. The stream is a temporary that
    // closes at the end of its statement, so the file is complete before anything loads it.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
};

TEST_F(TemplateTest, BuildsTreeWithFieldsAndResolvedReferences) {
    // The target "B/C" sits on a component of A but is looked up from the template's root, Box,
    // and it names an object that comes later in the file and lies under an inactive one.
    Write("T/Box.json", R"({"name":"Box","children":[
        {"name":"A","pos":[1,2,0],"components":[{"type":"Probe","count":3,"label":"箱","target":"B/C","picture":"Art/Hero"}]},
        {"name":"B","active":false,"children":[{"name":"C"}]}]})");
    World w;
    // The temporary shared pointer lives until the whole call has returned, so the raw pointer
    // stays valid while the tree is built.
    GameObject* box = Instantiate(w, Resources::Instance().LoadTemplate("T/Box").get(), nullptr);
    ASSERT_NE(box, nullptr);
    auto* probe = box->Find("A")->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(probe->label, "箱");
    EXPECT_EQ(probe->target.get(), box->Find("B/C"));
    EXPECT_TRUE(probe->awokeWithTarget);  // references are resolved before creation steps
    ASSERT_TRUE(probe->picture);
    EXPECT_EQ(probe->picture.get()->path(), "Art/Hero");
    EXPECT_EQ(box->Find("A")->localPosition, Vec3(1, 2, 0));
    EXPECT_FALSE(box->Find("B")->activeSelf());
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(TemplateTest, NestedTemplateTakesOverridesAndFields) {
    Write("T/Inner.json", R"({"name":"Inner","components":[{"type":"Probe","count":1,"target":"Mark"}],"children":[{"name":"Mark"}]})");
    // The "fields" entry reaches the Probe on the nested template's root, replacing its count of 1
    // with 9 and filling the label that Inner leaves out. "children" adds to the nested ones: Mark
    // stays and Extra joins it.
    Write("T/Outer.json", R"({"name":"Outer","children":[
        {"template":"T/Inner","name":"Renamed","pos":[4,5,0],"fields":{"count":9,"label":"x"},"children":[{"name":"Extra"}]}]})");
    World w;
    GameObject* outer = Instantiate(w, Resources::Instance().LoadTemplate("T/Outer").get(), nullptr);
    GameObject* inner = outer->Find("Renamed");
    ASSERT_NE(inner, nullptr);
    auto* probe = inner->GetComponent<Probe>();
    EXPECT_EQ(probe->count, 9);
    EXPECT_EQ(probe->label, "x");
    EXPECT_EQ(probe->target.get(), inner->Find("Mark"));  // resolved from the nested root
    EXPECT_NE(inner->Find("Extra"), nullptr);
    EXPECT_EQ(inner->localPosition, Vec3(4, 5, 0));
}

TEST_F(TemplateTest, FaultsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {R"({"name":"X","components":[{"type":"NoSuchThing"}]})", "unknown component type \"NoSuchThing\""},
        {R"({"name":"X","components":[{"type":"Probe","count":"many"}]})", "count"},
        {R"({"name":"X","components":[{"type":"Probe","target":"Nowhere"}]})", "no object \"Nowhere\""},
        {R"({"name":"X","components":[{"type":"Probe","picture":"Art/Missing"}]})", "no picture \"Art/Missing\""},
        {R"({"name":"X","children":[{"template":"T/Absent"}]})", "no template \"T/Absent\""},
        {R"({"name":"X","children":{"oops":1}})", "children: expected an array"},
        {R"({"name":"X","rect":[1,2]})", "rect: expected an object"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new path for each case, so that the template cache cannot answer with the previous
        // case's text.
        std::string path = "T/Bad" + std::to_string(n++);
        Write(path + ".json", c.text);
        auto t = Resources::Instance().LoadTemplate(path);
        ASSERT_NE(t, nullptr) << c.text;
        std::vector<std::string> problems = CheckTemplate(*t);
        ASSERT_FALSE(problems.empty()) << c.text;
        // Only the first problem is examined, so it has to be the one the case is about.
        EXPECT_NE(problems.front().find(c.expect), std::string::npos) << problems.front();
        EXPECT_NE(problems.front().find(path + ".json"), std::string::npos) << problems.front();
    }
}

TEST_F(TemplateTest, MalformedOrMissingFilesAreContentErrors) {
    Write("T/Broken.json", R"({"name": "X", )");
    // LoadTemplate answers a bad or absent file with null, while RequireTemplate turns both into a
    // ContentError for callers that cannot go on without it.
    EXPECT_EQ(Resources::Instance().LoadTemplate("T/Broken"), nullptr);
    EXPECT_THROW(Resources::Instance().RequireTemplate("T/Broken"), ContentError);
    EXPECT_THROW(Resources::Instance().RequireTemplate("T/Nothing"), ContentError);
    EXPECT_EQ(Resources::Instance().LoadTemplate("../../etc/passwd"), nullptr);  // never leaves the roots
    // The malformed file is reported once, however often it is asked for.
    Resources::Instance().LoadTemplate("T/Broken");
    // By now the broken file has been asked for three times, twice by LoadTemplate and once by
    // RequireTemplate. The log was emptied in SetUp, so the count covers this test alone.
    int broken = 0;
    for (auto& line : Log::Captured()) broken += line.find("Broken.json") != std::string::npos;
    EXPECT_EQ(broken, 1);
}

TEST_F(TemplateTest, CloneCopiesFieldsAndRemapsInnerReferences) {
    Write("T/Row.json", R"({"name":"List","children":[{"name":"Row","children":[
        {"name":"Label","components":[{"type":"Probe","count":7,"target":"Row/Icon"}]},{"name":"Icon"}]},
        {"name":"Outside"}]})");
    World w;
    GameObject* list = Instantiate(w, Resources::Instance().LoadTemplate("T/Row").get(), nullptr);
    // Changed on the live object and not in the file, so finding it in the copy shows that Clone
    // reads the object's present fields instead of building from the template again.
    list->Find("Row/Label")->GetComponent<Probe>()->label = "changed at run time";
    GameObject* copy = Clone(w, *list->Find("Row"), list);
    // Row, Outside and the copy, which Clone has attached to the parent it was given.
    ASSERT_EQ(list->ChildCount(), 3u);
    auto* p = copy->Find("Label")->GetComponent<Probe>();
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(p->label, "changed at run time");
    EXPECT_EQ(p->target.get(), copy->Find("Icon"));  // the copy's own icon, not the original's
    EXPECT_TRUE(p->awokeWithTarget);
}

TEST_F(TemplateTest, TiledMapBecomesAFloorTemplate) {
    // The map numbers a tile as firstgid plus its id, with 0 for an empty cell. With firstgid 1,
    // the 2s in the map's data mean id 1, Art/Wall.
    Write("Lv/set.tsj", R"({"tiles":[{"id":0,"properties":[{"name":"picture","type":"string","value":"Art/Ground"}]},
                                      {"id":1,"properties":[{"name":"picture","type":"string","value":"Art/Wall"}]}]})");
    json map = {{"width", 3}, {"height", 2}, {"tilewidth", 64}, {"tileheight", 64},
                {"properties", {{{"name", "roomId"}, {"type", "int"}, {"value", 7}}}},
                {"tilesets", {{{"firstgid", 1}, {"source", "set.tsj"}}}},
                {"layers", {{{"name", "wallTile"}, {"type", "tilelayer"}, {"data", {2, 0, 0, 0, 0, 2}}},
                            {{"name", "itemParent"}, {"type", "objectgroup"},
                             {"objects", {{{"id", 1}, {"class", "Key"}, {"x", 128}, {"y", 0}, {"width", 64}, {"height", 64},
                                           {"properties", {{{"name", "color"}, {"type", "string"}, {"value", "黄"}}}}}}}}}}};
    // The map itself is passed in memory and is not written to disk. Its path still matters: it
    // supplies the name "Lv7" and the folder in which set.tsj is found.
    json t = ConvertTiledMap(map, root / "Lv" / "Lv7.tmj");
    EXPECT_EQ(t["name"], "Lv7");
    EXPECT_EQ(t["fields"]["roomId"], 7);
    // The object layer's own name becomes a field that refers to the child built from that layer.
    EXPECT_EQ(t["fields"]["itemParent"], "itemParent");
    const json& wall = t["children"][0]["components"][0];
    // Only pictures in use are listed, so Art/Ground is left out and the wall moves from tile
    // number 2 to cell value 1. Cell values count from 1 into this list, leaving 0 for empty.
    EXPECT_EQ(wall["pictures"], json({"Art/Wall"}));
    EXPECT_EQ(wall["cells"], "1,0,0,0,0,1");
    const json& key = t["children"][1]["children"][0];
    EXPECT_EQ(key["template"], "Templates/Key");
    // Pixels are divided by the tile size: x is 128 / 64 = 2. With a height of 2, row 0 turns into
    // y = 1.
    EXPECT_EQ(key["pos"], json({2, 1, 0}));  // top row of the map is the highest y
    EXPECT_EQ(key["fields"]["color"], "黄");

    // The tile layer reads cells with y upwards.
    World w;
    GameObject* o = w.CreateObject("L");
    auto* layer = o->AddComponent<TileLayer>();
    layer->width = 3;
    layer->height = 2;
    layer->cells = wall["cells"];
    // Decode needs the width, height and text set above, so it comes after them and before the
    // queries.
    layer->Decode();
    // The text begins with the top row: its first value is cell (0, 1) and its sixth is (2, 0).
    // Column 3 lies outside a layer 3 wide and must read as empty, not run on into another row.
    EXPECT_TRUE(layer->HasTile(0, 1));
    EXPECT_TRUE(layer->HasTile(2, 0));
    EXPECT_FALSE(layer->HasTile(0, 0));
    EXPECT_FALSE(layer->HasTile(3, 0));
    EXPECT_EQ(layer->CellToWorld(1, 1), Vec3(0.5f, 0.5f, 0));

    struct Bad {
        const char* what;
        std::function<void(json&)> edit;
    } bad[] = {
        {"width", [](json& m) { m["width"] = 0; }},
        {"data", [](json& m) { m["layers"][0]["data"] = {1, 2}; }},
        {"tile number 9", [](json& m) { m["layers"][0]["data"][0] = 9; }},
        {"needs a class", [](json& m) { m["layers"][1]["objects"][0].erase("class"); }},
    };
    // Every edit works on its own copy of the good map, so faults do not pile up. A conversion
    // that does not throw is recorded as a failure, and an exception of another type escapes and
    // fails the test.
    for (auto& b : bad) {
        json m = map;
        b.edit(m);
        try {
            ConvertTiledMap(m, root / "Lv" / "Lv7.tmj");
            ADD_FAILURE() << b.what;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.what), std::string::npos) << e.what();
        }
    }
}

}  // namespace

// A floor left behind keeps no cached copy that nothing uses: templates under a prefix and
// pictures go once unheld, are read again when asked, and whatever is still held stays the same.
TEST_F(TemplateTest, ReleasesOnlyWhatNothingHolds) {
    Write("Lv/LvA.json", R"({"name":"A"})");
    Write("Lv/LvB.json", R"({"name":"B"})");
    Write("T/Other.json", R"({"name":"O"})");
    Resources& res = Resources::Instance();
    // The cache belongs to a shared instance and may still hold templates from earlier tests,
    // which would upset the exact count below.
    res.ClearCache();
    std::shared_ptr<Template> held = res.LoadTemplate("Lv/LvA");
    const Template* first = held.get();
    // Only the raw pointer is kept, so the cache is left as the sole owner. Once released, the
    // address is dead; it is only tested for null before that and must not be read later.
    const Template* b = res.LoadTemplate("Lv/LvB").get();
    const Template* other = res.LoadTemplate("T/Other").get();
    ASSERT_TRUE(first && b && other);
    // LvA is under the prefix but held, and Other is unheld but outside it, which leaves LvB as
    // the one released.
    EXPECT_EQ(res.ReleaseTemplates("Lv/"), 1u) << "only the unheld floor";
    EXPECT_EQ(res.LoadTemplate("Lv/LvA").get(), first);
    EXPECT_EQ(res.LoadTemplate("T/Other").get(), other) << "outside the prefix";
    std::shared_ptr<Template> again = res.LoadTemplate("Lv/LvB");
    ASSERT_TRUE(again);
    // The content is checked and not the address, because a new template could be given the memory
    // the old one had.
    EXPECT_EQ(again->root().value("name", ""), "B") << "read again from its file";

    std::shared_ptr<Picture> shown = res.LoadPicture("Art/Hero");
    ASSERT_TRUE(shown);
    ASSERT_TRUE(res.LoadPicture("Art/Bar"));
    // At least Art/Bar, whose pointer was dropped straight after loading. The count is left open
    // because any other unheld picture in the cache would add to it.
    EXPECT_GE(res.ReleasePictures(), 1u);
    EXPECT_EQ(res.LoadPicture("Art/Hero"), shown);
    EXPECT_TRUE(res.LoadPicture("Art/Bar")) << "loaded again when wanted";
}
