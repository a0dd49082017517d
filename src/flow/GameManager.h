// The central service: owns the game in progress and the device settings, opens the main menu,
// enters a saved game, creates and leaves floors, pumps the message bus, gates map taps, spawns
// pooled effects, and changes the hero's keys, coins, attributes and tools.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/SingletonManager.h"
#include "flow/HeroLedger.h"
#include "flow/UndoRing.h"
#include "hero/Player.h"
#include "items/UIItemType.h"
#include "npcs/SayData.h"
#include "platform/AssetRef.h"
#include "platform/Resources.h"
#include "save/GameData.h"
#include "save/ISaveManager.h"
#include "save/MainData.h"

class GameManager : public SingletonManager<GameManager>, public ISaveManager {
    TOWER_BEHAVIOUR(GameManager)
public:
    bool isApk = false;
    bool isOpenTest = false;
    int32_t testLv = 1;
    MainData data;
    GameData gameData;
    WeakRef<Player> player;
    WeakRef<GameObject> currLv;
    ObjectRef lvParent;
    std::vector<std::string> stairData;
    WeakRef<GameObject> mapObj;
    ObjectRef mapParent;
    MaterialRef oriMat;
    TemplateRef damageNum, dieEff, doorEff, dropCoin, awardDesEff, enemyBombEff, swordEff, princessDieEff;
    bool canSceneClick = true;
    int32_t sceneClickNum = 0;
    bool isBattle = false;
    bool isUp = true;
    // The states a player may take back, newest last (cleared whenever a game is entered).
    UndoRing undo;
    // Where the next floor set-up puts the hero instead of the arrival staircase (a take-back).
    std::optional<Vec3> arrivalSpot;
    // The next floor set-up puts the companion beside the hero (a game just loaded or restored).
    bool placeCompanion = false;

    // Scene configuration that code never writes (the command line may, before start-up).
    struct Settings {
        bool isApk = false;
        bool isOpenTest = false;
        int testLv = 1;
    };
    static void Configure(const Settings& s);

    void VisitFields(FieldVisitor& v) override;
    // Registers, then initialises the panel manager.
    void Awake() override;
    // Loads the current records and opens the main menu.
    void Start() override;
    // Escape clicks the topmost panel's close button; then pumps the message bus once.
    void Update(float dt) override;
    // At once while the bus holds messages to deliver; kNever otherwise.
    double WakeAfter() const override;

    void Load() override;
    // One save point: MainData, the current floor's room record and GameData in one commit.
    void Save() override;
    // Saves the game in progress as a floor change does, when the window closes, a signal asks
    // the game to stop or the menu's quit is pressed. False (nothing saved) without a game.
    bool SaveOnQuit();
    // Leaves the current floor and builds floor `id`; refused (the current floor stays) when
    // there is no such floor. The hero's walk ends here, so he stands where the new floor
    // places him instead of walking on along the old floor's path.
    void CreateLv(int id);
    // The hero stops on the cell he is at, his path and its markers gone, and no proximity check
    // stays armed: nothing he was heading for happens. Every floor transition starts with this.
    void StopHero();
    // True when floor `id` (after the test-floor switch) has a template.
    bool HasLv(int id) const;
    // Leaves the floor being played: the coins still on their way are credited, the floor and
    // the game saved, the floor destroyed. Nothing happens without a floor.
    void UnlockLv();
    void LoadMapPre(int id);
    void UnLoadMap();
    void StartEnterGame();
    void NoClick();
    void CanClick();
    void CreateDamageNum(Vec3 pos, int amount);
    void CreateDieEff(Vec3 pos);
    GameObject* CreateEff(const std::shared_ptr<Template>& eff, Vec3 pos);

    // Hero stats and inventory: forwarded to the ledger, whose results are posted.
    bool ReKey(const std::string& color);
    void AddKey(const std::string& color, int amount);
    void ChangeArmor(int amount);
    void ChangeAttack(int amount);
    void ChangeCoin(int amount);
    // Any tool by its kind; the named operations below are this for one kind each.
    void ChangeItem(UIItemType type, int amount);
    void ChangeItemStair(int amount);
    void ChangeItemTransfer(int amount);
    void ChangeItemFly(int amount);
    void ChangeItemMaxSpeed(int amount);
    void ChangeItemBomb(int amount);
    void ChangeItemDoubleCoin(int amount);
    void ChangeItemMonsterNum(int amount);
    void ChangeItemYZXZNum(int amount);
    void ChangeItemMagicSwordNum(int amount);
    void ChangeItemMagicShieldNum(int amount);
    void ChangeItemBollteNum(int amount);
    void UpdateBaseUI();
    void CalculatePlayerTimer();
    // Seconds -> (hours, minutes, seconds) as x, y, z.
    static Vec3 ChangeTimer(int64_t timer);
    // "h 时 m 分 s 秒", the play-time display of the save list and the settings.
    static std::string TimerText(int64_t timer);

    // Keeps the game's state before a decision: the record, the hero, the floor being played and,
    // for a floor change, the floor to be entered. `spot` is where the hero stands again (default:
    // the centre of his cell). Nothing outside a floor being played.
    void KeepUndo(UndoKind kind, int32_t enteredRoom = 0, std::optional<Vec3> spot = std::nullopt);
    // A state is kept and nothing holds the game: no battle, no floor being built, no panel
    // holding the scene.
    bool CanUndo() const;
    // Takes the newest kept state back: the records are restored and saved, the floor rebuilt
    // from them, the hero put where he stood; a notice says what was taken back. Refused with
    // a notice when CanUndo is false.
    void Undo();

    // Opens the dialogue panel with a speaker and lines.
    static void OpenSay(const std::string& speaker, std::vector<std::string> lines);
    // The demon king's words after his last battle; when they end (at once, without words) the
    // climb ends with ClearTower.
    void FinalWords(const std::string& speaker, std::vector<std::string> lines);
    // The climb is over: the record is marked cleared and saved with the floor, then the ending
    // panel opens. The game plays on afterwards from the floor the hero stands on.
    void ClearTower();
    bool IsBuildingLv() const { return buildingLv_; }

private:
    Routine CreateLvRoutine(int id);
    Routine LoadMapRoutine(int id);
    Routine EnterGameRoutine();
    Routine RebuildLvRoutine(int id);
    // The ledger over this game's record and the hero's live stats.
    HeroLedger Ledger();
    // Shows, opens and queues what a ledger operation returned, in its order.
    void Post(const HeroLedger::Effects& effects);
    bool buildingLv_ = false;
    ObjectRef playerRef;  // the hero's object, as the scene names it
};
