import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';

import {assertClean, expectDialog, loginToConsole, screenshot, shopTest} from './harness.mjs';
import {runSql} from './stand_ins.mjs';

const GIF = fs.readFileSync(new URL('../../site/public/images/defaultlevel.gif', import.meta.url));

function querySql(shop, statement) {
  return execFileSync('sqlite3', [`${shop.dir}/data/kestrune.db`, statement]).toString().trim();
}

async function openConsole(shop, address) {
  const page = await shop.newPage();
  await loginToConsole(page);
  await page.goto(`admin.asp?${address}`);
  return page;
}

async function runBatch(page, id, action, answer) {
  await page.check(`[name=selectdel][value='${id}']`);
  await page.selectOption('[name=selection]', action);
  await page.getByRole('button', {name: '执 行'}).click();
  await expectDialog(page, answer);
  await page.waitForURL(/m=admin_user&qname=/);
}

shopTest('approving a member from the list grants the bonus once', {}, async (shop) => {
  runSql(shop, `update Kestrune_Config set d_wbflag = 1, d_regwbflag = 1, d_regwb = 20;
      insert into Kestrune_User (d_name, d_email, d_level, d_checkflag, d_addtime)
      values ('王五', 'w@example.com', 2, 0, '2024-03-01 10:00:00')`);
  const id = querySql(shop, `select d_id from Kestrune_User where d_name = '王五'`);
  const page = await openConsole(shop, 'm=admin_user');
  await page.fill('[name=qname]', '王');
  await page.getByRole('button', {name: '查 询'}).click();
  await page.getByRole('link', {name: '王五'}).waitFor();
  await screenshot(page, 'member-list');

  await runBatch(page, id, 'check', '审核用户成功');
  await runBatch(page, id, 'check', '审核用户成功');
  await runBatch(page, id, 'lock', '操作成功');
  assert.equal(querySql(shop, `select d_checkflag || d_lockflag || ':' || d_wbbalance
      from Kestrune_User where d_id = ${id}`), '11:20');
  assert.equal(querySql(shop, 'select count(*) from Kestrune_WBLog'), '1');

  await page.getByRole('link', {name: '王五'}).click();
  await page.check('[name=d_col3][value=旅游]');
  await page.getByRole('button', {name: '修 改'}).click();
  await page.getByText('修改操作成功！').waitFor();
  assert.equal(querySql(shop, `select d_col3 from Kestrune_User where d_id = ${id}`), '旅游');
  await assertClean(page);
});

shopTest('a new level takes its picture from the upload window', {}, async (shop) => {
  const page = await openConsole(shop, 'm=admin_userlevel&action=add');
  await page.fill('[name=d_name]', '金卡会员');
  await page.fill('[name=d_discount]', '9');
  const [popup] = await Promise.all([
    page.waitForEvent('popup'), page.getByRole('button', {name: '上 传'}).click()]);
  await popup.setInputFiles('[name=uploadfile]', {name: 'gold.gif', mimeType: 'image/gif', buffer: GIF});
  await popup.check('[name=oldnameflag]');
  await Promise.all([popup.waitForEvent('close'), popup.click('[name=bSubmit]').catch(() => {})]);
  assert.match(await page.inputValue('[name=d_pic]'), /^UploadFile\/Level\/gold\.gif$/i);
  await page.getByRole('button', {name: '提 交'}).click();
  await page.getByText('新增会员等级成功！').waitFor();

  await page.goto('admin.asp?m=admin_userlevel');
  await screenshot(page, 'member-levels');
  // The select-all box leaves the two levels of the shop's own alone.
  await page.check('[name=chkSelectAll]');
  assert.equal(await page.locator('[name=selectdel]:checked').count(), 1);
  await page.getByRole('button', {name: '执 行'}).click();
  await expectDialog(page, '确定要删除');
  await expectDialog(page, '删除操作成功');
  await page.waitForURL(/m=admin_userlevel$/);
  assert.equal(querySql(shop, 'select count(*) from Kestrune_UserLevel'), '2');
  await assertClean(page);
});
