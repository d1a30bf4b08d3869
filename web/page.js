// SPDX-License-Identifier: MIT
// The page around the game: the canvas, the keyboard, the game controllers, the speaker's
// WebAudio, the trace and the controls. The game (piramelo.js) calls the functions of
// Module.page; a test reads window.piramelo.
//
// Address parameters:
//   script=URL   replay the script at URL (from this page's own server)
//   max-ms=MS    end the run once the virtual clock passes MS
//   unpaced=1    run the replay as fast as the processor allows, silent
//   frame-log=1  keep the frame log (a hash of each new picture), for window.piramelo.frameLog()
// A script chosen with "Replay a script..." is kept for this tab and the page starts again with it.
'use strict';

(function() {
const SCREEN_WIDTH = 320;
const SCREEN_HEIGHT = 200;
const SCRIPT_PATH = '/replay.script';
const SESSION_SCRIPT = 'piramelo-script';
const SESSION_SCRIPT_NAME = 'piramelo-script-name';
const LONGEST_KEY_QUEUE = 64;
// The game's keyboard holds 15 keys; it is handed at most this many each time it looks, so that
// a line typed in one go on a phone's keyboard (a word completed, say) loses nothing.
const KEYS_AT_ONCE = 8;
// The game renders the speaker itself, as the desktop does, at this rate; the page only plays
// the samples, each block right after the one before on the audio clock.
const SAMPLE_RATE = 48000;
// How much audio is kept scheduled beyond the audio clock, and where a new run of blocks starts
// when the audio has run dry (at the start, or after the game was held up).
const AUDIO_AHEAD_SECONDS = 0.05;
const AUDIO_RESTART_SECONDS = 0.01;
const VOLUME = 0.5;

const canvas = document.getElementById('screen');
const box = document.getElementById('screen-box');
const status = document.getElementById('status');
const log = document.getElementById('log');
const context = canvas.getContext('2d', {alpha: false});
const image = context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
const imageWords = new Uint32Array(image.data.buffer);
const params = new URLSearchParams(location.search);

const traceLines = [];
const frameLogLines = [];
const keys = [];
const sound = {
  context: null,
  gain: null,
  nextTime: 0,  // where the next block starts on the audio clock
  playing: new Set(),
  muted: false
};

// What a test (or a curious player) can read.
const piramelo = {
  frames: 0,
  soundBlocks: 0,
  exitCode: null,
  running: false,
  trace: () => traceLines.join(''),
  frameLog: () => frameLogLines.join(''),
  screen: null,  // the named point the game has reached last
};
window.piramelo = piramelo;

function showStatus(text, hint = false) {
  status.textContent = text;
  status.classList.toggle('hint', hint);
}

function showError(text) {
  log.hidden = false;
  log.textContent += text + '\n';
}

// --- Screen ------------------------------------------------------------------------------

// The room for the screen in device pixels. The game places the canvas in it by the window's
// own rule (whole multiples of the old monitor's pixels when three or more fit) and looks again
// each time it gives way, so a resized page is followed within a frame.
function screenRoom() {
  const ratio = window.devicePixelRatio || 1;
  return [Math.floor(box.clientWidth * ratio), Math.floor(box.clientHeight * ratio)];
}

function placeScreen(width, height) {
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = width / ratio + 'px';
  canvas.style.height = height / ratio + 'px';
}

// Until the game places it, the canvas has the old monitor's 4:3 shape in its room.
function placeScreenAtFirst() {
  const [width, height] = screenRoom();
  const across = Math.min(width, Math.floor((height * 4) / 3));
  placeScreen(across, Math.floor((across * 3) / 4));
}

function showFrame(pixels, colors) {
  const shown = new Uint32Array(4);
  for (let i = 0; i < 4; ++i) {
    const r = colors[3 * i];
    const g = colors[3 * i + 1];
    const b = colors[3 * i + 2];
    shown[i] = (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
  }
  for (let i = 0; i < pixels.length; ++i)
    imageWords[i] = shown[pixels[i] & 3];
  context.putImageData(image, 0, 0);
  // The bars around the picture take the background colour, as the old monitor's border did.
  box.style.background = `rgb(${colors[0]}, ${colors[1]}, ${colors[2]})`;
  ++piramelo.frames;
}

// The window's pause, drawn over the frame on the canvas: the picture dimmed, then the box and
// the word's dots, rectangles of four numbers each in the canvas's own pixels.
function showPause(rects, dimAlpha) {
  context.fillStyle = `rgba(0, 0, 0, ${dimAlpha / 255})`;
  context.fillRect(0, 0, canvas.width, canvas.height);
  for (let i = 0; i < rects.length; i += 4) {
    context.fillStyle = i === 0 ? '#000' : '#fff';
    context.fillRect(rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
  }
}

// --- Keyboard and controllers ------------------------------------------------------------

// The focus lost (-1) or back (1) since the game last looked, 0 for neither.
let focusChange = 0;
window.addEventListener('blur', () => { focusChange = -1; });
window.addEventListener('focus', () => { focusChange = 1; });
function takeFocusChange() {
  const change = focusChange;
  focusChange = 0;
  return change;
}

// The whole page goes to full screen, so that the touch controls come along.
function toggleFullscreen() {
  if (document.fullscreenElement)
    document.exitFullscreen();
  else
    document.documentElement.requestFullscreen().catch(() => {});
}

function onKeyDown(event) {
  startSound();
  // The browser keeps its own shortcuts, full screen and developer tools.
  if (event.ctrlKey || event.metaKey || event.code === 'F11' || event.code === 'F12') return;
  event.preventDefault();
  if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
    if (!event.repeat) toggleFullscreen();
    return;
  }
  if (keys.length >= LONGEST_KEY_QUEUE) return;
  const text = [...event.key].length === 1 ? event.key : '';
  keys.push({code: event.code, text: text, alt: event.altKey, repeat: event.repeat});
}

// A key of the touch controls or of the phone's keyboard: never dropped, it is the player's.
function pressKey(key) {
  startSound();
  keys.push({code: key.code, text: key.text, alt: false, repeat: false});
}

let takenAtOnce = 0;

function takeKey() {
  if (keys.length === 0 || takenAtOnce === KEYS_AT_ONCE) {
    takenAtOnce = 0;
    return null;
  }
  ++takenAtOnce;
  return keys.shift();
}

// The controllers are looked at only once one has made itself known: asking the browser for
// them keeps its gamepad service polling the devices.
let padsSeen = false;

function readPad(n) {
  if (!padsSeen || !navigator.getGamepads) return null;
  const pads = Array.from(navigator.getGamepads()).filter((pad) => pad && pad.connected);
  const pad = pads[n];
  if (!pad || pad.axes.length < 2) return null;
  const axis = (value) => Math.max(-32768, Math.min(32767, Math.round(value * 32767)));
  return {
    x: axis(pad.axes[0]),
    y: axis(pad.axes[1]),
    button: pad.buttons.length > 0 && pad.buttons[0].pressed,
    // The other buttons of a controller in the standard layout, one bit each, as the
    // desktop's controller buttons: they are keys of the old keyboard.
    keys: pad.mapping === 'standard'
        ? pad.buttons.reduce((bits, b, i) => (i < 17 && b.pressed ? bits | (1 << i) : bits), 0)
        : 0,
  };
}

// --- Sound -------------------------------------------------------------------------------

// Browsers let a page sound only after the player has touched it.
function startSound() {
  if (params.get('unpaced') === '1') return;
  const AudioContext = window.AudioContext || window.webkitAudioContext;
  if (!AudioContext) return;
  if (!sound.context) {
    try {
      sound.context = new AudioContext({sampleRate: SAMPLE_RATE});
    } catch (error) {
      sound.context = new AudioContext();  // the blocks are resampled then
    }
    sound.gain = sound.context.createGain();
    sound.gain.gain.value = sound.muted ? 0 : VOLUME;
    sound.gain.connect(sound.context.destination);
  }
  if (sound.context.state === 'suspended') sound.context.resume();
}

// How many samples the game may render now: enough to keep AUDIO_AHEAD_SECONDS scheduled. -1
// while the page has no running audio, so that the game drops its sounds.
function audioRoom() {
  const audio = sound.context;
  if (!audio || audio.state !== 'running') return -1;
  const now = audio.currentTime;
  if (sound.nextTime < now) sound.nextTime = now + AUDIO_RESTART_SECONDS;
  return Math.max(0, Math.round((now + AUDIO_AHEAD_SECONDS - sound.nextTime) * SAMPLE_RATE));
}

// A block of samples (a view of the game's memory, copied at once) to play next.
function samples(data) {
  const audio = sound.context;
  if (!audio) return;
  const buffer = audio.createBuffer(1, data.length, SAMPLE_RATE);
  buffer.copyToChannel(data, 0);
  const source = audio.createBufferSource();
  source.buffer = buffer;
  source.connect(sound.gain);
  source.onended = () => {
    source.disconnect();
    sound.playing.delete(source);
  };
  sound.playing.add(source);
  ++piramelo.soundBlocks;
  source.start(sound.nextTime);
  sound.nextTime += data.length / SAMPLE_RATE;
}

// A silent block: nothing is played, the next block starts after it.
function skipSamples(count) {
  sound.nextTime += count / SAMPLE_RATE;
}

function silence() {
  for (const source of sound.playing) {
    source.onended = null;
    source.stop();
    source.disconnect();
  }
  sound.playing.clear();
}

function toggleMute() {
  sound.muted = !sound.muted;
  if (sound.gain) sound.gain.gain.value = sound.muted ? 0 : VOLUME;
  document.getElementById('mute').textContent = sound.muted ? 'Sound: off' : 'Sound: on';
}

// --- Trace, end and controls -------------------------------------------------------------

function traceText(text) {
  traceLines.push(text);
  window.pirameloStandalone.traced(text);
}

function frameLogText(text) { frameLogLines.push(text); }

function reached(point) {
  piramelo.screen = point;
  window.pirameloTouch.reached(point);
}

function exportTrace() {
  const blob = new Blob([piramelo.trace()], {type: 'application/jsonl'});
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = 'piramelo-trace.jsonl';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function ended(code) {
  piramelo.running = false;
  piramelo.exitCode = code;
  silence();
  showStatus(
      code === 0 ? 'Piramelo has ended. Reload the page to play again.' :
                   `Piramelo stopped (exit code ${code}). Reload the page to play again.`);
}

function chooseScript(event) {
  const file = event.target.files[0];
  if (!file) return;
  file.text().then((text) => {
    sessionStorage.setItem(SESSION_SCRIPT, text);
    sessionStorage.setItem(SESSION_SCRIPT_NAME, file.name);
    const address = new URL(location.href);
    address.searchParams.delete('script');
    address.searchParams.set('replay', '1');
    location.href = address.toString();
  });
}

function wireControls() {
  document.getElementById('script-file').addEventListener('change', chooseScript);
  for (const button of document.querySelectorAll('button.control')) {
    // A button keeps no focus, so that the space bar goes to the game.
    button.addEventListener('mouseup', () => button.blur());
  }
  document.getElementById('export-trace').addEventListener('click', exportTrace);
  document.getElementById('mute').addEventListener('click', toggleMute);
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('pointerdown', startSound);
  // A touch lets the page sound only as the finger lifts.
  window.addEventListener('pointerup', startSound);
  window.pirameloTouch.start({press: pressKey, box: box});
  window.addEventListener('gamepadconnected', () => {
    padsSeen = true;
  });
  placeScreenAtFirst();
}

// --- Start -------------------------------------------------------------------------------

// The script of this run: [name, text], or null for a game played by hand.
async function scriptOfRun() {
  const url = params.get('script');
  if (url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`cannot read script ${url}: ${response.statusText}`);
    return [url, await response.text()];
  }
  if (params.get('replay') === '1' && sessionStorage.getItem(SESSION_SCRIPT) !== null) {
    return [sessionStorage.getItem(SESSION_SCRIPT_NAME), sessionStorage.getItem(SESSION_SCRIPT)];
  }
  return null;
}

function runArguments(script, watched) {
  const words = window.pirameloReplays.words(watched);
  if (script) words.push('--script', SCRIPT_PATH);
  if (params.get('max-ms')) words.push('--max-ms', params.get('max-ms'));
  if (params.get('unpaced') === '1') words.push('--unpaced');
  if (params.get('speed')) words.push('--speed', params.get('speed'));
  if (params.get('frame-log') === '1') words.push('--frame-log');
  return words;
}

async function start() {
  if (!(await window.pirameloStandalone.startLatest())) return;
  wireControls();
  window.pirameloReplays.wire();
  const watched = window.pirameloReplays.watchOfRun();
  let script = null;
  try {
    script = await scriptOfRun();
  } catch (error) {
    showError(String(error.message || error));
    showStatus('The script could not be read.');
    return;
  }
  window.Module = {
    canvas: canvas,
    arguments: runArguments(script, watched),
    page: {
      showFrame, screenRoom, placeScreen, takeKey, readPad, audioRoom, samples, skipSamples,
      toggleMute, traceText, frameLogText, reached, ended, showPause, takeFocusChange,
      watching: window.pirameloReplays.watching
    },
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      showError(text);
    },
    preRun: [
      () => {
        if (script) window.Module.FS.writeFile(SCRIPT_PATH, script[1]);
        window.pirameloReplays.writeFiles(watched);
      },
    ],
    onRuntimeInitialized: () => {
      piramelo.running = true;
      window.pirameloStandalone.keepForOffline();
      if (watched)
        showStatus(`Watching ${watched[0]}.`);
      else if (script)
        showStatus(`Replaying ${script[0]}.`);
      else
        showStatus('Space goes on, Esc starts a game, 8 7 4 5 jump; F9 mutes.', true);
    },
  };
  const game = document.createElement('script');
  game.src = 'piramelo.js';
  game.onerror = () => showStatus('The game could not be loaded.');
  document.body.appendChild(game);
}

start();
})();
