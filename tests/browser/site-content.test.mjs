import assert from 'node:assert/strict';
import {once} from 'node:events';
import fs from 'node:fs';
import http from 'node:http';

import {assertClean, expectDialog, loginToConsole, screenshot, shopTest} from './harness.mjs';

const GIF = fs.readFileSync(new URL('../../site/public/images/defaultlevel.gif', import.meta.url));
const picture = (name) => ({name, mimeType: 'image/gif', buffer: GIF});

async function openConsole(shop, address) {
  const page = await shop.newPage();
  await loginToConsole(page);
  await page.goto(`admin.asp?${address}`);
  return page;
}

/** Sends a file through the editor's picture dialog, and returns the dialog. */
async function uploadInEditor(page, file) {
  const editor = page.frameLocator('#Scrivelane1');
  await editor.getByText('图片', {exact: true}).click();
  const dialog = editor.frameLocator('#insert iframe');
  await dialog.frameLocator('#upload').locator('[type=file]').setInputFiles(file);
  await dialog.getByText('确定').click();
  return dialog;
}

async function uploadInPopup(page, button, file) {
  const [popup] = await Promise.all([page.waitForEvent('popup'), button.click()]);
  await popup.setInputFiles('[name=uploadfile]', file);
  await popup.check('[name=oldnameflag]');
  await screenshot(popup, 'upload-popup');
  // The answer closes the window, possibly before the click has returned.
  await Promise.all([popup.waitForEvent('close'), popup.click('[name=bSubmit]').catch(() => {})]);
}

shopTest('the editor refuses, uploads and copies pictures, and keeps its text', {}, async (shop) => {
  const remote = http.createServer((request, response) => response.end(GIF));
  await once(remote.listen(0, '127.0.0.1').unref(), 'listening');
  const page = await openConsole(shop, 'm=admin_announce&action=add');
  const editor = page.frameLocator('#Scrivelane1');
  const copies = editor.locator('.jodit-wysiwyg img[src^="/uploadfile/announce/"]');

  await editor.locator('[data-ref=source] button').click();
  await editor.locator('.jodit-source textarea')
      .fill(`<p>国庆“休息”😀<img src="http://127.0.0.1:${remote.address().port}/a.gif"></p>`);
  await editor.locator('[data-ref=source] button').click();
  await editor.getByText('远程图片', {exact: true}).click();
  await copies.waitFor();

  const dialog = await uploadInEditor(page, {...picture('big.gif'), buffer: Buffer.alloc(10_241_000)});
  await dialog.getByText('文件大小超出了最大限制:10000KB').waitFor();
  await dialog.getByText('取消').click();
  await uploadInEditor(page, picture('照片.gif'));
  await copies.nth(1).waitFor();
  await screenshot(page, 'announcement-form');

  // A refused form comes back with the text still in the editor.
  await page.click('[type=submit]');
  await expectDialog(page, '标题不允许为空');
  await copies.nth(1).waitFor();
  await page.fill('[name=d_title]', '放假通知');
  await page.click('[type=submit]');
  await page.getByText('新增信息成功').waitFor();

  await page.goto('./');
  await page.getByText('放假通知').click();
  await page.getByText('国庆“休息”😀').waitFor();
  assert.equal(await page.locator('img[src^="/uploadfile/announce/"]').count(), 2);
  await assertClean(page);
});

shopTest('an advertisement reaches the home page', {}, async (shop) => {
  const page = await openConsole(shop, 'm=admin_ad&action=add');
  await page.click('[type=submit]');
  await expectDialog(page, '调用代码：不能为空');
  await page.fill('[name=d_code]', 'home');
  await page.fill('[name=d_text]', '春季特卖');
  await page.fill('[name=d_width]', '80');
  await page.fill('[name=d_height]', '40');
  await uploadInPopup(page, page.locator('[name=btnUpload]'), picture('春 季.gif'));
  await screenshot(page, 'ad-form');
  await page.click('[name=bSubmit]');
  await page.getByText('广告增加保存成功').waitFor();
  await page.getByText('JS生成').click();
  await page.getByText('前台JS文件生成成功').waitFor();

  await page.goto('./');
  assert.equal(await page.getByAltText('春季特卖').getAttribute('src'), 'UploadFile/AD/春 季.gif');
  await assertClean(page);

  await page.goto('admin.asp?m=admin_ad&type=0');
  await screenshot(page, 'ad-list');
  await page.check('[name=checkallid]');
  await page.getByRole('button', {name: '执行'}).click();
  await expectDialog(page, '确定要删除选中的记录吗');
  await page.getByText('无数据！').waitFor();
  await assertClean(page);
});

