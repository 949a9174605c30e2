import assert from 'node:assert/strict';

import {assertClean, expectDialog, screenshot, shopTest} from './harness.mjs';
import {runSql, startGateway, startMailServer} from './stand_ins.mjs';

const gateway = await startGateway();
const mail = await startMailServer();

async function check(page, heading, name) {
  await page.getByRole('heading', {name: heading}).first().waitFor();
  await assertClean(page);
  await screenshot(page, `member-${name}`);
}

async function fill(page, fields) {
  for (const [name, value] of Object.entries(fields)) await page.fill(`main [name=${name}]`, value);
}

const options = {sample: true, settings: gateway.settings};

shopTest('a member registers, deposits and buys cards from the balance', options, async (shop) => {
  gateway.enableIn(shop);
  mail.enableIn(shop);
  runSql(shop, `update Kestrune_Config set d_regcheckflag = 1, d_mailverifyflag = 1;
      update Kestrune_UserLevel set d_discount = 9 where d_sysflag = 2;
      delete from Kestrune_ProductDiscount`);
  const page = await shop.newPage();
  const press = (name) => page.locator('main').getByRole('button', {name}).click();
  const follow = (name) => page.getByRole('link', {name}).first().click();
  const menu = (name) => page.locator('.side-menu').getByRole('link', {name}).click();

  await page.goto('./');
  await follow('免费注册');
  await follow('同意并继续');
  await fill(page, {
    d_name: '张三', d_password: 'mima密码', d_confirmpassword: 'mima密码', d_email: 'z@example.com',
    d_question: '我的猫', d_answer: '阿花', d_receiver: '张三', d_receivetel: '13800000000',
    d_receiveaddress: '杭州市文三路1号', d_receivepostcode: '310000', d_receiveemail: 'z@example.com',
  });
  await page.check('[name=d_col3][value=音乐]');
  await check(page, '填写资料', 'register');
  await press('注册');
  await check(page, '欢迎加入', 'registered');

  await page.goto(mail.bodies.at(-1).match(/http\S+/)[0].replaceAll('&amp;', '&'));
  await expectDialog(page, '确认成功');
  await page.waitForURL(shop.url);

  // The password is forgotten at once, and chosen anew.
  await page.goto('?t=forgetpwd1');
  await fill(page, {username: '张三'});
  await press('下一步');
  await page.getByLabel('我的猫').fill('阿花');
  await press('下一步');
  await fill(page, {newpwd: '新的密码', confirmpwd: '新的密码'});
  await check(page, '设置新密码', 'reset');
  await press('重设密码');
  await page.waitForURL(/loginmain/);
  await fill(page, {username: '张三', userpwd: '新的密码'});
  await check(page, '会员登录', 'login');
  await press('登录');
  await check(page, '您好，张三', 'home');

  await menu('在线充值');
  await fill(page, {d_amount: '200', d_truename: '张三'});
  await check(page, '在线充值', 'deposit');
  await press('下一步');
  await check(page, '确认充值', 'deposit-confirm');
  await press('去付款');
  await page.getByRole('button', {name: 'Pay 202'}).click();
  await check(page, '支付成功', 'deposited');

  await page.goto('?t=productdetail&productid=27');
  assert.match(await page.innerText('.detail-price .price'), /90\.00/);
  await page.locator('.detail').getByRole('link', {name: '加入购物车'}).click();
  await follow('去购物车结算');
  await press('去结算');
  await page.check('[name=o_deliverid][value="3"]');
  await page.check('[name=o_payid][value="0-0"]');
  await press('下一步');
  await press('提交订单');
  await page.waitForURL(/orderok/);

  await follow('我的订单');
  await check(page, '我的订单', 'orders');
  await page.locator('tbody a').first().click();
  await check(page, '已出货', 'order');
  assert.match(await page.innerText('main'), /QM100-0001/);
  await menu('账务明细');
  await check(page, '账务明细', 'statement');
  assert.match(await page.innerText('tbody'), /90\.00\s+110\.00.*2\.00\s+200\.00/s);

  await page.goto('?t=memberfavoadd&productid=4');
  await page.waitForURL(/\?$/);
  await follow('我的收藏');
  for (const name of ['我的收藏', '积分明细', '汇款登记', '我的消息', '联系店主', '收货信息', '修改密码', '个人资料']) {
    await menu(name);
    await check(page, name, name);
  }
  assert.ok(await page.isChecked('[name=d_col3][value=音乐]'));
  await press('保存');
  await expectDialog(page, '会员信息修改成功');
});
