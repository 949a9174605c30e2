import assert from 'node:assert/strict';

import {assertClean, expectDialog, screenshot, shopTest} from './harness.mjs';
import {startGateway} from './stand_ins.mjs';

const gateway = await startGateway();
const {settings} = gateway;

async function check(page, heading, name) {
  await page.getByRole('heading', {name: heading}).first().waitFor();
  await assertClean(page);
  await screenshot(page, `checkout-${name}`);
}

shopTest('a guest buys and pays through a gateway', {sample: true, settings}, async (shop) => {
  gateway.enableIn(shop);
  const page = await shop.newPage();
  const press = (name) => page.getByRole('button', {name}).click();

  // A bundle with a choice, a product that is taken out again, and gift cards.
  await page.goto('?t=cartadd&productid=41');
  await page.selectOption('[name=prop14]', {label: '陶红'});
  await check(page, '手冲咖啡入门套装', 'options');
  await press('加入购物车');
  await check(page, '已加入购物车', 'added');
  await page.goto('?t=cartadd&productid=1');
  await page.goto('?t=productdetail&productid=27');
  await page.locator('.detail').getByRole('link', {name: '加入购物车'}).click();
  await page.getByRole('link', {name: '去购物车结算'}).click();
  await page.getByRole('link', {name: '删除'}).nth(1).click();
  await expectDialog(page, '删除成功');
  await page.locator('.minicart [data-count="2"]').waitFor();
  await check(page, '购物车', 'cart');
  await page.fill('[name=num2]', '2');
  await press('去结算');

  const consignee = {
    o_rname: '张三', o_rtel: '13800000000', o_raddress: '杭州市文三路1号', o_rpostcode: '310000',
    o_remail: 'zhang@example.com',
  };
  for (const [name, value] of Object.entries(consignee)) await page.fill(`[name=${name}]`, value);
  await page.check('[name=o_payid][value="2-1"]');
  await page.check('[name=o_giftid][value="26"]');
  await check(page, '收货人', 'form');
  await press('下一步');
  await check(page, '请核对订单', 'preview');
  const total = (await page.innerText('.grand')).replace(/[^\d.]/g, '');
  await press('提交订单');
  await check(page, '订单已提交', 'placed');
  assert.doesNotMatch(await page.innerText('main'), /QM100/);

  await press('去付款');
  await press(`Pay ${total}`);
  await check(page, '支付成功', 'paid');
  assert.match(await page.innerText('main'), /陶红.*QM100-0001\s+示例卡号 QM100-0002.*栖木帆布袋/s);

  await page.getByRole('link', {name: '商店公告'}).click();
  await page.locator('.minicart').click();
  await page.locator('.cart .lines:empty').waitFor();
  await check(page, '购物车', 'empty');
});
