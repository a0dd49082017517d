// The floor's persistent object state: which objects of each group are still there, and the
// enemies' records. Sits on the floor's root next to SceneManager.
#pragma once
#include "platform/AssetRef.h"
#include "platform/Behaviour.h"
#include "save/ISaveManager.h"
#include "save/RoomData.h"

class SceneDataSetting : public Behaviour, public ISaveManager {
    TOWER_BEHAVIOUR(SceneDataSetting)
public:
    int32_t roomId = 1;
    RoomData data;
    ObjectRef doorParent, keyDoorParent, itemParent, stairParent, enemyParent, npcParent, speStopItemParent, speItemParent;

    void VisitFields(FieldVisitor& v) override;
    // Starts SetInit before the floor's first frame.
    void Start() override;
    // Reads "Room" + roomId of the current slot (a fresh record when there is none). Lists longer
    // than their group are cut to the group's size with one log line each.
    void Load() override;
    // The game's whole save point (see GameManager::Save): the room record never lands alone.
    void Save() override;
    // True once the floor's objects are set from the record: before that the record is not yet
    // the floor's state and must not be saved over the one on the disk.
    bool IsSetUp() const { return setUp_; }
    void SetEnemy();
    void SetItem();
    void SetNpc();
    void SetDoor();
    void SetSpeItem();
    void SetSpeStopItem();
    // Recomputes the damage forecast of every enemy of the floor.
    void UpdateAllEnemyInfo();
    std::string FileName() const { return "Room" + std::to_string(roomId); }

private:
    Routine SetInit();
    bool setUp_ = false;
    static void Restore(GameObject* group, std::vector<bool>& list);
};
