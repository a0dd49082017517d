#!/usr/bin/env python3
"""Writes the structure of content/Templates/<Class>.json for every monster kind of the roster below.

Usage: python3 tools/make_monsters.py [--check]    (--check writes nothing and lists the
                                                     templates whose structure differs)

The structure of every kind (children "Ani", "Pos", "Check", "Info" and the enemy behaviour's
other fields) is taken from Templates/GreenSlime.json, so a change to that pattern reaches every
kind by running this again. The stats ("data.currHp", "data.maxHp", "data.attack", "data.armor",
"data.dropCoin") live in the templates only and are never written here: an existing template
keeps its own, a new kind starts with the pattern's and is balanced in its template.
"""
import copy
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Templates")
PATTERN = "GreenSlime"
STATS = ("data.currHp", "data.maxHp", "data.attack", "data.armor", "data.dropCoin")

# class, name, flags, description
ROSTER = [
    ("GreenSlime", "绿史莱姆", {}, "塔里最常见的软泥怪，行动迟缓，攻击微弱"),
    ("RedSlime", "红史莱姆", {}, "比绿史莱姆结实一些的软泥怪，浑身通红"),
    ("SmallBat", "小蝙蝠", {}, "身子单薄的小蝙蝠，牙齿却很尖，攻击比看上去疼得多"),
    ("BlackSlime", "黑史莱姆", {}, "吸饱了塔底黑泥的史莱姆，血厚力大，别被它的模样骗了"),
    ("Skeleton", "骷髅人", {}, "挥舞骨棒的骷髅人，骨头比看起来硬"),
    ("Frog", "爆爆蛙", {"isBomb": True, "bombHp": 0.1},
     "头顶引线的青蛙，打出一击后立刻自爆，炸掉勇者剩余生命的一成"),
    ("Wizard", "初级巫师", {}, "刚学会几个咒语的巫师，法杖上的宝珠忽明忽暗"),
    ("CoinImp", "招财小鬼", {"isMagic": True},
     "抱着金币不放的小鬼，带着勇者勋章打倒它会多掉一枚金币"),
    ("StoneMan", "石头人", {}, "全身岩石的怪物，防御极高，攻击不够的勇者根本伤不了它"),
    ("Orc", "兽人", {}, "手持战斧的兽人，力大无穷，是前十层的精锐"),
    ("Ghost", "幽灵", {}, "在塔里游荡的幽灵，生命和攻击都远胜同层的怪物"),
    ("DemonKing1", "一层魔王", {"isOneMK": True},
     "盘踞塔顶的魔王，不知为何出现在第一层"),
    ("BatKing", "巨翼蝠王", {"isBossFly": True},
     "第十层的主人，双翼横跨深渊两侧，只能从正面与它交手"),
    ("SkeletonSoldier", "骷髅士兵", {"isNoArmor": True},
     "手持长剑的骷髅士兵，它的攻击无视勇者的防御"),
    ("SkeletonCaptain", "骷髅队长", {"isNoArmor": True},
     "统领骷髅士兵的队长，攻击同样无视防御，而且更重"),
    ("VampireBat", "吸血蝙蝠", {}, "嗜血的大蝙蝠，攻击凶猛，不要在血少时招惹它"),
    ("Zombie", "僵尸", {}, "行动迟缓却极其耐打的僵尸"),
    ("BigFrog", "毒爆蛙", {"isBomb": True, "bombHp": 0.2},
     "浑身毒疣的爆爆蛙，自爆时炸掉勇者剩余生命的两成"),
    ("Mage", "红袍法师", {"isForAttack": True},
     "身披红袍的法师，总是抢先出手，勇者勋章也无法先发制人"),
    ("HighMage", "高级法师", {"isForAttack": True},
     "精通咒术的高级法师，总是抢先出手，攻击极高"),
    ("Knight", "骑士", {}, "身披重甲的骑士，攻守兼备，攻击不足时很难破开他的防御"),
    ("ShadowKnight", "暗影骑士", {},
     "第二十层的守护者，暗影铸成的铠甲几乎刀枪不入"),
    # Floors 21-40.
    ("GoldSlime", "金史莱姆", {"isMagic": True},
     "通体金光的史莱姆，带着勇者勋章打倒它会多掉一枚金币"),
    ("GoldKnight", "金甲骑士", {},
     "身披金甲的骑士，防御极高，攻击不足时几乎破不开他的铠甲"),
    ("DarkMage", "暗黑法师", {"isForAttack": True},
     "操纵暗黑魔法的法师，总是抢先出手，勇者勋章也无法先发制人"),
    ("FlameFrog", "烈焰蛙", {"isBomb": True, "bombHp": 0.3},
     "浑身冒火的爆爆蛙，自爆时烧掉勇者剩余生命的三成"),
    ("CurseWitch", "诅咒魔女", {},
     "第三十层的主人，公主身上的诅咒正出自她手"),
    ("Vampire", "吸血鬼", {"isMagic": True},
     "畏惧阳光的古老贵族，带着勇者勋章打倒它会多掉一枚金币"),
    ("BoneDragon", "骨龙", {"isNoArmor": True},
     "只剩骨架的巨龙，眼中的冥火穿透一切铠甲，它的攻击无视勇者的防御"),
    ("Golem", "石像魔", {},
     "注入魔力的巨大石像，攻击低于它的防御时根本无法伤到它"),
    ("Gargoyle", "石像鬼", {"isForAttack": True},
     "蹲在高处的有翼石像，总是俯冲抢先出手"),
    ("SwordSaint", "剑圣", {"isForAttack": True},
     "第四十层的守护者，只效忠于手中之剑，出剑快得看不见，总是抢先出手"),
    # Floors 41-50.
    ("SoulReaper", "噬魂者", {"isNoArmor": True},
     "挥舞巨镰收割魂魄的噬魂者，它的镰刀无视勇者的防御"),
    ("RedKnight", "赤焰骑士", {}, "手持烈焰长剑的赤甲骑士，防御坚固，攻击不足时只能苦战"),
    ("LavaSlime", "熔岩史莱姆", {"isBomb": True, "bombHp": 0.25},
     "熔岩凝成的史莱姆，打出一击后立刻炸开，炸掉勇者剩余生命的四分之一"),
    ("Mimic", "宝箱怪", {"isMagic": True},
     "伪装成宝箱的怪物，带着勇者勋章打倒它会多掉一枚金币"),
    ("MirrorDemon", "幻镜魔", {},
     "第五十层的主人，能用镜子照出任何人的幻影，魔王最得力的幻术师"),
    # Floors 51-60.
    ("DemonGeneral", "魔将", {}, "统领魔军的将军，攻守俱强，是塔顶魔王的亲卫"),
    ("ArchMage", "大魔导师", {"isForAttack": True},
     "魔王座下的大魔导师，总是抢先出手，咒术威力惊人"),
    ("Lich", "巫妖", {"isNoArmor": True},
     "以禁术换来不死之身的巫妖，它的死灵之火无视勇者的防御"),
    ("DemonEye", "爆裂魔眼", {"isBomb": True, "bombHp": 0.4},
     "漂浮在塔顶的巨大魔眼，打出一击后立刻爆裂，炸掉勇者剩余生命的四成"),
    ("DemonKing60", "魔王", {"isBossFly": True, "isFinalBoss": True, "dieSayList": [
        "1|不可能……吾竟然会败在你这个小勇者手里……",
        "0|魔王，公主到底在哪里？",
        "1|桀桀……你以为二十七层那个哭哭啼啼的公主，是真的吗……",
        "1|去塔顶看看吧……吾给你的惊喜……就在那里……",
    ]}, "盘踞塔顶的魔王，在第六十层等着勇者，张开的双翼笼罩了整座大厅"),
]

