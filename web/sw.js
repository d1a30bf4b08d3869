// SPDX-License-Identifier: MIT
// The page's service worker: it keeps the files of one build of the page, so that the page
// starts without the network after the first visit. The build writes VERSION and FILES (a hash
// of the files, and their names), so a new build is a new service worker, which the browser
// finds at the next start; it fetches its files in the background and waits until the page
// starts again (standalone.js asks it to take over then). Only then are the old files dropped.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'piramelo-' + VERSION;
const CACHE_PREFIX = 'piramelo-';

self.addEventListener('install', (event) => {
  // Asked to revalidate, the browser's own cache answers for the files the page has just
  // loaded, so that a first visit fetches nothing twice.
  event.waitUntil(caches.open(CACHE).then(
      (cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
          .map((name) => caches.delete(name)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

// The page (whatever words its address carries) and its files come from the kept build; what
// the build does not hold (a script to replay) from the network.
async function answer(request) {
  const cache = await caches.open(CACHE);
  const path = new URL(request.url).pathname;
  const page = request.mode === 'navigate' && (path.endsWith('/') || path.endsWith('/index.html'));
  const kept = await cache.match(page ? 'index.html' : request, {ignoreVary: true});
  return kept || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
