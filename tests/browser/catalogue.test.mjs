import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';

import {assertClean, expectDialog, loginToConsole, screenshot, shopTest} from './harness.mjs';

function querySql(shop, statement) {
  return execFileSync('sqlite3', [`${shop.dir}/data/kestrune.db`, statement], {encoding: 'utf8'})
    .trim();
}

async function openConsole(shop, address) {
  const page = await shop.newPage();
  await loginToConsole(page);
  await page.goto(`admin.asp?${address}`);
  return page;
}

/** Ticks the rows of a picker that the button opens; the picker fills its field and closes. */
async function pick(page, button, row) {
  const [popup] = await Promise.all([page.waitForEvent('popup'), page.click(button)]);
  const label = popup.getByLabel(row);
  const box = await label.count() ? label : popup.locator('tr', {hasText: row}).locator('input');
  await box.check();
  await screenshot(popup, 'catalogue-picker');
  await Promise.all([popup.waitForEvent('close'),
                     popup.getByRole('button', {name: '确 定'}).click().catch(() => {})]);
}

const levelBox = (page, level) => page.locator(`[name=d_levelprice${level}]`);

shopTest('a class with attributes and a product with level prices reach a member', {sample: true},
  async (shop) => {
    const page = await openConsole(shop, 'm=admin_class&action=add');
    await page.fill('[name=d_name]', '竹编器物');
    await page.getByText('显示附加属性设置').click();
    await page.fill('[name=d_name1]', '产地');
    await page.fill('[name=d_name2]', '颜色:青竹,黄竹');
    await page.selectOption('[name=d_typeflag2]', '1');
    await page.selectOption('[name=d_requireflag2]', '1');
    await screenshot(page, 'catalogue-class');
    await page.getByRole('button', {name: '确　定'}).click();
    await page.getByText('新增信息成功！').waitFor();
    const classId = querySql(shop, "select d_id from Kestrune_ProductClass where d_name = '竹编器物'");

    // Choosing the class asks for the form again, with the class's attributes.
    await page.goto('admin.asp?m=admin_productadd');
    await Promise.all([page.waitForURL(/classid=/),
                       page.selectOption('[name=d_classid]', classId)]);
    await page.fill('[name=d_col1]', '安吉');
    await page.selectOption('[name=d_col2]', '黄竹');
    await levelBox(page, 2).fill('100');
    await levelBox(page, 3).fill('0');

    // Without a web price there is nothing to convert by: the mode stays.
    await page.fill('[name=d_webprice]', '0');
    await page.click('[name=d_leveltype][value="1"]');
    await expectDialog(page, '市场价格');
    assert.ok(await page.isChecked('[name=d_leveltype][value="0"]'));
    assert.equal(await levelBox(page, 2).inputValue(), '100');
    await page.fill('[name=d_webprice]', '300');

    // To discounts and back: the prices come back exactly.
    await page.check('[name=d_leveltype][value="1"]');
    assert.equal(await levelBox(page, 2).inputValue(), '3.33333333333333');
    await page.check('[name=d_leveltype][value="0"]');
    assert.equal(await levelBox(page, 2).inputValue(), '100');
    assert.equal(await levelBox(page, 3).inputValue(), '0');

    // A refusal and the way back leave the prices to be converted once, when the form goes.
    await page.getByRole('button', {name: '保 存'}).click();
    await expectDialog(page, '商品名称');
    await page.waitForURL(/m=admin_productadd&classid=/);
    assert.equal(await levelBox(page, 2).inputValue(), '100');
    await page.fill('[name=d_name]', '竹编果篮');
    await page.fill('[name=d_stock]', '5');
    await pick(page, '[name=d_additionalclassid] + [type=button]', '吊灯');
    assert.equal(await page.inputValue('[name=d_additionalclassid]'), '4');
    await screenshot(page, 'catalogue-product');
    await page.getByRole('button', {name: '保 存'}).click();
    await page.getByText('新增产品操作成功').waitFor();

    const productId = querySql(shop, "select d_id from Kestrune_Product where d_name = '竹编果篮'");
    assert.equal(querySql(shop, `select d_col1 || '|' || d_col2 || '|' || d_additionalclassid
        from Kestrune_Product where d_id = ${productId}`), '安吉|黄竹|4');
    await page.goto(`admin.asp?m=admin_product&action=edit&id=${productId}&classid=${classId}`);
    assert.equal(await levelBox(page, 2).inputValue(), '100');
    assert.equal(await levelBox(page, 3).inputValue(), '');
    await assertClean(page);

    await page.goto('admin.asp?m=admin_gift&action=add');
    await pick(page, '[name=d_productid] + [type=button]', '栖木帆布袋');
    assert.equal(await page.inputValue('[name=d_productid]'), '26');
    await page.fill('[name=d_price]', '50');
    await page.fill('[name=d_maxprice]', '500');
    await page.getByRole('button', {name: '保 存'}).click();
    await page.getByText('成功').first().waitFor();
    assert.equal(querySql(shop, 'select count(*) from Kestrune_Gift where d_productid = 26'), '2');

    // A new member of the default level buys it at the level's price.
    const member = await shop.newPage();
    await member.goto('?t=register1');
    await member.getByRole('link', {name: '同意并继续'}).click();
    for (const [name, value] of Object.entries({
      d_name: '李四', d_password: 'mima1234', d_confirmpassword: 'mima1234',
      d_email: 'li@example.com', d_question: '我的狗', d_answer: '旺财',
    })) await member.fill(`main [name=${name}]`, value);
    await member.locator('main').getByRole('button', {name: '注册'}).click();
    await member.getByRole('heading', {name: '欢迎加入'}).waitFor();
    await member.goto('?t=loginmain');
    await member.fill('main [name=username]', '李四');
    await member.fill('main [name=userpwd]', 'mima1234');
    await member.locator('main').getByRole('button', {name: '登录'}).click();
    await member.getByRole('heading', {name: '您好，李四'}).waitFor();

    await member.goto(`?t=productdetail&productid=${productId}`);
    assert.match(await member.innerText('.detail-price .price'), /100\.00/);
    await member.locator('.detail').getByRole('link', {name: '加入购物车'}).click();
    await member.getByRole('link', {name: '去购物车结算'}).click();
    await member.getByRole('button', {name: '去结算'}).click();
    for (const [name, value] of Object.entries({
      o_rname: '李四', o_rtel: '13900000000', o_raddress: '安吉县递铺镇1号', o_rpostcode: '313300',
      o_remail: 'li@example.com',
    })) await member.fill(`[name=${name}]`, value);
    await member.check('[name=o_deliverid][value="3"]');
    await member.getByLabel('银行汇款').check();
    await member.getByRole('button', {name: '下一步'}).click();
    await member.getByRole('button', {name: '提交订单'}).click();
    await member.waitForURL(/orderok/);
    await assertClean(member);
    assert.equal(querySql(shop, `select d_price from Kestrune_OrderDetail
        where d_productid = ${productId}`), '1000000');
  });

