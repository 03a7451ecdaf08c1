// Tovrin's service worker: keeps the files of one build, so that the page starts with the
// network off and can be installed. Every build is kept under its own name (scripts/web writes
// the build's version below), and a new one replaces the cache of the last whole.
'use strict';

const kVersion = '@BUILD@';
const kCache = `tovrin-${kVersion}`;
// What every screen needs, whatever scale it draws at; the pictures of a scale are kept as the
// page fetches them.
const kShell = ['index.html', 'index.js', 'tovrin.wasm', 'manifest.webmanifest', /* @SHELL@ */];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(kCache).then((c) => c.addAll(kShell)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tovrin-') && n !== kCache)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

const ours = (url) => new URL(url, self.registration.scope).origin === self.location.origin;

// This build's files from the cache; anything else of the page's own from the network, kept for
// the next time. The page itself, with whatever it was asked with, is index.html.
self.addEventListener('fetch', (e) => {
  const r = e.request;
  if (r.method !== 'GET' || !ours(r.url)) return;
  const asked = r.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : r;
  e.respondWith(caches.open(kCache).then(async (c) => {
    const kept = await c.match(asked);
    if (kept) return kept;
    const fetched = await fetch(r);
    if (fetched.ok && r.mode !== 'navigate') c.put(r, fetched.clone());
    return fetched;
  }));
});

// The page hands over what it fetched before this worker ran (its first visit): kept as well.
self.addEventListener('message', (e) => {
  const files = e.data && Array.isArray(e.data.keep) ? e.data.keep.filter((u) => typeof u === 'string' && ours(u)) : [];
  e.waitUntil(caches.open(kCache).then((c) => Promise.all(files.map(async (url) => {
    if (!(await c.match(url))) await c.add(url).catch(() => {});
  }))));
});
