// Drives a real server with a real browser, under node's own test runner:
//
//   import {assertClean, loginToConsole, shopTest} from './harness.mjs';
//
//   shopTest('the console opens', {sample: true}, async (shop) => {
//     const page = await shop.newPage();
//     const main = await loginToConsole(page);
//     await main.getByText('初次使用指导流程').waitFor();
//     await assertClean(page);
//   });
//
// KESTRUNE_BINARY names the server (default build/kestrune), KESTRUNE_CHROMIUM the browser (default
// the chromium on PATH) and KESTRUNE_SCREENSHOTS a folder for the pictures that tests take.

import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {once} from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import test from 'node:test';
import {setTimeout as sleep} from 'node:timers/promises';
import {fileURLToPath} from 'node:url';

import {chromium} from 'playwright-core';

export const ADMIN_PASSWORD = 'browser-test-1';

const PATIENCE_MS = 20_000;
const BINARY = process.env.KESTRUNE_BINARY ??
    fileURLToPath(new URL('../../build/kestrune', import.meta.url));

/**
 * Declares a test that gets a new shop and browser of its own.
 *
 * Options: `sample` adds the sample data; `settings` is text to append to kestrune.toml.
 * The shop has `url` (ending in "/"), `dir` (its folder) and `newPage()`, a new visitor.
 */
export function shopTest(name, options, body) {
  test(name, async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrune-browser-'));
    let server, browser;
    try {
      server = await startServer(dir, options);
      if (options.settings) {
        await server.stop();
        fs.appendFileSync(path.join(dir, 'kestrune.toml'), `\n${options.settings}\n`);
        server = await startServer(dir, options);
      }
      browser = await launchBrowser();
      await body({url: server.url, dir, newPage: (view) => newPage(browser, server.url, view)});
    } finally {
      await browser?.close();
      await server?.stop();
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });
}

async function startServer(dir, {sample}) {
  const child = spawn(
      BINARY, ['serve', '--site', dir, '--listen', '127.0.0.1:0', ...(sample ? ['--sample'] : [])],
      {env: {...process.env, KESTRUNE_ADMIN_PASSWORD: ADMIN_PASSWORD},
       stdio: ['ignore', 'pipe', 'inherit']});
  await once(child, 'spawn');
  const exited = once(child, 'exit');
  for await (const line of readline.createInterface(child.stdout)) {
    const url = line.match(/^Kestrune is serving (\S+)/)?.[1];
    if (!url) continue;
    child.stdout.resume();
    return {url, stop: () => { child.kill(); return exited; }};
  }
  throw new Error(`${BINARY} ended with status ${(await exited)[0]} before it served`);
}

export function launchBrowser() {
  const executablePath = process.env.KESTRUNE_CHROMIUM ?? process.env.PATH.split(path.delimiter)
      .map((folder) => path.join(folder, 'chromium')).find((file) => fs.existsSync(file));
  assert.ok(executablePath, 'chromium is not on PATH');
  return chromium.launch({executablePath, args: ['--disable-gpu', '--disable-quic']});
}

/**
 * A page with cookies of its own, on which addresses may be relative to the shop.
 *
 * Every dialog is accepted and its text added to `page.dialogs`. Script errors and answers with a
 * status of 400 or more are added to `page.problems`. Pop-up windows share both lists.
 */
export async function newPage(browser, baseURL, {width = 1280, height = 900} = {}) {
  const context = await browser.newContext({baseURL, viewport: {width, height}, locale: 'zh-CN'});
  context.setDefaultTimeout(PATIENCE_MS);
  const records = {dialogs: [], problems: []};
  context.on('page', (page) => Object.assign(page, records));
  context.on('dialog', (dialog) => {
    records.dialogs.push(dialog.message());
    dialog.accept().catch(() => {});  // Its window may have closed meanwhile.
  });
  context.on('weberror', (error) => records.problems.push(`script error: ${error.error()}`));
  context.on('response', (response) => {
    if (response.status() >= 400 && !response.url().endsWith('/favicon.ico')) {
      records.problems.push(`status ${response.status()}: ${response.url()}`);
    }
  });
  return context.newPage();
}

/** Waits for a dialog that contains the text, and drops it and the earlier ones from the list. */
export async function expectDialog(page, text) {
  for (const deadline = Date.now() + PATIENCE_MS; Date.now() < deadline; await sleep(20)) {
    const index = page.dialogs.findIndex((message) => message.includes(text));
    if (index >= 0) return page.dialogs.splice(0, index + 1).pop();
  }
  assert.fail(`no dialog said "${text}"; there were ${JSON.stringify(page.dialogs)}`);
}

/** What has gone wrong on the page so far, and what is wrong with what its frames show now. */
export async function findProblems(page) {
  const problems = [...page.problems];
  for (const frame of page.frames()) {
    await frame.waitForLoadState();
    const found = await frame.evaluate(async () => {
      // A lazy picture below the fold is not fetched until it is scrolled to; fetch it now.
      await Promise.allSettled([...document.images].filter((image) => image.loading === 'lazy')
          .map((image) => {
            image.loading = 'eager';
            return image.decode();
          }));
      const text = `${document.title}\n${document.body?.innerText ?? ''}`;
      const addresses = [...document.querySelectorAll('[href], [src]')]
          .map((element) => element.getAttribute('href') ?? element.getAttribute('src'))
          .filter((address) => !/^(javascript|data):/i.test(address));
      const report = (kind, items) => (items ?? []).map((item) => `${kind}: ${item}`);
      return [
        ...report('broken picture', [...document.images]
            .filter((image) => image.getAttribute('src') && image.complete && !image.naturalWidth)
            .map((image) => image.src)),
        // The replacement character, or what UTF-8 punctuation looks like when read as GB2312.
        ...report('garbled text', text.match(/.{0,10}(\uFFFD|锟斤拷|锛|銆).{0,10}/g)),
        ...report('unreplaced label', [text, ...addresses].join('\n').match(/\{[$/]?\w[^{}\n]*\}/g)),
      ];
    });
    problems.push(...found.map((problem) => `${problem} (${frame.url()})`));
  }
  return problems;
}

export async function assertClean(page) {
  assert.deepEqual(await findProblems(page), []);
}

/** Logs in at admin.asp and returns the console's main frame, with the home page loaded. */
export async function loginToConsole(page, password = ADMIN_PASSWORD, name = 'admin') {
  await page.goto('admin.asp?m=admin_login');
  await page.fill('[name=usercode]', name);
  await page.fill('[name=password]', password);
  await page.press('[name=password]', 'Enter');
  await page.waitForURL(/m=admin_(index|error)/);
  return page.frame('center');
}

/** Does what `act` does and waits for the navigation it causes in `frame`. */
export function follow(frame, act) {
  return Promise.all([frame.waitForNavigation(), act()]);
}

/** Opens a page through the console menu, unfolding its group first, and waits for it to load. */
export async function openFromMenu(page, caption) {
  const menu = page.frame('frame_left');
  const link = menu.locator(`a:text-is("${caption}")`);
  if (!await link.isVisible()) await menu.locator('.Menu', {has: link}).locator('th').click();
  await follow(page.frame('center'), () => link.click());
}

/** Saves NAME.png in the folder that KESTRUNE_SCREENSHOTS names; does nothing without one. */
export async function screenshot(page, name) {
  const folder = process.env.KESTRUNE_SCREENSHOTS;
  if (folder) await page.screenshot({path: path.join(folder, `${name}.png`), fullPage: true});
}
