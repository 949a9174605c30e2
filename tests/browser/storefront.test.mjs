import assert from 'node:assert/strict';

import {assertClean, expectDialog, screenshot, shopTest} from './harness.mjs';

// Waits for the page with that heading, and checks that nothing on it is broken or sticks out.
async function arriveAt(page, heading, name) {
  await page.getByRole('heading', {level: 1, name: heading}).waitFor();
  await page.waitForLoadState();
  await page.evaluate(() => Promise.allSettled([...document.images].map((image) => {
    image.loading = 'eager';
    return image.decode();
  })));
  await assertClean(page);
  const {width} = page.viewportSize();
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= width, name);
  await screenshot(page, `storefront-${name}-${width}`);
}

async function follow(page, name, within = 'main') {
  await page.locator(within).getByRole('link', {name}).first().click();
}

const productNames = (page) => page.locator('.product h3').allInnerTexts();

async function comment(page, text) {
  await page.getByLabel('称呼').fill('王小明');
  await page.getByLabel('评论内容').fill(text);
  await page.getByRole('button', {name: '发表评论'}).click();
  await expectDialog(page, '发表评论成功');
  await page.locator('.comment', {hasText: text}).getByText('王小明').waitFor();
}

async function browseAndFilter(page) {
  await page.goto('');
  await arriveAt(page, '栖木生活', 'home');
  await page.getByText('商品分类').click();
  await follow(page, '咖啡与茶', '.catalogue');
  await arriveAt(page, '咖啡与茶', 'class');
  await follow(page, '杯壶');
  await arriveAt(page, '杯壶', 'list');
  assert.equal((await productNames(page)).length, 2);

  await page.check('[value=陶红]');
  await page.getByRole('button', {name: '筛选'}).click();
  await page.waitForURL(/col1=/);
  assert.deepEqual(await productNames(page), ['手作粗陶马克杯']);
  assert.ok(await page.isChecked('[value=陶红]'));
}

async function searchAndComment(page) {
  await page.getByLabel('搜索商品').fill('耳机');
  await page.keyboard.press('Enter');
  await arriveAt(page, '全部商品', 'search');
  await page.getByLabel('排序').selectOption({label: '价格从低到高'});
  await page.waitForURL(/order=3/);
  assert.deepEqual(await productNames(page), ['轻巧真无线耳机', '头戴式降噪耳机']);
  assert.equal(await page.getByLabel('搜索商品').inputValue(), '耳机');

  await follow(page, '头戴式降噪耳机', '.products');
  await arriveAt(page, '头戴式降噪耳机', 'product');
  await comment(page, '音质很好，<推荐>！');
  await arriveAt(page, '头戴式降噪耳机的评论', 'comments');
}

async function readAndLeaveAMessage(page) {
  await follow(page, '文章', '.nav');
  await arriveAt(page, '全部文章', 'articles');
  await follow(page, '在家冲好一杯咖啡', '.stories');
  await arriveAt(page, '在家冲好一杯咖啡', 'article');
  await comment(page, '學到了，謝謝。');

  await follow(page, '给我们留言', 'footer');
  await page.getByLabel('称呼').fill('李镕');
  await page.getByLabel('留言内容').fill('周末发货吗？');
  await page.getByRole('button', {name: '提交留言'}).click();
  await expectDialog(page, '新增留言操作成功！');
  await page.locator('.comment', {hasText: '周末发货吗？'}).getByText('李镕').waitFor();
  await arriveAt(page, '留言本', 'guestbook');
}

for (const width of [375, 1440]) {
  shopTest(`a visitor walks through the shop at ${width} pixels`, {sample: true}, async (shop) => {
    const page = await shop.newPage({width});
    await browseAndFilter(page);
    await searchAndComment(page);
    await readAndLeaveAMessage(page);
  });
}

shopTest('a shop without goods still has whole pages', {sample: false}, async (shop) => {
  const page = await shop.newPage();
  await page.goto('');
  await arriveAt(page, '我的网上商店', 'empty-home');
  await follow(page, '开始选购');
  await arriveAt(page, '全部商品', 'empty-list');
  await follow(page, '高级搜索', '.nav');
  await arriveAt(page, '搜索商品', 'search-form');
});
