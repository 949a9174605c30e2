// Walks the sample shop as a guest, a member and the administrator, following every link, frame and
// menu entry that the pages offer, and reports what is broken together with the page it is on.

import assert from 'node:assert/strict';

import {expectDialog, findProblems, loginToConsole, screenshot, shopTest} from './harness.mjs';
import {runSql, startMailServer} from './stand_ins.mjs';

const mail = await startMailServer();

// An action or storefront procedure by these names takes away what the rest of the walk looks at,
// or shuts out the member who walks.
const DESTRUCTIVE = /del|empty|clear|remove|logout|^out$|cancel|lock/i;
const LOGOUT = /^(logout|out)$/i;
const PAGE_LIMIT = 1500;
// Far beyond what a walk takes (under a minute on a busy machine): a walk that a limit cuts short fails.
const TIME_LIMIT_MS = 240_000;
// What looks like a fault but is meant: the collector asks for list addresses with "{page}" in them.
const MEANT = [/m=admin_articlecollect\w*\b.*unreplaced label: \{page\}/i];
// An alert that says a link the shop offers has led nowhere.
const REFUSAL = /错误|失败|不存在|找不到|无效/;

// The names that choose a page; like all names, and unlike other values, they ignore case.
const CHOOSERS = ['t', 'm', 'action'];

const pathOf = (url) => url.pathname.toLowerCase().replace(/\/index\.asp$/, '/');

/** The address in a canonical form, so that one page is visited once. */
function canonical(url) {
  const query = [...url.searchParams].map(([name, value]) => {
    name = name.toLowerCase();
    return [name, CHOOSERS.includes(name) ? value.toLowerCase() : value];
  });
  return `${pathOf(url)}?${new URLSearchParams(query.sort())}`;
}

/** What kind of page an address shows: its path, its parameters and the values that choose it. */
function kindOf(url) {
  const names = [...url.searchParams.keys()].map((name) => name.toLowerCase()).sort();
  const choice = CHOOSERS.map((name) => url.searchParams.get(name)?.toLowerCase());
  return `${pathOf(url)} ${names} ${choice}`;
}

const isPage = (url) => /(^|\/)([^./]*|[^/]*\.(asp|html?))$/i.test(url.pathname);

/**
 * Every address that the frame's links, frames, image maps, click handlers and forms for adding
 * lead to, each with whether it opens in a window of its own.
 */
