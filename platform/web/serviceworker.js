// The page's service worker: it keeps the page's files under the build's
// version, so that after the first visit the page starts and plays without
// the network, and a new build's worker replaces the old files on the next
// visit. What the page starts and plays with is kept at once, and so are the
// manifest's icons, which the browser asks for by itself on every visit; the
// page's other files (index.html by that name, the faces' licence) when they
// are first asked for, so that a first visit loads little more than it
// shows. The build fills in the version and the files.
const version = "@VERSION@";
const start = @START@;
const later = new Set(@LATER@.map((name) => new URL(name, self.registration.scope).href));
const store = `zem-${version}`;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(start)).then(() => self.skipWaiting()));
});

// The files of other versions go once this one is in charge.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== store).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// A later file from the network, kept once it came whole.
async function fetchlater(cache, request) {
  const response = await fetch(request);
  if (response.ok)
    await cache.put(request, response.clone());
  return response;
}

// The page's own files come from the store, whatever the address's query
// says; anything else goes to the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET")
    return;
  event.respondWith(caches.open(store).then(async (cache) => {
    const kept = await cache.match(event.request, { ignoreSearch: true });
    if (kept)
      return kept;
    const url = new URL(event.request.url);
    url.search = "";
    return later.has(url.href) ? fetchlater(cache, event.request) : fetch(event.request);
  }));
});
