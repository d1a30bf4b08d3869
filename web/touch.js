// SPDX-License-Identifier: MIT
// Touch play: four large diagonal buttons beside the picture for ZUMO's jumps, a button for
// each key that the screen reads (pirameloScreenInputs says which), and a hidden text field that
// brings up the phone's own keyboard at the prompts that read a line.
//
// The jump buttons sit where the thumbs rest: the up jumps above the down jumps, the left ones
// under the left thumb and the right ones under the right, beside the picture when the phone
// is held sideways and below it when upright, so both ways a jump is the same thumb in the same
// place and no finger covers the board. Each gives its move (0 up-right, 1 up-left, 2 down-left,
// 3 down-right) and the game takes it as the move key in force, as a controller's D-pad does, so
// the jumps follow the keyboard set-up.
//
// The controls show on a touch screen (the first touch shows them on a device whose main pointer
// is a mouse), or with touch=1 in the address; touch=0 keeps them away.
'use strict';

window.pirameloTouch = (function() {
  const LONGEST_LINE = 255;
  const EDITING_KEYS = ['Backspace', 'Delete', 'Enter', 'ArrowLeft', 'ArrowRight', 'Home', 'End',
                        'Unidentified', 'Process'];
  // What the game can take in a line: printable ASCII and the Portuguese letters.
  const UNTYPABLE = /[^\x20-\x7e\u00e1\u00e0\u00e2\u00e3\u00e9\u00ea\u00ed\u00f3\u00f4\u00f5\u00fa\u00fc\u00e7\u00c1\u00c0\u00c2\u00c3\u00c9\u00ca\u00cd\u00d3\u00d4\u00d5\u00da\u00dc\u00c7]/g;

  const JUMPS = [
    {id: 'jump-ul', label: '\u2196', code: 'TouchJump1', text: '', name: 'Jump up and left'},
    {id: 'jump-ur', label: '\u2197', code: 'TouchJump0', text: '', name: 'Jump up and right'},
    {id: 'jump-ll', label: '\u2199', code: 'TouchJump2', text: '', name: 'Jump down and left'},
    {id: 'jump-lr', label: '\u2198', code: 'TouchJump3', text: '', name: 'Jump down and right'},
  ];
  const KEYS = [
    {id: 'key-space', input: 'space', label: 'SPACE', code: 'Space', text: ' ', wide: true},
    {id: 'key-esc', input: 'esc', label: 'ESC', code: 'Escape', text: ''},
    {id: 'key-c', input: 'c', label: 'C', code: 'KeyC', text: 'c'},
    {id: 'key-i', input: 'i', label: 'I', code: 'KeyI', text: 'i'},
    {id: 'key-j', input: 'j', label: 'J', code: 'KeyJ', text: 'j'},
    {id: 'key-k', input: 'k', label: 'K', code: 'KeyK', text: 'k'},
    {id: 'key-q', input: 'q', label: 'Q', code: 'KeyQ', text: 'q'},
    {id: 'key-y', input: 'y', label: 'Y', code: 'KeyY', text: 'y', opensKeyboard: true},
    {id: 'key-n', input: 'n', label: 'N', code: 'KeyN', text: 'n'},
    {id: 'key-b', input: 'b', label: 'B', code: 'KeyB', text: 'b'},
    {id: 'key-p', input: 'p', label: 'P', code: 'KeyP', text: 'p'},
    {id: 'key-keyboard', input: 'line', label: '\u2328', name: 'Keyboard', opensKeyboard: true},
    {id: 'key-enter', input: 'line', label: 'ENTER', endsLine: true, wide: true},
  ];

  let press = null;  // hands a key to the game: press({code, text})
  let screen = {point: null, reads: [], name: false};
  let field = null;
  let sent = '';  // what the game has been given of the line being typed
  const keyButtons = [];
  const jumpButtons = [];

  function touchMode() { return document.documentElement.classList.contains('touch'); }

  function setTouchMode(on) { document.documentElement.classList.toggle('touch', on); }

  // --- Buttons -----------------------------------------------------------------------------

  function makeButton(def, className) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = className;
    button.textContent = def.label;
    button.tabIndex = -1;
    if (def.id) button.id = def.id;
    if (def.name) button.setAttribute('aria-label', def.name);
    if (def.input) button.dataset.input = def.input;
    if (def.wide) button.classList.add('wide');
    // A key goes at the touch, not at the lift, so a jump is as quick as a key press; the default
    // would move the focus and make the browser wait for a double tap.
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (button.disabled || button.hidden) return;
      if (def.endsLine) endLine();
      else if (def.code) press({code: def.code, text: def.text});
    });
    // The phone shows its keyboard only for a field focused in answer to the player's own tap.
    if (def.opensKeyboard) button.addEventListener('click', openKeyboard);
    button.addEventListener('contextmenu', (event) => event.preventDefault());
    return button;
  }

  function buildControls() {
    for (const def of JUMPS) {
      const button = makeButton(def, 'touch-only jump');
      jumpButtons.push(button);
      document.body.appendChild(button);
    }
    const keys = document.createElement('div');
    keys.id = 'touch-keys';
    keys.className = 'touch-only';
    for (const def of KEYS) {
      const button = makeButton(def, 'key');
      keyButtons.push(button);
      keys.appendChild(button);
    }
    document.body.appendChild(keys);
  }

  function showScreenInputs() {
    const jumps = screen.reads.includes('jumps');
    for (const button of jumpButtons)
      button.disabled = !jumps;
    for (const button of keyButtons)
      button.hidden = !screen.reads.includes(button.dataset.input);
  }

  // --- The line typed through the phone's keyboard -----------------------------------------

  function buildLineField(box) {
    const form = document.createElement('form');
    form.id = 'line-form';
    field = document.createElement('input');
    field.id = 'line-field';
    field.type = 'text';
    field.autocomplete = 'off';
    field.spellcheck = false;
    field.maxLength = LONGEST_LINE;
    field.enterKeyHint = 'done';
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('aria-label', 'What you type at the prompt');
    form.appendChild(field);
    box.appendChild(form);
    field.addEventListener('input', (event) => followField(event.isComposing));
    field.addEventListener('compositionend', () => followField(false));
    // The keys that edit the field are the line's: the page's own keyboard handler must not take
    // them too. Others (F9, Alt+Enter) go on to it.
    field.addEventListener('keydown', (event) => {
      if (event.key.length === 1 || EDITING_KEYS.includes(event.key) || event.isComposing ||
          event.keyCode === 229)
        event.stopPropagation();
      if (event.key === 'Enter' || event.keyCode === 13) {
        event.preventDefault();
        endLine();
      }
    });
    // Some phone keyboards send the form off without an Enter key event.
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      endLine();
    });
  }

  function forgetLine() {
    sent = '';
    field.value = '';
  }

  // The game is given the change from what it has to what the field holds: Backspaces for what
  // went, then the new characters. Whatever the phone's keyboard does (a letter, a word
  // completed, a correction), the game's line ends up as the field's.
  function followField(composing) {
    const wanted = field.value.normalize('NFC').replace(UNTYPABLE, '').slice(0, LONGEST_LINE);
    let same = 0;
    while (same < sent.length && same < wanted.length && sent[same] === wanted[same])
      ++same;
    for (let i = same; i < sent.length; ++i)
      press({code: 'Backspace', text: ''});
    for (const character of wanted.slice(same))
      press({code: '', text: character});
    sent = wanted;
    // Rewriting the field during a composition would break the word being composed.
    if (!composing && field.value !== wanted) field.value = wanted;
  }

  function endLine() {
    if (!screen.reads.includes('line')) return;
    press({code: 'Enter', text: ''});
    forgetLine();
    // The name is one line: the keyboard goes once it is given. The keyboard set-up asks four.
    if (screen.name) field.blur();
  }

  function openKeyboard() {
    if (!touchMode()) return;
    if (!screen.reads.includes('line')) forgetLine();
    field.blur();
    field.focus({preventScroll: true});
  }

  function followLine() {
    if (!touchMode()) return;
    const focused = document.activeElement === field;
    if (screen.reads.includes('line')) {
      if (!focused) {
        forgetLine();
        field.focus({preventScroll: true});
      }
    } else if (focused) {
      field.blur();
      forgetLine();
    }
  }

  // --- Start and screens -------------------------------------------------------------------

  // `page`: {press({code, text}), box: the element that holds the picture}.
  function start(page) {
    press = page.press;
    buildControls();
    buildLineField(page.box);
    const wanted = new URLSearchParams(location.search).get('touch');
    setTouchMode(wanted === null ? matchMedia('(pointer: coarse)').matches : wanted === '1');
    window.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'touch' && wanted !== '0') setTouchMode(true);
    }, true);
    // A tap on the picture goes on where the space bar does.
    page.box.addEventListener('pointerdown', (event) => {
      if (!touchMode() || !screen.reads.includes('space')) return;
      event.preventDefault();
      press({code: 'Space', text: ' '});
    });
    showScreenInputs();
  }

  function reached(point) {
    screen = window.pirameloScreenInputs.reached(point);
    showScreenInputs();
    followLine();
  }

  return {start, reached, screen: () => screen.point};
})();
