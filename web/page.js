// The page around the game: the canvas, the keyboard, the game controllers, the speaker's
// WebAudio, the trace and the controls. The game (piramelo.js) calls the functions of
// Module.page; a test reads window.piramelo.
//
// Address parameters:
//   script=URL   replay the script at URL (from this page's own server)
//   max-ms=MS    end the run once the virtual clock passes MS
//   unpaced=1    run the replay as fast as the processor allows, silent
// A script chosen with "Replay a script..." is kept for this tab and the page starts again with it.
'use strict';

(function() {
const SCREEN_WIDTH = 320;
const SCREEN_HEIGHT = 200;
// The old monitor showed the picture 4:3, so each pixel was 5 wide to 6 tall.
const PIXEL_ASPECT = 6 / 5;
// Below 3 x 4 no whole multiples come near that shape (2 x 2 would make the pixels square).
const SMALLEST_WHOLE_SCALE = 3;
const SCRIPT_PATH = '/replay.script';
const SESSION_SCRIPT = 'piramelo-script';
const SESSION_SCRIPT_NAME = 'piramelo-script-name';
const LONGEST_KEY_QUEUE = 64;
// Sounds start this much later on the audio clock than on the page's clock, so that one due at
// once still starts whole.
const AUDIO_LEAD_SECONDS = 0.03;
const VOLUME = 0.12;

const canvas = document.getElementById('screen');
const box = document.getElementById('screen-box');
const status = document.getElementById('status');
const log = document.getElementById('log');
const context = canvas.getContext('2d', {alpha: false});
const image = context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
const imageWords = new Uint32Array(image.data.buffer);
const params = new URLSearchParams(location.search);

const traceLines = [];
const keys = [];
const sound = {
  context: null,
  gain: null,
  offset: null,
  playing: new Set(),
  muted: false
};

// What a test (or a curious player) can read.
const piramelo = {
  frames: 0,
  tones: 0,
  exitCode: null,
  running: false,
  trace: () => traceLines.join(''),
};
window.piramelo = piramelo;

function showStatus(text) { status.textContent = text; }

function showError(text) {
  log.hidden = false;
  log.textContent += text + '\n';
}

// --- Screen ------------------------------------------------------------------------------

// Whole multiples of the pixel when the page has room for them (3 x 4, 4 x 5, 5 x 6: the
// nearest to 5:6 that fit), so every pixel is an even block; a small page gets the 4:3 shape
// at whatever size fits.
function fitScreen() {
  const ratio = window.devicePixelRatio || 1;
  const roomWidth = box.clientWidth * ratio;
  const roomHeight = box.clientHeight * ratio;
  let width = 0;
  let height = 0;
  for (let across = SMALLEST_WHOLE_SCALE;; ++across) {
    const down = Math.round(across * PIXEL_ASPECT);
    if (SCREEN_WIDTH * across > roomWidth || SCREEN_HEIGHT * down > roomHeight) break;
    width = SCREEN_WIDTH * across;
    height = SCREEN_HEIGHT * down;
  }
  if (width === 0) {
    width = Math.min(roomWidth, (roomHeight * 4) / 3);
    height = (width * 3) / 4;
  }
  canvas.style.width = width / ratio + 'px';
  canvas.style.height = height / ratio + 'px';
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

// --- Keyboard and controllers ------------------------------------------------------------

function toggleFullscreen() {
  if (document.fullscreenElement)
    document.exitFullscreen();
  else
    box.requestFullscreen().catch(() => {});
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

function takeKey() { return keys.length > 0 ? keys.shift() : null; }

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
    sound.context = new AudioContext();
    sound.gain = sound.context.createGain();
    sound.gain.gain.value = sound.muted ? 0 : VOLUME;
    sound.gain.connect(sound.context.destination);
  }
  if (sound.context.state === 'suspended') sound.context.resume();
}

// One offset ties the page's clock to the audio clock, so that tones queued one after the
// other follow each other without gaps; it is set again only when a tone would start late.
function anchorSound() {
  sound.offset = sound.context.currentTime - performance.now() / 1000 + AUDIO_LEAD_SECONDS;
}

function tone(startMillis, hz, durationMillis) {
  const audio = sound.context;
  if (!audio || audio.state !== 'running') return;
  if (sound.offset === null) anchorSound();
  let start = startMillis / 1000 + sound.offset;
  if (start < audio.currentTime) {
    anchorSound();
    start = startMillis / 1000 + sound.offset;
  }
  const oscillator = audio.createOscillator();
  oscillator.type = 'square';
  oscillator.frequency.value = hz;
  oscillator.connect(sound.gain);
  oscillator.onended = () => {
    oscillator.disconnect();
    sound.playing.delete(oscillator);
  };
  sound.playing.add(oscillator);
  ++piramelo.tones;
  oscillator.start(start);
  oscillator.stop(start + durationMillis / 1000);
}

function silence() {
  for (const oscillator of sound.playing) {
    oscillator.onended = null;
    oscillator.stop();
    oscillator.disconnect();
  }
  sound.playing.clear();
}

function toggleMute() {
  sound.muted = !sound.muted;
  if (sound.gain) sound.gain.gain.value = sound.muted ? 0 : VOLUME;
  document.getElementById('mute').textContent = sound.muted ? 'Sound: off' : 'Sound: on';
}

// --- Trace, end and controls -------------------------------------------------------------

function traceText(text) { traceLines.push(text); }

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
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('pointerdown', startSound);
  window.addEventListener('gamepadconnected', () => {
    padsSeen = true;
  });
  window.addEventListener('resize', fitScreen);
  fitScreen();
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

function runArguments(script) {
  const words = [];
  if (script) words.push('--script', SCRIPT_PATH);
  if (params.get('max-ms')) words.push('--max-ms', params.get('max-ms'));
  if (params.get('unpaced') === '1') words.push('--unpaced');
  return words;
}

async function start() {
  wireControls();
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
    arguments: runArguments(script),
    page: {showFrame, takeKey, readPad, tone, silence, toggleMute, traceText, ended},
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      showError(text);
    },
    preRun: [
      () => {
        if (script) window.Module.FS.writeFile(SCRIPT_PATH, script[1]);
      },
    ],
    onRuntimeInitialized: () => {
      piramelo.running = true;
      showStatus(
          script ? `Replaying ${script[0]}.` :
                   'Space goes on, Esc starts a game, 8 7 4 5 jump; F9 mutes.');
    },
  };
  const game = document.createElement('script');
  game.src = 'piramelo.js';
  game.onerror = () => showStatus('The game could not be loaded.');
  document.body.appendChild(game);
}

start();
})();
