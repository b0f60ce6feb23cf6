// The keyboard keys the engine knows, by their place on a US layout. The app translates its
// window system's key codes into these; unknown keys are dropped there.
#pragma once

namespace engine {

// clang-format off
enum class KeyCode {
  NONE,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  ALPHA_0, ALPHA_1, ALPHA_2, ALPHA_3, ALPHA_4, ALPHA_5, ALPHA_6, ALPHA_7, ALPHA_8, ALPHA_9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  ESCAPE, RETURN, SPACE, BACKSPACE, TAB, DELETE, INSERT, HOME, END, PAGE_UP, PAGE_DOWN,
  UP_ARROW, DOWN_ARROW, LEFT_ARROW, RIGHT_ARROW,
  LEFT_SHIFT, RIGHT_SHIFT, LEFT_CONTROL, RIGHT_CONTROL, LEFT_ALT, RIGHT_ALT,
  MINUS, EQUALS, COMMA, PERIOD, SLASH, SEMICOLON, QUOTE, LEFT_BRACKET, RIGHT_BRACKET, BACKSLASH,
  BACKQUOTE,
  COUNT
};
// clang-format on

}  // namespace engine
