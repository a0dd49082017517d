// The battle service: decides whether a fight may start, then runs it blow by blow (or settles
// it at once with the battle-skip setting) and ends it with the enemy's after-battle line.
#pragma once
#include <cstdint>

#include "core/SingletonManager.h"
#include "platform/AssetRef.h"
#include "platform/Math.h"

class BaseEnemy;

class BattleManager : public SingletonManager<BattleManager> {
    TOWER_BEHAVIOUR(BattleManager)
public:
    TemplateRef hurtEff;  // the hit spark on whoever is struck; none: no spark

    // Seconds between blows, and before the end of a skipped battle.
    static constexpr float kBlowTime = 0.6f;
    static constexpr float kSkipTime = 0.15f;

    void VisitFields(FieldVisitor& v) override;
    // Registers and installs itself as the battle entry point of the proximity checks and
    // dialogues.
    void Awake() override;
    // Takes the entry point out again when it is the one installed.
    void OnDestroy() override;

    // Starts the battle when the forecast lets the hero survive it (and someone can hurt
    // someone); otherwise the "危险敌人" notice and nothing else. Ignored while a battle runs.
    void StartBattle(BaseEnemy* enemy);
    // The end: isBattle cleared first, so the enemy's line can open the dialogue panel.
    void OverBattle(BaseEnemy* enemy);
    // A pooled hit spark at `pos`, scaled; nothing without a template or with reduced effects.
    void CreateEff(Vec3 pos, float scale);
    // One blow: max(damage - armor, 0).
    static int32_t CalculateDamage(int32_t damage, int32_t armor);
    bool Running() const { return running_; }
    // Ends the running fight at once where it stands, without its after-battle line: the blows
    // already struck stay, no further one comes.
    void Abandon();

private:
    Routine Battle(WeakRef<BaseEnemy> enemy);
    bool running_ = false;
    uint32_t fight_ = 0;  // counts the fights started, so an abandoned one knows it is over
};