function addressesIn(frame) {
  return frame.evaluate(() => {
    const found = [];
    for (const link of document.querySelectorAll('a[href], area[href]')) {
      found.push([link.getAttribute('href'), false]);
    }
    for (const frame of document.querySelectorAll('frame[src], iframe[src]')) {
      found.push([frame.getAttribute('src'), false]);
    }
    // A form that asks what to add leads to the page that adds it.
    for (const form of document.querySelectorAll('form[action]')) {
      const url = new URL(form.getAttribute('action'), document.baseURI);
      if (url.searchParams.get('action')?.toLowerCase() !== 'add') continue;
      for (const [name, value] of new FormData(form)) url.searchParams.append(name, value);
      found.push([url.href, false]);
    }
    // Buttons and javascript: links that go to a page or open a window.
    const scripted = /(window\.open|g_OpenWindow|location(?:\.href)?\s*=)\s*\(?\s*['"]([^'"]+)/g;
    for (const element of document.querySelectorAll('[onclick], a[href^="javascript:" i]')) {
      const code = `${element.getAttribute('onclick') ?? ''} ${element.getAttribute('href') ?? ''}`;
      for (const [, how, address] of code.matchAll(scripted)) {
        found.push([address, !how.startsWith('location')]);
      }
    }
    return found.map(([address, popup]) => [address.trim(), popup])
        .filter(([address]) => address && !/^(javascript|mailto|tel|data):|^#/i.test(address))
        .map(([address, popup]) => ({url: new URL(address, document.baseURI).href, popup}));
  });
}

/** The page's problems once it has stopped moving on by itself, as a page does after an alert. */
async function settledProblems(page) {
  for (let attempt = 1; ; attempt++) {
    try {
      await page.waitForLoadState();
      return await findProblems(page);
    } catch (error) {
      if (attempt === 3 || !/context was destroyed|detached/.test(error.message)) {
        return [`unreadable: ${error.message.split('\n')[0]}`];
      }
    }
  }
}

/**
 * Visits, breadth first, what the start addresses lead to, with one visitor per page in `pages`
 * (each with cookies of its own). `open(page, url)` shows an address. Addresses that `follow`
 * refuses are left alone. Of the addresses of one kind, which differ only in values that do not
 * choose the page, `sameKind` are visited. Logging out comes last. Returns the problems, each with
 * the address it was found on, how many addresses were left when a limit ended the walk, and a line
 * that says how far it went.
 */
async function walk(role, pages, {start, open, follow, sameKind, deadline}) {
  const origin = new URL(start[0]).origin;
  const seen = new Set();
  const kinds = new Map();
  const shot = new Set();
  // The first address of each kind goes first, so that time running out costs the least.
  const fresh = [];
  const again = [];
  const problems = [];
  const logouts = [];
  let visited = 0;

  const enqueue = ({url: address, popup}, from) => {
    const url = new URL(address);
    url.hash = '';
    if (url.origin !== origin || !follow(url)) return;
    const key = canonical(url);
    if (seen.has(key)) return;
    seen.add(key);
    const names = ['t', 'action'].map((name) => url.searchParams.get(name) ?? '');
    if (names.some((name) => DESTRUCTIVE.test(name))) {
      if (names.some((name) => LOGOUT.test(name))) logouts.push(url.href);
      return;
    }
    const kind = kindOf(url);
    const count = kinds.get(kind) ?? 0;
    if (count >= sameKind) return;
    kinds.set(kind, count + 1);
    (count ? again : fresh).push({url: url.href, popup, from});
  };

  // Shows a window's own page as its opener would, so that it can answer through `opener`.
  const openWindow = async (page, url, from) => {
    await open(page, from);
    const showsOpener = (frame) => canonical(new URL(frame.url())) === canonical(new URL(from));
    const opener = page.frames().find(showsOpener);
    const [window] = await Promise.all([
      page.waitForEvent('popup'),
      (opener ?? page.mainFrame()).evaluate((address) => void open(address, '_blank'), url),
    ]);
    // Many close themselves once they have said what they did.
    await window.waitForLoadState().catch(() => {});
    return window;
  };

  const visit = async (page, {url, popup, from}, last = false) => {
    const found = [];
    if (!isPage(new URL(url))) {
      // A file that is linked rather than shown only has to be there.
      const response = await page.context().request.get(url);
      if (!response.ok()) found.push(`status ${response.status()}`);
      return found;
    }
    page.dialogs.length = 0;
    let shown = page;
    try {
      if (popup) shown = await openWindow(page, url, from);
      else await open(page, url);
    } catch (error) {
      // A page that moves on by itself before it has loaded is shown where it moved to.
      if (!/interrupted by another navigation/.test(error.message)) {
        found.push(`did not open: ${error.message.split('\n')[0]}`);
      }
    }
    if (!shown.isClosed()) found.push(...await settledProblems(shown));
    const refusals = page.dialogs.filter((text) => REFUSAL.test(text));
    found.push(...refusals.map((text) => `alert: ${text}`));
    page.problems.length = 0;
    for (const frame of last || shown.isClosed() ? [] : shown.frames()) {
      for (const address of await addressesIn(frame).catch(() => [])) enqueue(address, url);
    }
    const query = new URL(url).searchParams;
    const name = `${query.get('t') ?? query.get('m') ?? 'home'}-${query.get('action') ?? ''}`;
    if ((!shot.has(name) || found.length) && !shown.isClosed()) {
      shot.add(name);
      await screenshot(shown, `crawl-${role}-${name}${found.length ? `-${visited}` : ''}`);
    }
    if (shown !== page) await shown.close();
    return found;
  };

  for (const url of start) enqueue({url, popup: false}, 'start');
  let busy = 0;
  await Promise.all(pages.map(async (page) => {
    while (visited < PAGE_LIMIT && Date.now() < deadline) {
      if (!fresh.length && !again.length) {
        if (!busy) break;
        await page.waitForTimeout(20);  // Another visitor may yet find more.
        continue;
      }
      const link = fresh.shift() ?? again.shift();
      visited++;
      busy++;
      const found = await visit(page, link).catch((error) => [`walk failed: ${error.message}`]);
      busy--;
      const where = `${role} on ${link.url} (from ${link.from})`;
      problems.push(...found.map((problem) => `${where}: ${problem}`));
    }
  }));

  for (const url of logouts) {
    const found = await visit(pages[0], {url, from: 'the end'}, true);
    problems.push(...found.map((problem) => `${role} on ${url}: ${problem}`));
  }
  const left = fresh.length + again.length;
  return {problems, left, summary: `${role}: ${visited} pages, ${left} not reached`};
}

/** Registers a member through the pages and logs in. */
async function registerMember(page, name) {
  const password = 'walk1234';
  await page.goto('?t=register2');
  const fields = {
    d_name: name, d_password: password, d_confirmpassword: password,
    d_email: 'walker@example.com', d_question: '第一只猫', d_answer: '阿花', d_receiver: name,
    d_receivetel: '13800000000', d_receiveaddress: '杭州市文三路1号', d_receivepostcode: '310000',
    d_receiveemail: 'walker@example.com',
  };
  for (const [field, value] of Object.entries(fields)) {
    await page.fill(`main [name=${field}]`, value);
  }
  await page.locator('main').getByRole('button', {name: '注册'}).click();
  await page.getByRole('heading', {name: '欢迎加入'}).waitFor();
  return async (visitor) => {
    await visitor.goto('?t=loginmain');
    await visitor.fill('main [name=username]', name);
    await visitor.fill('main [name=userpwd]', password);
    await visitor.locator('main').getByRole('button', {name: '登录'}).click();
    await visitor.getByText(`您好，${name}`).first().waitFor();
  };
}

/**
 * Leaves, through the member's pages, what the console lists: an order to be paid by bank
 * transfer, a favourite, a remittance notice and a message. Returns the problems on the way.
 */
async function leaveTraces(page) {
  const problems = [];
  const main = page.locator('main');
  const step = async (act, next) => {
    await act();
    await page.waitForURL(next);
    problems.push(...(await findProblems(page)).map((problem) => `${page.url()}: ${problem}`));
  };
  const press = (button) => () => main.getByRole('button', {name: button}).click();
  const fill = async (fields) => {
    for (const [name, value] of Object.entries(fields)) {
      await page.fill(`main [name=${name}]`, value);
    }
  };

  await page.goto('?t=productdetail&productid=27');
  await main.getByRole('link', {name: '收藏'}).click();
  await expectDialog(page, '添加收藏操作成功');
  await step(() => main.getByRole('link', {name: '加入购物车'}).first().click(), /t=cartadd/);
  await step(() => main.getByRole('link', {name: '去购物车结算'}).click(), /t=cartlist/);
  await step(press('去结算'), /t=orderform/);
  await page.check('[name=o_payid][value="1-1"]');
  await step(press('下一步'), /t=orderpreview/);
  await step(press('提交订单'), /t=orderok/);

  await page.goto('?t=memberremit');
  await fill({d_amount: '110', d_truename: '巡店员', d_memo: '订单货款'});
  await step(press('登记汇款'), /t=memberremit/);
  await page.goto('?t=membermsgsend');
  await fill({d_title: '发货时间', d_content: '请问什么时候发货？'});
  await step(press('发送'), /t=membermsg/);
  return problems;
}

shopTest('a walk through the sample shop finds nothing broken', {sample: true}, async (shop) => {
  mail.enableIn(shop);  // The order's page sends cards by mail.
  // A fault planted in a help page shows that the walk reaches it and sees it, in both halves.
  runSql(shop, `update Kestrune_Help set d_content = d_content || '<img src="planted.gif">{$planted}'
      where d_order = (select min(d_order) from Kestrune_Help)`);
  const visitors = (count) => Promise.all(Array.from({length: count}, () => shop.newPage()));
  const [guests, members, admins] = await Promise.all([visitors(3), visitors(2), visitors(3)]);
  const logIn = await registerMember(members[0], '巡店员');
  await Promise.all([...members.map(logIn), ...admins.map((page) => loginToConsole(page))]);
  const traces = await leaveTraces(members[0]);

  const deadline = Date.now() + TIME_LIMIT_MS;
  const storefront = {
    start: [shop.url],
    open: (page, url) => page.goto(url),
    follow: (url) => /^\/(index\.asp)?$/i.test(url.pathname) || !isPage(url),
    deadline,
  };
  const home = admins[0].url();
  const administration = {
    start: [home],
    open: async (page, url) => {
      // The console is a frameset: a menu frame on the left and the page in "center".
      if (/[?&]m=admin_index\b/i.test(url)) return page.goto(url);
      if (!page.frame('center')) await page.goto(home);
      await page.frame('center').goto(url);
    },
    follow: (url) => !/^\/(index\.asp)?$/i.test(url.pathname),
    sameKind: 3,
    deadline,
  };
  // The guest sees every product; the member the pages that only members have, and a few others.
  const results = await Promise.all([walk('guest', guests, {...storefront, sameKind: 45}),
                                     walk('member', members, {...storefront, sameKind: 5}),
                                     walk('administrator', admins, administration)]);
  for (const result of results) console.log(result.summary);
  // A walk that a limit cut short has not looked at every page.
  for (const result of results) assert.equal(result.left, 0, result.summary);
  const problems = [...traces, ...results.flatMap((result) => result.problems)]
      .filter((problem) => !MEANT.some((meant) => meant.test(problem)));
  assert.deepEqual(problems.filter((problem) => !problem.includes('planted')), []);
  for (const role of ['guest', 'administrator']) {
    const planted = problems.filter((problem) => problem.startsWith(role));
    assert.ok(planted.some((problem) => problem.includes('{$planted}')), `${role} missed the fault`);
  }
});
