/*
 * Checks message boxes, the clipboard and stop prompts by loading script lines, calling the
 * functions and reading back the trace events. Script answers play the user; where the script has
 * none, the default button is expected. One test installs its own backend to see the title a box
 * is given, which the trace does not hold. Text goes in as Windows-1252 and is expected from the
 * trace as UTF-8.
 */
#include "platform/window/message.h"

#include <gtest/gtest.h>

#include "platform/runtime/trace.h"
#include "platform/window/backend.h"
#include "platform/window/script.h"
#include "platform/window/window.h"
#include "platform/window/window_testing.h"

namespace dara::window {
namespace {

using MessageTest = testing::ScriptedTest;

TEST_F(MessageTest, WithoutAnAnswerTheDefaultButtonIsTakenAndRecorded) {
  script().load("accept ?Button2\n");  // not an answer: it stays for the window
  // Each "|" in the text is expected back from the trace as a line break.
  Button b = message("Define Seguridad en DARA4| para el Procedimiento :| ? Dara4:WinRptAAT", "DARA4 VERSION 1",
                     Icon::Information, Button::Yes | Button::Cancel, Button::Cancel);
  EXPECT_EQ(b, Button::Cancel);
  EXPECT_EQ(script().remaining(), 1u);

  auto boxes = trace::events("message");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]["text"], "Define Seguridad en DARA4\n para el Procedimiento :\n ? Dara4:WinRptAAT");
  EXPECT_EQ(boxes[0]["caption"], "DARA4 VERSION 1");
  EXPECT_EQ(boxes[0]["icon"], "information");
  EXPECT_EQ(boxes[0]["buttons"], (nlohmann::json{"Yes", "Cancel"}));
  EXPECT_EQ(boxes[0]["answer"], "Cancel");
  EXPECT_EQ(boxes[0]["by"], "default");
}

TEST_F(MessageTest, TheScriptAnswers) {
  // Two answers serve three boxes: the third finds the script used up and takes its default. The
  // lower-case "yes" covers matching in any letter case.
  script().load("answer yes\nanswer Ok\n");
  EXPECT_EQ(message("x", "", Icon::Question, Buttons::YesNo, Button::No), Button::Yes);
  // Without a default the first button shown is the default; texts are Windows-1252.
  EXPECT_EQ(message("Debe Indicar Campos de Pantalla ", "", Icon::Information), Button::Ok);
  // The literal is split because a hex escape takes in all hex digits that follow; unsplit, \xED
  // would swallow the "a".
  EXPECT_EQ(message("Compa\xF1\xED" "a", "", Icon::Hand, Buttons::RetryCancel), Button::Retry);
  auto boxes = trace::events("message");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0]["by"], "script");
  EXPECT_EQ(boxes[1]["text"], "Debe Indicar Campos de Pantalla ");
  EXPECT_EQ(boxes[1]["caption"], "");
  EXPECT_EQ(boxes[2]["text"], "Compañía");
  EXPECT_EQ(boxes[2]["default"], "Retry");
}

// The title bar shows the caption given, else the title of the window beneath; the trace keeps
// the caption as the program gave it.
TEST_F(MessageTest, ABoxWithoutACaptionIsTitledAfterTheWindowBeneath) {
  // Notes the title each box arrives with and leaves the answering to ScriptedBackend.
  struct Titles : ScriptedBackend {
    std::vector<std::string> seen;
    Answer answer(const MessageBox& box) override {
      seen.push_back(box.caption);
      return ScriptedBackend::answer(box);
    }
  } titles;
  set_backend(&titles);
  message("sin ventana");
  {
    Window launch({"Informes de Bodegas", "", {button("?Button2", "Reporte")}}, "Dara4:WinRptBDG");
    launch.open();
    message("Debe Indicar Campos de Pantalla ", "", Icon::Information);
    message("Define Seguridad", "DARA4 VERSION 4.0");
    {
      Window list({"Seleccione Bodega", "", {button("?Close", "Salir")}}, "TOSK1:SLCBDG");
      list.open();
      message("en la lista");
    }
    // The inner window ended with its block, so the outer window's title is expected again.
    message("de nuevo en la ventana");
  }
  // set_backend was given the address of a local object, so it has to be replaced before that
  // object ends.
  set_backend(nullptr);
  EXPECT_EQ(titles.seen, (std::vector<std::string>{"DARA4", "Informes de Bodegas", "DARA4 VERSION 4.0",
                                                   "Seleccione Bodega", "Informes de Bodegas"}));
  auto boxes = trace::events("message");
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[1]["caption"], "");
  EXPECT_EQ(boxes[2]["caption"], "DARA4 VERSION 4.0");
}

TEST_F(MessageTest, AnAnswerTheBoxDoesNotOfferIsAnError) {
  script().load("answer No\n");
  // Caught by hand because the test needs the exception's line and message, not just its type.
  try {
    message("x", "", Icon::Information, Buttons::YesCancel);
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 1);
    EXPECT_NE(std::string(e.what()).find("offers only Yes, Cancel"), std::string::npos) << e.what();
  }
}

TEST_F(MessageTest, TheClipboardKeepsTheLastTextAndTracesEachCopy) {
  copy_to_clipboard("01|Bodega Central");
  copy_to_clipboard("A\xF1" "ejo");
  EXPECT_EQ(clipboard(), "A\xF1" "ejo");
  auto copies = trace::events("clipboard");
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[1]["text"], "A\u00f1ejo");
}

TEST_F(MessageTest, StopPromptDefaultsToIgnoreAndEveryPromptIsKeptForTheHost) {
  // The list belongs to the process, so prompts left by earlier tests are drained before the exact
  // comparison below.
  take_stop_prompts();
  script().load("answer Abort\n");
  EXPECT_EQ(stop_prompt("Proceso detenido|Desea continuar?"), Button::Abort);
  EXPECT_EQ(stop_prompt("Otra vez"), Button::Ignore);
  script().load("answer Ok\n");
  EXPECT_THROW(stop_prompt("Sin Ok"), ScriptError);
  // "Sin Ok" is listed although its call threw, because stop_prompt stores the text before it
  // asks.
  EXPECT_EQ(take_stop_prompts(), (std::vector<std::string>{"Proceso detenido|Desea continuar?", "Otra vez", "Sin Ok"}));
  EXPECT_TRUE(take_stop_prompts().empty());
  auto boxes = trace::events("message");
  ASSERT_EQ(boxes.size(), 2u);  // the refused answer shows no box
  EXPECT_EQ(boxes[1]["icon"], "hand");
  EXPECT_EQ(boxes[1]["buttons"], (nlohmann::json{"Abort", "Ignore"}));
  EXPECT_EQ(boxes[1]["default"], "Ignore");
  EXPECT_EQ(boxes[1]["by"], "default");
}

}  // namespace
}  // namespace dara::window
