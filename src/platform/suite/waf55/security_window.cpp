// The security-definition screen (WAF045): the rule of each securable control of the procedure
// in WAF:PROCESO for a user group. Saving marks the procedure's control security as defined
// (WAF_SPR) and keeps the rules (WAF_SCC), which the procedure's window reads when it next opens.
#include <map>
#include <set>

#include "platform/classes/window_manager.h"
#include "platform/data/database.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/message.h"

namespace dara::waf55 {

using namespace window;

namespace {

// The rules the screen offers, as the window frame reads them: the kind (NOEJEC) and its option (VER).
struct Rule {
  const char* name;
  const char* noejec;
  const char* ver;
};
constexpr Rule kRules[] = {
    {"Sin Regla", "", ""},
    {"Ocultar", "1", ""},
    {"Deshabilitar", "1", "D"},
    {"Deshabilitar al Modificar", "2", "D"},
};
constexpr int kNoRule = 0;

// The offered rule a stored one amounts to; a rule the frame would ignore shows as none.
int rule_of(std::string_view noejec, std::string_view ver) {
  std::string kind = rt::clip(noejec), option = rt::upper(rt::clip(ver));
  if (kind == "1") return option.substr(0, 1) == "D" ? 2 : 1;
  if (kind == "2" && !option.empty()) return 3;
  return kNoRule;
}

sql::Param text(std::string_view s) { return {Value(rt::clip(s)), sql::Type::Text}; }

class SecurityWindow : public classes::WindowManager {
 public:
  SecurityWindow(const std::vector<std::string>& controls, const std::vector<std::pair<std::string, std::string>>& fields)
      : controls_(controls),
        fields_(fields),
        application_(rt::clip(WAF_APLICACION.text())),
        procedure_(rt::clip(WAF_PROCESO.text())),
        group_(rt::clip(WAF_GRUPO.text())) {
    if (!controls_.empty()) control_ = controls_.front();
  }

  Level init() override {
    if (Level level = WindowManager::init(); level != NivelBenigno) return level;
    load(group_);
    rule_ = kRules[current_rule()].name;
    std::string rule_names;
    for (const Rule& r : kRules) rule_names += (rule_names.empty() ? "" : "|") + std::string(r.name);
    Window& w = open_window({"Seguridad de Controles",
                             "WAF045",
                             {
                                 prompt("Procedimiento :"),
                                 label("?WAF:PROCESO", bind(procedure_)),
                                 prompt("Grupo :"),
                                 entry("?WAF:GRUPO", "@s4", bind(group_)).with_tip("Grupo de usuarios"),
                                 prompt("Controles :"),
                                 list_box("?WAF:CONTROL", bind(control_)).with_headings("Control"),
                                 prompt("Regla :"),
                                 drop_list("?WAF:REGLA", rule_names, bind(rule_)),
                                 prompt("Campos :"),
                                 list_box("?WAF:CAMPO").with_headings("Campo (Archivo)"),
                                 button("?Guardar", "Guardar"),
                                 button("?Cancel", "Cancelar"),
                             }},
                            "WAF55:WAF045");
    w.set_items(kControl, controls_);
    std::vector<std::string> field_items;
    for (const auto& [field, file] : fields_) field_items.push_back(rt::clip(field) + " (" + rt::clip(file) + ")");
    w.set_items(kField, field_items);
    w.display();
    set_cancel_control(w.number("?Cancel"));
    return NivelBenigno;
  }

  Level take_accepted() override {
    if (Level level = WindowManager::take_accepted(); level != NivelBenigno) return level;
    switch (window().accepted()) {
      case kGroup:
        group_ = rt::clip(group_);
        load(group_);
        show_rule();
        break;
      case kControl:
        show_rule();
        break;
      case kRule:
        if (!control_.empty()) {
          int chosen = window().selected_item(kRule) - 1;
          if (chosen >= 0) {
            rules_[key(group_)][key(control_)] = chosen;
            changed_.try_emplace({key(group_), key(control_)}, group_, control_);
          }
        }
        break;
      case kSave:
        return save();
      default:
        break;
    }
    return NivelBenigno;
  }

 private:
  static constexpr int kGroup = 4, kControl = 6, kRule = 8, kField = 10, kSave = 11;

  static std::string key(std::string_view s) { return rt::upper(rt::clip(s)); }

