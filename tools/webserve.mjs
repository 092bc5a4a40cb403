// Serves the built page from its folder on 127.0.0.1 and prints its address;
// given the build's folder, it serves the page's folder within it. Only the
// page's own files are answered (a file whose real path, its symbolic links
// followed, lies outside the page's folder is none of them, whatever is
// renamed meanwhile: the file opened is the one checked), only to GET and
// HEAD, and only under the loopback names, so that another site's script in the same
// browser cannot read them through a name of its own; a file the build
// compressed ahead of time goes out compressed to a browser that takes it.
//
//   node tools/webserve.mjs FOLDER [PORT]     (PORT 0 takes a free one)
import { constants, existsSync, realpathSync } from "node:fs";
import { createServer } from "node:http";
import { open, realpath } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".txt": "text/plain; charset=utf-8",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// The names this server answers to, as a browser on this machine sends them.
const loopback = new Set(["127.0.0.1", "localhost", "[::1]"]);

// The compressed copies the build keeps beside a file, best first: their
// suffix and their Content-Encoding.
const encodings = [{ suffix: ".br", name: "br" }, { suffix: ".gz", name: "gzip" }];

function hostname(host) {
  return host?.replace(/:\d*$/, "").toLowerCase();
}

// The request's file below the folder, or null when the address names none.
function requested(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://127.0.0.1").pathname);
  } catch {
    return null;
  }
  if (path.includes("\0"))
    return null;
  const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
  return file.startsWith(root + sep) ? file : null;
}

// The regular file at the path, opened, and its facts, when the file
// opened lies inside the folder's real path, else null: a symbolic link
// leads nowhere outside the page. The file is looked at and read through
// that one handle, so that a folder swapped for a link meanwhile changes
// nothing of what is sent. The handle is the caller's to close.
async function openinside(realroot, path) {
  // Opened without waiting, as a pipe would wait for a writer.
  const handle = await open(path, constants.O_RDONLY | constants.O_NONBLOCK).catch(() => null);
  if (handle === null)
    return null;
  const real = await realpath(`/proc/self/fd/${handle.fd}`).catch(() => null);
  const found = real?.startsWith(realroot + sep) ? await handle.stat().catch(() => null) : null;
  if (found?.isFile())
    return { handle, found };
  await handle.close();
  return null;
}

// The copy to send for what the browser accepts, opened: the file itself or
// one of its compressed copies.
async function chosen(realroot, file, accepted) {
  const taken = new Set((accepted ?? "").split(",").map((word) => word.split(";")[0].trim().toLowerCase()));
  for (const encoding of encodings) {
    if (!taken.has(encoding.name))
      continue;
    const inside = await openinside(realroot, file + encoding.suffix);
    if (inside)
      return { ...inside, encoding: encoding.name };
  }
  const inside = await openinside(realroot, file);
  return inside ? { ...inside, encoding: null } : null;
}

function refuse(response, status, headers = {}) {
  response.writeHead(status, { "Content-Length": 0, ...headers }).end();
}

async function answer(root, realroot, request, response) {
  if (!loopback.has(hostname(request.headers.host)))
    return refuse(response, 421);
  if (request.method !== "GET" && request.method !== "HEAD")
    return refuse(response, 405, { Allow: "GET, HEAD" });
  // The page asks whether a hall serves it: this server is none, and says so
  // with no content rather than with an error the browser would report.
  if (request.url === "/healthz") {
    response.writeHead(204).end();
    return;
  }
  const file = requested(root, request.url);
  if (file === null)
    return refuse(response, 400);
  // The compressed copies are served in place of their file, never by their own names.
  if (encodings.some((encoding) => file.endsWith(encoding.suffix)))
    return refuse(response, 404);
  const copy = await chosen(realroot, file, request.headers["accept-encoding"]);
  if (copy === null)
    return refuse(response, 404);
  try {
    await send(request, response, file, copy);
  } finally {
    await copy.handle.close();
  }
}

// Sends the copy chosen for the file, or 304 when the browser has it.
async function send(request, response, file, copy) {
  // The browser asks again each time and gets 304 while the file is the same.
  const tag = `"${copy.found.size.toString(36)}-${Math.trunc(copy.found.mtimeMs).toString(36)}${copy.encoding ? "-" + copy.encoding : ""}"`;
  const headers = {
    "Content-Type": types[extname(file)] ?? "application/octet-stream",
    "Cache-Control": "no-cache",
    ETag: tag,
    Vary: "Accept-Encoding",
  };
  if (copy.encoding)
    headers["Content-Encoding"] = copy.encoding;
  if (request.headers["if-none-match"] === tag) {
    response.writeHead(304, headers).end();
    return;
  }
  const body = request.method === "HEAD" ? null : await copy.handle.readFile();
  response.writeHead(200, { ...headers, "Content-Length": copy.found.size });
  response.end(body);
}

// The page's folder: the one given, or the page/ that the build made in it.
function pageroot(folder) {
  const page = resolve(folder, "page");
  return existsSync(join(page, "index.html")) ? page : resolve(folder);
}

// Starts the server; resolves with its address once it listens.
export function serve(folder, port = 0) {
  const root = pageroot(folder);
  const realroot = realpathSync(root);
  const server = createServer((request, response) => {
    answer(root, realroot, request, response).catch(() => {
      if (!response.headersSent)
        refuse(response, 500);
      else
        response.destroy();
    });
  });
  return new Promise((done) => server.listen(port, "127.0.0.1", () => done({ server, address: `http://127.0.0.1:${server.address().port}/` })));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port = "8000"] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node tools/webserve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const { address } = await serve(folder, Number(port));
  console.log(`zem is served at ${address}`);
}
