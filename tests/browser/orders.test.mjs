import assert from 'node:assert/strict';

import {assertClean, expectDialog, follow, loginToConsole, screenshot, shopTest}
  from './harness.mjs';
import {runSql, startMailServer} from './stand_ins.mjs';

const mail = await startMailServer();

shopTest('an order is paid from the balance, gets its cards by mail and is deleted',
    {sample: true}, async (shop) => {
  mail.enableIn(shop);
  // 108 yuan of goods and a card of the sample's gift cards, paid with 10 points.
  runSql(shop, `
    insert into Kestrune_User (d_name, d_password, d_email, d_checkflag, d_rmbbalance,
        d_wbbalance, d_addtime)
      values ('bob', 'x', 'bob@example.com', 1, 3000000, 10, '2024-01-01 00:00:00');
    insert into Kestrune_Order (d_orderid, d_username, d_state, d_totalmoney, d_productmoney,
        d_payfee, d_usewb, d_receiver, d_receiveemail, d_receivetel, d_receivepostcode,
        d_receiveaddress, d_payname, d_addtime)
      values ('20240105093000', 'bob', 0, 2080000, 2080000, 0, 10, '张三', 'z@example.com', '123',
        '100000', '北京', '银行汇款', '2024-01-05 09:30:00');
    insert into Kestrune_OrderDetail (d_orderid, d_productid, d_productname, d_price,
        d_productnum, d_entityflag, d_sendflag)
      values (1, 1, '床头灯', 1080000, 1, 1, null), (1, 27, '礼品卡', 1000000, 1, 0, 0);
    update Kestrune_Config set d_messagetemplate5 = '款已收到："谢谢"';`);

  const page = await shop.newPage();
  const main = await loginToConsole(page);
  const menu = page.frame('frame_left');
  const link = menu.locator('a:text-is("订单管理")');
  if (!await link.isVisible()) await menu.locator('.Menu', {has: link}).locator('th').click();
  await follow(main, () => link.click());

  // A search for the order's day, chosen in the unpadded selects.
  for (const [name, value] of [['qsyear', '2024'], ['qsmonth', '1'], ['qsday', '5'],
    ['qeyear', '2024'], ['qemonth', '1'], ['qeday', '5']]) {
    await main.selectOption(`[name=${name}]`, value);
  }
  await follow(main, () => main.getByRole('button', {name: '查 询'}).click());
  await follow(main, () => main.getByRole('link', {name: '20240105093000'}).click());

  await main.selectOption('[name=d_state]', '5');
  assert.equal(await main.inputValue('[name=msg_topic]'), '订单通知：订单号20240105093000');
  assert.equal(await main.inputValue('[name=msg_word]'), '款已收到："谢谢"');
  await main.check('[name=d_sendflag]');
  await screenshot(page, 'order-detail');
  await follow(main, () => main.getByRole('button', {name: '修 改'}).click());
  await main.getByText('修改订单信息成功').waitFor();
  assert.deepEqual(page.dialogs, []);

  await follow(main, () => main.getByRole('link', {name: '重新修改'}).click());
  const [popup] = await Promise.all([
    page.context().waitForEvent('page'),
    main.getByRole('button', {name: '发送虚拟产品'}).click(),
  ]);
  await expectDialog(page, '提示：发送成功！');
  if (!popup.isClosed()) await popup.waitForEvent('close');  // it may have closed already
  await main.getByRole('button', {name: '查看已发送'}).waitFor();
  assert.match(mail.bodies.at(-1), /详细信息如下:示例卡号 QM100-0001/);

  await follow(main, () => main.getByRole('button', {name: '返 回'}).click());
  await main.check('[name=selectdel]');
  await follow(main, () => main.getByRole('button', {name: '执 行'}).click());
  await main.getByText('删除信息成功！').waitFor();
  await assertClean(page);
});