  int current_rule() const {
    auto g = rules_.find(key(group_));
    if (g == rules_.end()) return kNoRule;
    auto c = g->second.find(key(control_));
    return c == g->second.end() ? kNoRule : c->second;
  }

  void show_rule() {
    rule_ = kRules[current_rule()].name;
    window().display(kRule);
  }

  // The stored rules of a group, once per group: what the user changed since stays.
  void load(const std::string& group) {
    if (!loaded_.insert(key(group)).second) return;
    std::vector<sql::Param> params{text(application_), text(procedure_), text(group)};
    auto cursor = data::connection().query(
        "SELECT CONTROL, NOEJEC, VER FROM WAF_SCC WHERE APLICACION = ? AND PROCESO = ? AND GRUPO = ?", params);
    auto& rules = rules_[key(group)];
    std::vector<Value> row;
    while (cursor->next(row)) {
      std::string control = key(row[0].to_text());
      if (!rules.count(control)) rules[control] = rule_of(row[1].to_text(), row[2].to_text());
    }
  }

  Level save() {
    update();
    // Defining control security changes what others may do: it takes the right to modify.
    if (WAF_A_MOD.integer() == 0) {
      message("No tiene derecho a modificar la seguridad de controles", "Seguridad de Controles", Icon::Hand);
      return NivelAviso;
    }
    if (rt::clip(group_).empty()) {
      message("Debe Indicar el Grupo", "Seguridad de Controles", Icon::Exclamation);
      window().select(kGroup);
      return NivelAviso;
    }
    sql::Connection& db = data::connection();
    trace::Event saved = trace::Event::array();
    try {
      db.begin();
      std::vector<sql::Param> spr{text(application_), text(procedure_)};
      db.execute("DELETE FROM WAF_SPR WHERE APLICACION = ? AND PROCESO = ?", spr);
      spr.push_back(text("1"));
      db.execute("INSERT INTO WAF_SPR (APLICACION, PROCESO, DEFINIDA) VALUES (?, ?, ?)", spr);
      for (const auto& entry : changed_) {
        const auto& [group, control] = entry.second;
        const Rule& rule = kRules[rules_[key(group)][key(control)]];
        std::vector<sql::Param> scc{text(application_), text(procedure_), text(control), text(group)};
        db.execute("DELETE FROM WAF_SCC WHERE APLICACION = ? AND PROCESO = ? AND CONTROL = ? AND GRUPO = ?", scc);
        if (*rule.noejec) {
          scc.push_back(text(rule.noejec));
          scc.push_back(text(rule.ver));
          db.execute(
              "INSERT INTO WAF_SCC (APLICACION, PROCESO, CONTROL, GRUPO, NOEJEC, VER) VALUES (?, ?, ?, ?, ?, ?)", scc);
        }
        saved.push_back({{"group", trace::text(group)},
                         {"control", trace::text(control)},
                         {"rule", trace::text(rt::fit_fixed(rule.noejec, 1) + rt::fit_fixed(rule.ver, 1))}});
      }
      db.commit();
    } catch (const sql::Error& e) {
      db.rollback();
      message(std::string("No se pudo guardar la seguridad|") + e.what(), "Seguridad de Controles", Icon::Hand);
      return NivelAviso;
    }
    trace::emit("security.save", {{"procedure", trace::text(procedure_)}, {"rules", saved}});
    window().post(Event::Completed);
    return NivelBenigno;
  }

  std::vector<std::string> controls_;
  std::vector<std::pair<std::string, std::string>> fields_;
  std::string application_, procedure_;
  std::string group_, control_, rule_;  // the screen's variables
  std::map<std::string, std::map<std::string, int>> rules_;  // group -> control -> offered rule
  std::set<std::string> loaded_;
  // (group, control) the user set a rule for, as first written.
  std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> changed_;
};

}  // namespace

void WAF045(const std::vector<std::string>& controls, const std::vector<std::pair<std::string, std::string>>& fields) {
  nlohmann::json names = nlohmann::json::array();
  for (const auto& c : controls) names.push_back(trace::text(c));
  trace::emit("call", {{"name", "WAF045"}, {"controls", names}, {"fields", static_cast<int>(fields.size())},
                       {"procedure", trace::text(rt::clip(WAF_PROCESO.text()))}});
  SecurityWindow screen(controls, fields);
  screen.run();
}

}  // namespace dara::waf55