shopTest('batch actions take the ticked products of the list', {sample: true}, async (shop) => {
  const page = await openConsole(shop, 'm=admin_product');
  const run = async (action, ...ids) => {
    for (const id of ids) await page.check(`[name=selectdel][value="${id}"]`);
    await page.selectOption('[name=selection]', action);
    await page.getByRole('button', {name: '执 行'}).click();
  };
  await run('setflag&flag=2', 24, 25);
  await page.getByText('设置热卖操作成功！').waitFor();
  assert.equal(querySql(shop, 'select group_concat(d_id) from Kestrune_Product where d_hotflag = 1'
      + ' and d_id in (23, 24, 25)'), '24,25');

  await page.goto('admin.asp?m=admin_product');
  await run('movesome', 23, 24);
  await page.selectOption('[name=d_toid]', {label: '　绿植'});
  await screenshot(page, 'catalogue-move');
  await page.getByRole('button', {name: '确定'}).click();
  await page.getByText('成功').first().waitFor();
  const greens = querySql(shop, "select d_id from Kestrune_ProductClass where d_name = '绿植'");
  assert.equal(querySql(shop, `select group_concat(d_classid) from Kestrune_Product
      where d_id in (23, 24) order by d_id`), `${greens},${greens}`);

  // Nothing ticked: nothing is sent.
  await page.goto('admin.asp?m=admin_product');
  await page.selectOption('[name=selection]', 'del');
  await page.getByRole('button', {name: '执 行'}).click();
  await expectDialog(page, '请选择至少一条记录');
  assert.equal(querySql(shop, 'select count(*) from Kestrune_Product where d_id = 42'), '1');
  await assertClean(page);
});
