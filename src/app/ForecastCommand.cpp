// `tower forecast`.
#include "app/ForecastCommand.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

#include "combat/DamageForecast.h"
#include "platform/JsonInput.h"

namespace {

using nlohmann::json;

// Reads a JSON request into a hero and an enemy, has CalculateForecast work out the fight and
// writes the result as one JSON line. A Reader wraps one object of the request; its methods return
// false once they have put a message in the shared `why`. Run chains them with ||, so the first
// fault stops the reading and is the one reported. A member that is absent counts as success and
// leaves the default in place.
struct Reader {
    // Both references point into Run's locals, so a Reader must not outlive the parsed request or
    // `why`.
    const json& obj;
    std::string where;
    std::string& why;

    // Absent members are accepted silently, so without this test a misspelt "atack" would forecast
    // with the default attack and no error.
    bool Known(std::initializer_list<const char*> names) {
        for (const auto& [key, value] : obj.items()) {
            bool known = false;
            for (const char* n : names) known = known || key == n;
            if (!known) return Fail("unknown member \"" + key + "\"");
        }
        return true;
    }
    // Returns false so that a caller can report and leave in one statement; the result reads like:
    // hero: "hp" must be a 32-bit integer.
    bool Fail(const std::string& s) {
        why = where + ": " + s;
        return false;
    }
    bool Int(const char* name, int32_t& out) {
        if (!obj.contains(name)) return true;
        const json& j = obj[name];
        // Tests the stored type, not the value: 5.0 is refused although it is whole.
        bool ok = j.is_number_integer();
        // Non-negative numbers are parsed as unsigned and need their own range test:
        // 18446744073709551615 read as int64_t would turn into -1 and pass for a valid value.
        if (ok && j.is_number_unsigned()) ok = j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
        if (ok && !j.is_number_unsigned()) {
            int64_t v = j.get<int64_t>();
            ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
        }
        if (!ok) return Fail(std::string("\"") + name + "\" must be a 32-bit integer");
        out = static_cast<int32_t>(j.get<int64_t>());
        return true;
    }
    bool Bool(const char* name, bool& out) {
        if (!obj.contains(name)) return true;
        if (!obj[name].is_boolean()) return Fail(std::string("\"") + name + "\" must be true or false");
        out = obj[name].get<bool>();
        return true;
    }
    bool Float(const char* name, float& out) {
        if (!obj.contains(name)) return true;
        const json& j = obj[name];
        // Anything but a number becomes NaN, so the one test below refuses wrong types too. It
        // also has to precede the cast: 1e39 is a finite double but lies outside float's range.
        double v = j.is_number() ? j.get<double>() : std::nan("");
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
            return Fail(std::string("\"") + name + "\" must be a finite number");
        out = static_cast<float>(v);
        return true;
    }
};

}  // namespace

// Nothing goes to `out` before every check has passed, so a result of 2 leaves it untouched.
int ForecastCommand::Run(const std::string& text, std::ostream& out, std::string& error) {
    std::string why;
    auto fail = [&](const std::string& s) {
        error = "forecast: " + s;
        return 2;
    };
    std::optional<json> req = ParseJson(text, why);
    if (!req) return fail("input is not valid JSON: " + why);
    if (!req->is_object()) return fail("expected one JSON object");
    Reader top{*req, "request", why};
    if (!top.Known({"hero", "enemy"})) return fail(why);
    // contains comes first because [] on a missing member would insert a null into the request.
    if (!req->contains("hero") || !(*req)["hero"].is_object()) return fail("\"hero\" must be an object");
    if (!req->contains("enemy") || !(*req)["enemy"].is_object()) return fail("\"enemy\" must be an object");

    ForecastHero h;
    Reader hr{(*req)["hero"], "hero", why};
    if (!hr.Known({"hp", "attack", "armor", "hasYZXZ", "hasMagicShield"}) || !hr.Int("hp", h.hp) ||
        !hr.Int("attack", h.attack) || !hr.Int("armor", h.armor) || !hr.Bool("hasYZXZ", h.hasYZXZ) ||
        !hr.Bool("hasMagicShield", h.hasMagicShield))
        return fail(why);
    ForecastEnemy e;
    Reader er{(*req)["enemy"], "enemy", why};
    // "maxHp" is allowed here but read further down, after its default is known.
    if (!er.Known({"currHp", "maxHp", "attack", "armor", "isNoArmor", "isForAttack", "isBomb", "bombHp"}) || !er.Int("currHp", e.currHp) ||
        !er.Int("attack", e.attack) || !er.Int("armor", e.armor) || !er.Bool("isNoArmor", e.isNoArmor) ||
        !er.Bool("isForAttack", e.isForAttack) || !er.Bool("isBomb", e.isBomb) || !er.Float("bombHp", e.bombHp))
        return fail(why);
    // Has to follow the reading of currHp: a request with currHp 80 and no maxHp gets 80 for both,
    // while an explicit maxHp of 100 replaces it.
    e.maxHp = e.currHp;  // a full enemy unless told otherwise; the forecast never reads it
    if (!er.Int("maxHp", e.maxHp)) return fail(why);

    Forecast f = CalculateForecast(h, e);
    // ordered_json keeps the members in the order written here; plain json would sort them by
    // name.
    nlohmann::ordered_json answer = {{"attackPlayerNum", f.attackPlayerNum},
                                     {"attackPlayerBombOriNum", f.attackPlayerBombOriNum},
                                     {"damageNum", f.damageNum},
                                     {"towDamageNum", f.towDamageNum},
                                     {"towDamage", f.towDamage},
                                     {"attackMyNum", f.attackMyNum},
                                     {"critical", CriticalText(f)}};
    out << answer.dump() << "\n";
    return 0;
}
