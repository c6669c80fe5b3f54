#include "report/page.h"

#include <gtest/gtest.h>

namespace dara::report {
namespace {

Page every_operation() {
  Page page;
  page.number = 7;
  page.width = 11000;
  page.height = 8500;
  page.landscape = true;
  Font italic;
  italic.italic = true;
  italic.color = Color{1, 2, 3};
  page.add_text({10, 20, 300, 180}, Align::right, italic, "Compa\xF1ia");
  page.add_text({10, 220, 300, 180}, Align::center, Font{}, "Pagina    7");
  page.add(LineOp{{0, 500}, {8000, 500}, 20, Color{9, 9, 9}});
  page.add(BoxOp{{0, 600, 100, 100}, 10, {}, Color{255, 255, 0}});
  page.add(BoxOp{{0, 800, 100, 100}, 10, {}, std::nullopt});
  page.add(ImageOp{{5000, 0, 800, 700}, "C:\\logos\\a\xF1o.bmp"});
  return page;
}

TEST(PageTest, ModelSurvivesJsonWithItsWindows1252Texts) {
  const Page page = every_operation();
  EXPECT_EQ(page.fonts.size(), 2u);
  const nlohmann::json j = page_to_json(page);
  EXPECT_NE(j.dump().find("Compa\xC3\xB1ia"), std::string::npos) << "texts are UTF-8 in the model file";
  EXPECT_EQ(page_from_json(nlohmann::json::parse(j.dump())), page);
}

TEST(PageTest, FontsAreSharedAmongTheTextsThatUseThem) {
  Page page;
  page.add_text({}, Align::left, Font{}, "a");
  page.add_text({}, Align::left, Font{}, "b");
  Font bold;
  bold.weight = Font::bold;
  page.add_text({}, Align::left, bold, "c");
  ASSERT_EQ(page.fonts.size(), 2u);
  EXPECT_EQ(std::get<TextOp>(page.ops[1]).font, 0);
  EXPECT_EQ(std::get<TextOp>(page.ops[2]).font, 1);
}

TEST(PageTest, ModelThatIsNoPageIsRefused) {
  nlohmann::json good = page_to_json(every_operation());
  auto spoiled = [&](auto change) {
    nlohmann::json j = good;
    change(j);
    return j;
  };
  const nlohmann::json cases[] = {
      nlohmann::json::array(),
      spoiled([](nlohmann::json& j) { j.erase("width"); }),
      spoiled([](nlohmann::json& j) { j["ops"][0]["op"] = "circle"; }),
      spoiled([](nlohmann::json& j) { j["ops"][0]["font"] = 9; }),
      spoiled([](nlohmann::json& j) { j["ops"][0]["align"] = "justify"; }),
      spoiled([](nlohmann::json& j) { j["ops"][2]["to"] = "far"; }),
  };
  for (const auto& j : cases) EXPECT_THROW(page_from_json(j), std::invalid_argument) << j.dump();
}

}  // namespace
}  // namespace dara::report
