// Where a drill key's time goes in the page, beside a key typed into a plain text field:
// chromium's trace of the keys, as self time per event on the page's main thread (Paint,
// layout, script, ...), in milliseconds a key. Tracing slows the browser, so the totals
// are above bench-web's; the events are what to compare.
// Usage: node bench/web/key_trace.mjs (TASTO_SITE= the site, build-web/site by default).

import { launchBrowser, serveSite } from '../../tests/web/harness.mjs';
import { keysTyped, openDrill, openTextField } from './typed_pages.mjs';

const categories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'blink'];

// Self time by event name on the page's main thread, over the keys typed.
async function traced(opened) {
  await opened.page.tracing.start({ categories });
  for (let position = 1; position <= keysTyped; ++position) await opened.type(position);
  const trace = JSON.parse(Buffer.from(await opened.page.tracing.stop()).toString());
  await opened.context.close();
  const events = trace.traceEvents ?? trace;
  // The page's is the renderers' main thread that dispatched the key events.
  const mainThreads = new Set(events
    .filter((event) => event.ph === 'M' && event.name === 'thread_name'
      && event.args.name === 'CrRendererMain')
    .map((event) => `${event.pid}:${event.tid}`));
  const byThread = new Map();
  for (const event of events) {
    const thread = `${event.pid}:${event.tid}`;
    if (event.ph !== 'X' || event.dur === undefined || !mainThreads.has(thread)) continue;
    if (!byThread.has(thread)) byThread.set(thread, []);
    byThread.get(thread).push(event);
  }
  const dispatching = (thread) => thread.filter((event) => event.name === 'EventDispatch').length;
  const page = [...byThread.values()].sort((a, b) => dispatching(b) - dispatching(a))[0] ?? [];
  return selfTimes(page);
}

// Each event's time less that of the events within it, summed by name, and the time of
// the outermost events as '(all)'.
function selfTimes(events) {
  const times = new Map([['(all)', 0]]);
  const add = (name, microseconds) => times.set(name, (times.get(name) ?? 0) + microseconds);
  const open = [];
  for (const event of [...events].sort((a, b) => a.ts - b.ts || b.dur - a.dur)) {
    while (open.length && open.at(-1).end <= event.ts) open.pop();
    add(event.name, event.dur);
    if (open.length) add(open.at(-1).name, -event.dur);
    else add('(all)', event.dur);
    open.push({ name: event.name, end: event.ts + event.dur });
  }
  return times;
}

const server = await serveSite();
const browser = await launchBrowser();
try {
  const drill = await traced(await openDrill(browser, server.address));
  const field = await traced(await openTextField(browser));
  const perKey = (microseconds) => ((microseconds ?? 0) / keysTyped / 1000).toFixed(3).padStart(7);
  const names = [...drill.keys()].sort((a, b) => drill.get(b) - drill.get(a)).slice(0, 25);
  console.log(`Main thread, ms a key over ${keysTyped} keys (self time; tracing on)`);
  console.log(`  ${'drill'.padStart(7)}  ${'field'.padStart(7)}  event`);
  for (const name of names) console.log(`  ${perKey(drill.get(name))}  ${perKey(field.get(name))}  ${name}`);
} finally {
  await browser.close();
  server.stop();
}
