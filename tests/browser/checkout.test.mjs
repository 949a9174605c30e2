import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {once} from 'node:events';
import http from 'node:http';
import {text} from 'node:stream/consumers';
import test from 'node:test';

import {assertClean, expectDialog, screenshot, shopTest} from './harness.mjs';

const KEY = 'stand-in-key';
const sign = (...parts) =>
    createHash('md5').update(parts.join('') + KEY).digest('hex').toUpperCase();

// Gateway 1 on another site: it checks the shop's form and offers the signed return.
const gateway = http.createServer(async (request, response) => {
  const form = Object.fromEntries(new URLSearchParams(await text(request)));
  const {v_mid, v_oid, v_amount, v_moneytype, v_url} = form;
  response.setHeader('Content-Type', 'text/html');
  if (form.v_md5info !== sign(v_amount, v_moneytype, v_oid, v_mid, v_url)) {
    return response.end('bad signature');
  }
  const fields = {v_oid, v_amount, v_moneytype, v_pstatus: 20};
  fields.v_md5str = sign(v_oid, 20, v_amount, v_moneytype);
  const inputs = Object.entries(fields)
      .map(([name, value]) => `<input type=hidden name=${name} value="${value}">`);
  response.end(
      `<form method=post action="${v_url}">${inputs.join('')}<button>Pay ${v_amount}</button>`);
});
await once(gateway.listen(0, '127.0.0.1'), 'listening');
test.after(() => gateway.close());

const settings = `[gateway.chinabank]\npayment_url = "http://localhost:${gateway.address().port}/"`;

function enableGateway(shop) {
  execFileSync('sqlite3', [
    '-cmd', '.timeout 20000', `${shop.dir}/data/kestrune.db`,
    `update Kestrune_PayOnline set d_enabledflag = 1, d_code = '1001', d_encryptcode = '${KEY}',
         d_rate = 1 where d_id = 1`,
  ]);
}

async function check(page, heading, name) {
  await page.getByRole('heading', {name: heading}).first().waitFor();
  await assertClean(page);
  await screenshot(page, `checkout-${name}`);
}

shopTest('a guest buys and pays through a gateway', {sample: true, settings}, async (shop) => {
  enableGateway(shop);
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
