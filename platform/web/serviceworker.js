// The page's service worker: it keeps the page's files under the build's
// version, so that after the first visit the page starts and plays without
// the network, and a new build's worker replaces the old files on the next
// visit. The build fills in the version and the files.
const version = "@VERSION@";
const files = @FILES@;
const store = `zem-${version}`;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

// The files of other versions go once this one is in charge.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== store).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own files come from the store, whatever the address's query
// says; anything else goes to the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET")
    return;
  event.respondWith(caches.open(store)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept ?? fetch(event.request)));
});
