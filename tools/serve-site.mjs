// Serves the browser edition's site to this machine only, and prints its address.
// Usage: node tools/serve-site.mjs DIRECTORY [PORT]; port 0 takes any free one.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

const root = resolve(process.argv[2] ?? 'build-web/site');
const port = Number(process.argv[3] ?? process.env.PORT ?? 8080);

async function fileFor(urlPath) {
  let path = normalize(join(root, decodeURIComponent(urlPath)));
  if (path !== root && !path.startsWith(root + sep)) return null;
  try {
    if ((await stat(path)).isDirectory()) path = join(path, 'index.html');
    return { path, body: await readFile(path) };
  } catch {
    return null;
  }
}

// With TASTO_LOG_REQUESTS set, each request is told on standard output, for the tests.
const logRequests = Boolean(process.env.TASTO_LOG_REQUESTS);

const server = createServer(async (request, response) => {
  if (logRequests) console.log(`TASTO: ${request.method} ${request.url}`);
  const file =
    request.method === 'GET' || request.method === 'HEAD'
      ? await fileFor(new URL(request.url, 'http://localhost').pathname).catch(() => null)
      : null;
  if (!file) {
    response.writeHead(404, { 'content-type': 'text/plain' }).end('not found\n');
    return;
  }
  response.writeHead(200, {
    'content-type': types[extname(file.path)] ?? 'application/octet-stream',
    'cache-control': 'no-cache',
  });
  response.end(request.method === 'HEAD' ? undefined : file.body);
});

server.on('error', (error) => {
  console.error(error.code === 'EADDRINUSE'
    ? `TASTO: port ${port} is taken; choose another, e.g. make web-run WEB_PORT=${port + 1}`
    : `TASTO: cannot serve the site: ${error.message}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`TASTO: http://127.0.0.1:${server.address().port}/`);
});
