// A monster on a floor: its record, its forecast overlay, taking damage and dying (cells freed,
// coins dropped, floor saved), the hurt flash, the explosion of self-destructing kinds and the
// line spoken after a battle.
#pragma once
#include <memory>

#include "combat/DamageForecast.h"
#include "floors/IEnemyState.h"
#include "hero/BaseCheck.h"
#include "platform/AssetRef.h"
#include "platform/WeakRef.h"
#include "save/EnemyData.h"

class Material;
class SpriteRenderer;
class Text;

class BaseEnemy : public BaseCheck, public IEnemyState {
    TOWER_BEHAVIOUR(BaseEnemy)
public:
    EnemyData data;  // authored as "data.myName", "data.currHp", ...; replaced by the room's entry
    ObjectRef info;  // the overlay child, hidden until the enemy information is switched on
    bool isOneMK = false;
    bool isForAttack = false;
    bool isNoArmor = false;
    bool isBomb = false;
    float bombHp = 0.1f;
    bool isBossFly = false;
    bool isMagic = false;
    // The demon king of floor 60: after his battle he speaks `dieSayList` (lines "1|..."), and
    // the end of those words ends the climb (GameManager::ClearTower).
    bool isFinalBoss = false;
    std::vector<std::string> dieSayList;
    std::shared_ptr<Material> oriMat, whiteMat;
    float beBombTimer = 0;
    float beBombStopTimer = 0.1f;

    void VisitFields(FieldVisitor& v) override;
    // Reduced effects: the light off and the plain material; then takes the sprite's material
    // and the flash material, and computes the first forecast.
    void Awake() override;
    // Counts the bomb cooldown down.
    void Update(float dt) override;
    // Only the bomb cooldown runs by itself, and nothing shows it: the next bomb (an input)
    // is what reads it.
    double WakeAfter() const override { return beBombTimer > 0 ? beBombTimer : kNever; }

    // IEnemyState.
    EnemyData& EnemyRecord() override { return Data(); }
    // Takes the room record's entry (its picture, when it does not load, from this kind) and
    // refreshes the forecast from it.
    void UseEnemyRecord(EnemyData* shared) override;
    bool IsBossFly() const override { return isBossFly; }
    // Recomputes the forecast with the hero's current stats and refreshes the overlay.
    void UpdateData() override;

    // The record in use: its own before the floor's restore, the room record's entry after.
    EnemyData& Data() { return shared_ ? *shared_ : data; }
    const EnemyData& Data() const { return shared_ ? *shared_ : data; }
    // The fight as the forecast sees it now.
    ForecastHero HeroSide() const;
    ForecastEnemy EnemySide() const;
    void CalculateDamagePlayer();
    void UpdateHpUI();
    void OpenData();
    void CloseData();
    // A hit-point change (negative = damage); at 0 or less the enemy dies. Dead enemies ignore it.
    void ChangeHp(int32_t amount);
    void DieSay();
    void Bomb();
    void OpenCheck();
    void CalculateBeBombTimer(float dt);
    // What the overlay's total is coloured by: 0 harmless, 1 affordable, 2 refused.
    int Danger() const;

private:
    Routine Flash();
    SpriteRenderer* AniSprite() const;
    Text* TextAt(const char* path) const;
    void SetText(const char* path, const std::string& s) const;
    EnemyData* shared_ = nullptr;
};