# Kinds that talk before their fight: the dialogue's end starts the battle.
SAY = {
    "DemonKing1": [
        "1|桀桀桀……又来了一个不知天高地厚的小勇者",
        "1|想救公主？先过了吾这一关！",
        "0|少废话，看剑！",
    ],
    "BatKing": [
        "1|吱——竟敢闯进本王的巢穴！",
        "0|你就是第十层的主人？",
        "1|本王的双翼遮天蔽日，你就在这深渊边上化作枯骨吧！",
    ],
    "ShadowKnight": [
        "1|能走到第二十层，你确实有几分本事",
        "0|让开，我还要往上走",
        "1|想过去？那就用你的剑斩开这片暗影吧！",
    ],
    "CurseWitch": [
        "1|呵呵，替公主挡下了诅咒，居然还能爬到第三十层",
        "0|公主身上的诅咒，是你下的？",
        "1|是魔王大人的吩咐。那位公主，可不是你以为的那样……",
        "1|他在第六十层给你准备的惊喜，你是看不到了！",
    ],
    "SwordSaint": [
        "1|我在第四十层等了上百年，你是第一个站到我面前的人",
        "0|你也是魔王的手下？",
        "1|我只效忠于剑。魔王许诺过，能胜过我的人，才配见到他在第六十层的惊喜",
        "1|拔剑吧，勇者！让我看看你配不配走到那里！",
    ],
    "MirrorDemon": [
        "1|欢迎来到第五十层。能带着满身的伤走到这里，魔王大人一定很满意",
        "0|满意？他在二十七层害得公主……",
        "1|害得公主？呵呵，你在二十七层见到的，真的是公主吗？",
        "1|吾照了一辈子镜子，也照不出魔王大人那样逼真的幻影。想知道真相，就先打碎吾这面镜子吧！",
    ],
    "DemonKing60": [
        "1|桀桀桀……你果然来了，小勇者。吾说过，吾在六十层等你",
        "0|魔王！公主在哪里？",
        "1|公主？你不是在二十七层见过她了吗？吾那份小小的礼物，你还喜欢吗？",
        "0|少废话！今天就在这里做个了断！",
        "1|来吧！让吾看看，被吾一路引到塔顶的你，还剩下几分力气！",
    ],
}

