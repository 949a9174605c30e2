import assert from 'node:assert/strict';
import {createHash} from 'node:crypto';

import {assertClean, expectDialog, follow, loginToConsole, openFromMenu, screenshot, shopTest}
  from './harness.mjs';
import {runSql} from './stand_ins.mjs';

shopTest('a remittance pays for an order, which then counts in the sales summary',
    {sample: true}, async (shop) => {
  const password = createHash('md5').update('bob-secret').digest('hex');
  // An order of 208 yuan for two goods, placed on a Saturday, waiting for its money.
  runSql(shop, `
    insert into Kestrune_User (d_name, d_password, d_email, d_level, d_checkflag, d_rmbbalance,
        d_addtime)
      values ('bob', '${password}', 'bob@example.com', 2, 1, 0, '2024-01-01 00:00:00');
    insert into Kestrune_Order (d_orderid, d_username, d_state, d_totalmoney, d_totalnum,
        d_productmoney, d_payfee, d_usewb, d_receiver, d_receiveemail, d_receivetel,
        d_receivepostcode, d_receiveaddress, d_payname, d_paytype, d_addtime)
      values ('20240106093000', 'bob', 0, 2080000, 2, 2080000, 0, 0, '鲍勃', 'bob@example.com',
        '123', '100000', '北京', '银行汇款', 1, '2024-01-06 09:30:00');
    insert into Kestrune_OrderDetail (d_orderid, d_productid, d_productname, d_price,
        d_productnum, d_entityflag)
      values (1, 1, '百褶陶瓷床头灯', 1040000, 2, 1);`);

  // The member tells the shop about the money sent.
  const member = await shop.newPage();
  await member.goto('?t=loginmain');
  await member.fill('main [name=username]', 'bob');
  await member.fill('main [name=userpwd]', 'bob-secret');
  await member.locator('main').getByRole('button', {name: '登录'}).click();
  await member.getByRole('heading', {name: '您好，bob'}).first().waitFor();
  await member.goto('?t=memberremit');
  await member.selectOption('main [name=d_type]', '银行汇款');
  await member.fill('main [name=d_amount]', '208');
  await member.fill('main [name=d_truename]', '鲍勃');
  await member.locator('main').getByRole('button', {name: '登记汇款'}).click();
  await expectDialog(member, '提示：汇款登记成功！');

  // The shopkeeper approves it, which fills the balance that then pays the order.
  const page = await shop.newPage();
  const main = await loginToConsole(page);
  await openFromMenu(page, '汇款登记审核');
  const notice = main.locator('tr', {hasText: '鲍勃'});
  await notice.locator('[name=selectdel]').check();
  await main.selectOption('select[name=selection]', 'check');
  await follow(main, () => main.getByRole('button', {name: '执 行'}).click());
  await main.getByText('信息审核成功！').waitFor();

  await openFromMenu(page, '订单管理');
  await follow(main, () => main.getByRole('link', {name: '20240106093000'}).click());
  await main.selectOption('[name=d_state]', '5');
  await follow(main, () => main.getByRole('button', {name: '修 改'}).click());
  await main.getByText('修改订单信息成功').waitFor();
  assert.deepEqual(page.dialogs, []);

  await openFromMenu(page, '历史帐务');
  const rows = await main.locator('tr', {hasText: 'bob'}).allInnerTexts();
  assert.equal(rows.length, 2);
  assert.match(rows.find((row) => row.includes('汇款审核通过增加')), /\t208\t0\t208\t/);
  assert.match(rows.find((row) => row.includes('消费：订单号（20240106093000）')), /\t0\t208\t0\t/);

  // The paid order is the shop's one sale, from the year down to its day.
  await openFromMenu(page, '销售汇总');
  const summary = main.locator('tr', {hasText: '销售额'}).first();
  assert.match(await summary.innerText(), /208\s+208\s+208 \[2024年\]\s+208 \[2024年\]/);
  await follow(main, () => main.getByRole('link', {name: '2024年', exact: true}).click());
  await follow(main, () => main.getByRole('link', {name: '2024年1月'}).click());
  const day = main.locator('tr', {hasText: '2024-01-06(星期六)'});
  assert.match(await day.innerText(), /208\s+100\.00%\s+2\s+100\.00%/);
  await screenshot(page, 'console-sales-day');
  await assertClean(page);

  await member.goto('?t=memberorderlist');
  assert.match(await member.locator('main').innerText(), /收到款/);
});