shopTest('one batch action takes the ticked comments of all groups', {sample: true}, async (shop) => {
  const page = await openConsole(shop, 'm=admin_comment&qcheckstate=1');
  await page.selectOption('[name=selection]', 'uncheck');
  await page.getByText('执 行').click();
  await expectDialog(page, '请选择至少一条记录');
  const ids = [];
  for (const box of [page.locator('[name=selectdel]').first(), page.locator('[name=selectdel]').last()]) {
    await box.check();
    ids.push(await box.getAttribute('value'));
  }
  await page.getByText('执 行').click();
  await page.getByText('取消通过操作成功').waitFor();

  await page.selectOption('[name=qcheckstate]', '0');
  await page.getByText('查 询').click();
  for (const id of ids) await page.locator(`[name=selectdel][value="${id}"]`).waitFor();
  await assertClean(page);
});

shopTest('picked classes and a typed-in row become the storefront menu', {sample: true}, async (shop) => {
  const page = await openConsole(shop, 'm=admin_navimenu&action=add');
  await page.check('[name=chkSelectID]');
  await page.uncheck('[name=chkSelectID]');
  await page.check('[name=d_id1]');
  await page.getByText('执行').click();
  await page.getByText('返回列表').click();
  await page.getByText('添加子类').first().click();
  await page.fill('[name=d_name]', '给店主留言');
  await page.fill('[name=d_linkurl]', '?t=guestbooklist');
  await uploadInPopup(page, page.getByText('上 传'), picture('icon.gif'));
  await page.getByText('确　定').click();
  await page.getByText('新增信息成功').waitFor();
  await page.getByText('生成菜单文件').click();
  await page.getByText('生成成功').waitFor();

  await page.goto('./');
  await page.locator('#menu > li').hover();  // there is just one
  await screenshot(page, 'generated-menu');
  await assertClean(page);
  await page.getByText('给店主留言').click();
  await page.waitForURL(/t=guestbooklist/);
});

shopTest("a product's pictures survive the clean-up", {sample: true}, async (shop) => {
  const page = await openConsole(shop, 'm=admin_productadd&classid=3');
  const text = page.frameLocator('#Scrivelane1').locator('.jodit-wysiwyg');
  const uploadButton = page.locator('[name=d_bigpiclink] + [type=button]');
  await page.fill('[name=d_name]', '竹编台灯');
  await page.fill('[name=d_stock]', '5');
  await page.fill('[name=d_webprice]', '128');
  await text.click();
  await page.keyboard.press('Control+b');
  await page.keyboard.type('手工编织');
  await uploadInEditor(page, picture('detail.gif'));
  await text.locator('img').waitFor();
  const inText = await text.locator('img').getAttribute('src');
  assert.equal(await page.inputValue('[name=d_savepathfilename]'), inText);
  await uploadInPopup(page, uploadButton, picture('discarded.gif'));
  await uploadInPopup(page, uploadButton, picture('lamp.gif'));
  await screenshot(page, 'product-form');
  await page.getByText('保 存').click();
  await page.getByText('新增产品操作成功').waitFor();

  await page.goto('admin.asp?m=admin_uploadfile&action=empty');
  await page.getByText('确定清理').click();
  await page.getByText('总共清理：1个文件').waitFor();

  await page.goto('./');
  await page.getByText('竹编台灯').first().click();
  await page.locator('strong, b').getByText('手工编织').waitFor();
  await page.locator(`img[src="${inText}"]`).waitFor();
  await page.locator('img[src="UploadFile/Product/lamp.gif"]').waitFor();
  await assertClean(page);
});
