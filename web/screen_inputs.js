// SPDX-License-Identifier: MIT
// What each screen of the game reads, known by the named point at which the game starts to wait
// there (the game tells the page each one as it reaches it). The touch controls offer these
// inputs and no others, so a finger never presses a key that the screen drops.
//
// An input is a key as the old keyboard gives it ('space', 'esc', 'c'...), 'jumps' (the four
// move keys) or 'line' (a line typed and ended by Enter). Both the name prompt and the keyboard
// set-up read lines; the name prompt is the one that follows the high-score question.
'use strict';

window.pirameloScreenInputs = (function() {
  const READS = {
    title: ['space'],
    menu: ['esc', 'c', 'i', 'j', 'k', 'q'],
    pause: ['space'],
    turn: ['jumps'],
    ask: ['y', 'n'],
    line: ['line'],
    page: ['space'],
    colors: ['b', 'p', 'esc'],
    // Without a joystick, Space or Esc leaves the calibration.
    calibrate: ['space'],
    exit: [],
  };

  let last = null;

  // The screen that `point` names: {point, reads, name}, `name` true for the name prompt.
  function reached(point) {
    const screen = {point: point, reads: READS[point] || [], name: point === 'line' && last === 'ask'};
    last = point;
    return screen;
  }

  return {reached, reads: (point) => READS[point] || []};
})();
