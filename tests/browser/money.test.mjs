import assert from 'node:assert/strict';

import {assertClean, expectDialog, follow, loginToConsole, openFromMenu, screenshot, shopTest}
  from './harness.mjs';
import {runSql} from './stand_ins.mjs';

shopTest('an approved remittance shows in the money ledger', {}, async (shop) => {
  runSql(shop, `insert into Kestrune_User (d_name, d_password, d_level, d_checkflag, d_rmbbalance)
        values ('张三', '', 2, 1, 0);
      insert into Kestrune_Remit (d_user, d_type, d_amount, d_truename, d_addtime, d_checkflag)
        values ('张三', '银行汇款', 1002500, '张三', '2024-03-15 10:30:00', 0)`);
  const page = await shop.newPage();
  const main = await loginToConsole(page);

  await openFromMenu(page, '汇款登记审核');
  await main.check('[name=selectdel]');
  await main.selectOption('select[name=selection]', 'check');
  await follow(main, () => main.getByRole('button', {name: '执 行'}).click());
  await main.getByText('信息审核成功！').waitFor();
  await screenshot(page, 'console-remittances');

  await openFromMenu(page, '历史帐务');
  const row = main.locator('tr', {hasText: '汇款审核通过增加'});
  assert.equal(await row.count(), 1);
  assert.match(await row.innerText(), /100\.25/);
  await screenshot(page, 'console-money-ledger');
  await assertClean(page);
});

shopTest('each row of a method list saves itself alone', {}, async (shop) => {
  const page = await shop.newPage();
  const main = await loginToConsole(page);

  await openFromMenu(page, '支付方式');
  await follow(main, () => main.getByRole('link', {name: '在线支付方式管理'}).click());
  const alipay = main.locator('tr', {has: main.locator('input[value="支付宝"]')});
  await alipay.locator('[name=d_code]').fill('2088-1');
  await alipay.locator('[name=d_encryptcode]').fill('a-secret-key');
  await alipay.locator('[name=d_enabledflag]').check();
  await follow(main, () => alipay.getByRole('button', {name: '修 改'}).click());
  await expectDialog(page, '修改成功！');
  await main.locator('input[value="2088-1"]').waitFor();
  assert.equal(await main.locator('[name=d_enabledflag]:checked').count(), 1);
  assert.ok(!(await main.content()).includes('a-secret-key'));
  await screenshot(page, 'console-gateways');

  await openFromMenu(page, '配送方式');
  await main.fill('[name=add] [name=d_name]', '平邮');
  await main.locator('[name=add] [name=d_unitfee]').fill('2.5');
  await follow(main, () => main.getByRole('button', {name: '新 增'}).click());
  await expectDialog(page, '新增成功！');
  const first = main.locator('tr', {has: main.locator('input[value="普通快递"]')});
  await first.locator('[name=d_startfee]').fill('12');
  await follow(main, () => first.getByRole('button', {name: '修 改'}).click());
  await expectDialog(page, '修改成功！');
  await main.locator('input[value="12"]').waitFor();
  const second = main.locator('tr', {has: main.locator('input[value="平邮"]')});
  assert.equal(await second.locator('[name=d_startfee]').inputValue(), '0');
  await screenshot(page, 'console-delivery');
  await assertClean(page);
});
