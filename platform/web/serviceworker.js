// The page's service worker: it keeps the page's files under the build's
// version, so that after the first visit the page starts and plays without
// the network, and a new build's worker replaces the old files on the next
// visit. What the page starts and plays with is kept at once, and so are the
// manifest's icons, which the browser asks for by itself on every visit; the
// page's other files (index.html by that name, the faces' licence) when they
// are first asked for, so that a first visit loads little more than it
// shows. The build fills in the version and the files, each with the
// SHA-256 digest of its bytes: a file that came otherwise (a build still
// being copied) is neither kept nor served, and a version whose files are
// not all there as the build made them is not installed, so that the next
// visit after the copy tries again.
const version = "@VERSION@";
const start = @START@;
const later = @LATER@;
const store = `zem-${version}`;
const address = (name) => new URL(name, self.registration.scope).href;
const digests = new Map([...start, ...later].map(([name, digest]) => [address(name), digest]));
const laterfiles = new Set(later.map(([name]) => address(name)));

const hex = (digest) => Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");

// Whether the response holds the bytes the build made for the file at this address.
async function ownbytes(url, response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return hex(digest) === digests.get(url);
}

// A file the worker installs with, from the server as it is now, once it
// came whole and is the build's own; otherwise the install fails.
async function fetchstart(url) {
  const response = await fetch(url, { cache: "no-cache" });
  if (!response.ok || !(await ownbytes(url, response)))
    throw new Error(`${url} is not the file of zem's page ${version}`);
  return response;
}

// Every start file is fetched and checked before any is kept: an install
// that fails keeps nothing under its version.
self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const urls = start.map(([name]) => address(name));
    const responses = await Promise.all(urls.map(fetchstart));
    const cache = await caches.open(store);
    await Promise.all(responses.map((response, i) => cache.put(urls[i], response)));
    await self.skipWaiting();
  })());
});

// The files of other versions go once this one is in charge.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== store).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// A later file from the network, kept once it came whole as the build made
// it; one that is not the build's own fails as the network would.
async function fetchlater(cache, request, url) {
  const response = await fetch(request);
  if (!response.ok)
    return response;
  if (!(await ownbytes(url, response)))
    return Response.error();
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
    return laterfiles.has(url.href) ? fetchlater(cache, event.request, url.href) : fetch(event.request);
  }));
});
