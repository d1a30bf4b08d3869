// SPDX-License-Identifier: MIT
// A key held since before the high-score question repeats into it: its repeats are no answer,
// and neither is the text they type; a press that begins at the question is. Elsewhere a
// repeat is a key like any other.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "backends/sdl/sdl_input.h"
#include "machine/machine.h"

namespace {

class HeldKey : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }

  // The N key as the desktop gives it: the press, then the text it types.
  void typeN(bool repeat) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_N;
    down.key.keysym.sym = SDLK_n;
    down.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&down);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "n");
    SDL_PushEvent(&text);
    input.pump(feed);
  }

  piramelo::machine::Machine machine;
  piramelo::backends::support::InputFeed feed{machine, nullptr};
  piramelo::backends::sdl::SdlInput input;
};

TEST_F(HeldKey, RepeatsAtTheQuestionAreNoAnswerButANewPressIs) {
  input.pointReached(piramelo::port::Point::Ask, feed);
  typeN(true);
  typeN(true);
  EXPECT_TRUE(machine.keyboard().empty());
  typeN(false);
  EXPECT_EQ(machine.keyboard().poll(), "n");
  EXPECT_TRUE(machine.keyboard().empty());
}

TEST_F(HeldKey, ElsewhereARepeatTypesItsKey) {
  input.pointReached(piramelo::port::Point::Line, feed);
  typeN(true);
  EXPECT_EQ(machine.keyboard().poll(), "n");
}

}  // namespace