# Kinds wider than one cell: picture size in cells and the cells they stand on.
WIDE = {"BatKing": ([3, 1], [[-1, 0, 0], [0, 0, 0], [1, 0, 0]]),
        "DemonKing60": ([3, 1], [[-1, 0, 0], [0, 0, 0], [1, 0, 0]])}


def enemy_component(node):
    for c in node.get("components", []):
        if c.get("type") == "BaseEnemy":
            return c
    raise SystemExit("%s.json: the root has no BaseEnemy" % PATTERN)


def child(node, name):
    for c in node.get("children", []):
        if c.get("name") == name:
            return c
    raise SystemExit("%s.json: no child \"%s\"" % (PATTERN, name))


def build(pattern, kind, existing):
    cls, name, flags, des = kind
    t = copy.deepcopy(pattern)
    t["name"] = cls
    old = enemy_component(pattern)
    enemy = {k: v for k, v in old.items()
             if not k.startswith("data.") and not k.startswith("sayData.") and k != "isSay"
             and k not in ("isOneMK", "isForAttack", "isNoArmor", "isBomb", "bombHp", "isBossFly", "isMagic",
                          "isFinalBoss", "dieSayList")}
    enemy.update({"data.myName": name, "data.Icon": "Art/" + cls})
    for key in STATS:
        enemy[key] = (existing or {}).get(key, old[key])
    enemy["data.des"] = des
    enemy.update(flags)
    if cls in SAY:
        enemy["isSay"] = True
        enemy["sayData.myName"] = name
        enemy["sayData.sayList"] = SAY[cls]
        enemy["sayData.enemy"] = "."
    t["components"] = [enemy if c.get("type") == "BaseEnemy" else c for c in t["components"]]
    sprite = next(c for c in child(t, "Ani")["components"] if c.get("type") == "SpriteRenderer")
    sprite["picture"] = "Art/" + cls
    if cls in WIDE:
        size, cells = WIDE[cls]
        sprite["size"] = size
        child(t, "Pos")["children"] = [{"name": str(i), "pos": p} for i, p in enumerate(cells)]
    return t


def main(argv, root=ROOT):
    check = "--check" in argv
    differ = 0
    with open(os.path.join(root, PATTERN + ".json"), encoding="utf-8") as f:
        pattern = json.load(f)
    for kind in ROSTER:
        path = os.path.join(root, kind[0] + ".json")
        existing = None
        old_text = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old_text = f.read()
            existing = enemy_component(json.loads(old_text))
        text = json.dumps(build(pattern, kind, existing), ensure_ascii=False, indent=1) + "\n"
        if check:
            if text != old_text:
                print(f"Templates/{kind[0]}.json: its structure differs from the pattern (run python3 tools/make_monsters.py)")
                differ += 1
            continue
        if text != old_text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote", path)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
