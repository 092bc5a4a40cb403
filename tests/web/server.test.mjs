// The page's server against hostile and ordinary requests: a malformed
// address, a method it does not serve, a file beside the page's folder, a
// name that is not this machine's, a symbolic link that leads out of the
// page's folder, a folder swapped for such a link while a file in it is
// answered; and the compressed copies and the check for a new version that
// the page's visits rely on.
import assert from "node:assert/strict";
import { promises, mkdirSync, mkdtempSync, renameSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { syncBuiltinESMExports } from "node:module";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from "node:zlib";
import { serve } from "../../tools/webserve.mjs";

const script = "console.log('the page');\n".repeat(20);
let folder;
let server;
let port;
before(async () => {
  // A build folder whose page lies in page/, beside a file of the build's own.
  folder = mkdtempSync(join(tmpdir(), "zem-serve-"));
  mkdirSync(join(folder, "page"));
  writeFileSync(join(folder, "CMakeCache.txt"), "the build's paths\n");
  writeFileSync(join(folder, "page", "index.html"), "<!doctype html>\n");
  writeFileSync(join(folder, "page", "index.js"), script);
  writeFileSync(join(folder, "page", "index.js.br"), brotliCompressSync(script));
  writeFileSync(join(folder, "page", "index.js.gz"), gzipSync(script));
  // Links out of the page's folder, to the root, to a file of the build's
  // and as a file's compressed copy; and a link that stays inside.
  symlinkSync("/", join(folder, "page", "rootlink"));
  symlinkSync("../CMakeCache.txt", join(folder, "page", "cache.txt"));
  writeFileSync(join(folder, "page", "notes.txt"), "the page's notes\n");
  symlinkSync("../CMakeCache.txt", join(folder, "page", "notes.txt.gz"));
  symlinkSync("index.js", join(folder, "page", "alias.js"));
  ({ server } = await serve(folder));
  port = server.address().port;
});
after(() => {
  server?.close();
  rmSync(folder, { recursive: true, force: true });
});

// Sends the request's bytes as they are and gives the status line's code.
function rawstatus(request) {
  return new Promise((done, fail) => {
    const socket = connect(port, "127.0.0.1", () => socket.write(request));
    let reply = "";
    socket.on("data", (bytes) => {
      reply += bytes;
      if (reply.includes("\r\n"))
        socket.destroy();
    });
    socket.on("close", () => done(Number(reply.split(" ")[1])));
    socket.on("error", fail);
  });
}

// The status, headers and body bytes as sent, nothing decompressed.
function get(path, headers = {}, method = "GET") {
  return new Promise((done, fail) => {
    request({ host: "127.0.0.1", port, path, method, headers }, (response) => {
      const parts = [];
      response.on("data", (bytes) => parts.push(bytes));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on("error", fail).end();
  });
}

test("malformed, foreign and unserved requests get their status and the server stays up", async () => {
  const cases = [
    ["GET /% HTTP/1.1", 400],
    ["GET /%ff HTTP/1.1", 400],
    ["GET /%E0%A4%A HTTP/1.1", 400],
    ["GET /%00 HTTP/1.1", 400],
    ["GET /%2e%2e/CMakeCache.txt HTTP/1.1", 404],
    ["GET /..%2fCMakeCache.txt HTTP/1.1", 400],
    ["GET /../CMakeCache.txt HTTP/1.1", 404],
    ["GET /CMakeCache.txt HTTP/1.1", 404],
    ["GET /index.js.br HTTP/1.1", 404],
    ["GET /rootlink/etc/hostname HTTP/1.1", 404],
    ["GET /rootlink/ HTTP/1.1", 404],
    ["GET /cache.txt HTTP/1.1", 404],
    ["GET /alias.js HTTP/1.1", 200],
    // Asked whether it is a hall, it says no with no content.
    ["GET /healthz HTTP/1.1", 204],
    ["DELETE /index.html HTTP/1.1", 405],
    ["PUT /index.html HTTP/1.1", 405],
    ["POST / HTTP/1.1", 405],
    ["TRACE / HTTP/1.1", 405],
    ["OPTIONS * HTTP/1.1", 405],
    ["GET / HTTP/1.1\r\nHost: zem.example", 421],
    ["GET / HTTP/1.1\r\nHost: 127.0.0.1.example:80", 421],
    ["GET / HTTP/1.0", 421],
    ["GET / HTTP/1.1\r\nHost: localhost", 200],
    ["GET / HTTP/1.1\r\nHost: [::1]:8000", 200],
    ["GARBAGE", 400],
  ];
  for (const [request, status] of cases) {
    const host = request.includes("Host:") || request === "GARBAGE" || request.endsWith("1.0") ? "" : "\r\nHost: 127.0.0.1";
    assert.equal(await rawstatus(`${request}${host}\r\n\r\n`), status, request);
  }
  assert.equal((await get("/")).status, 200, "the server still answers");
});

test("a method it does not serve is told which it does", async () => {
  const response = await get("/index.html", {}, "DELETE");
  assert.equal(response.status, 405);
  assert.equal(response.headers.allow, "GET, HEAD");
});

test("a file goes out in the best encoding the browser takes, with its type", async () => {
  const decoders = { br: brotliDecompressSync, gzip: gunzipSync, identity: (bytes) => bytes };
  for (const [accepted, encoding] of [["gzip, deflate, br", "br"], ["gzip;q=1.0, deflate", "gzip"], ["identity", undefined]]) {
    const response = await get("/index.js", { "Accept-Encoding": accepted });
    assert.equal(response.status, 200, accepted);
    assert.equal(response.headers["content-encoding"], encoding, accepted);
    assert.equal(response.headers["content-type"], "text/javascript; charset=utf-8");
    assert.equal(decoders[encoding ?? "identity"](response.body).toString(), script, accepted);
  }
});

test("a compressed copy that links out of the page's folder is passed over for the file itself", async () => {
  const response = await get("/notes.txt", { "Accept-Encoding": "gzip" });
  assert.equal(response.status, 200);
  assert.equal(response.headers["content-encoding"], undefined);
  assert.equal(response.body.toString(), "the page's notes\n");
});

test("a folder swapped for a link out of the page's folder while the server answers a file in it gives nothing from outside", async () => {
  mkdirSync(join(folder, "page", "sub"));
  writeFileSync(join(folder, "page", "sub", "notes.txt"), "the page's notes\n");
  mkdirSync(join(folder, "outside"));
  writeFileSync(join(folder, "outside", "notes.txt"), "the build's secret\n");
  // Another program swaps the folder for the link the moment the server has
  // asked for a real path, as the server sees its own calls.
  const realpath = promises.realpath;
  let swapped = false;
  const restore = () => {
    promises.realpath = realpath;
    syncBuiltinESMExports();
  };
  promises.realpath = async (...path) => {
    const found = await realpath(...path);
    restore();
    renameSync(join(folder, "page", "sub"), join(folder, "page", "sub.old"));
    symlinkSync("../outside", join(folder, "page", "sub"));
    swapped = true;
    return found;
  };
  syncBuiltinESMExports();
  try {
    const response = await get("/sub/notes.txt");
    assert.ok(swapped, "the folder was swapped");
    assert.deepEqual([response.status, response.body.toString()], [200, "the page's notes\n"]);
  } finally {
    restore();
  }
});

test("a second request for an unchanged file transfers nothing", async () => {
  const first = await get("/index.js", { "Accept-Encoding": "br" });
  const tag = first.headers.etag;
  assert.ok(tag);
  const again = await get("/index.js", { "Accept-Encoding": "br", "If-None-Match": tag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const head = await get("/index.js", {}, "HEAD");
  assert.equal(head.status, 200);
  assert.equal(Number(head.headers["content-length"]), script.length);
  assert.equal(head.body.length, 0);
});
