import assert from 'node:assert/strict';

import {ADMIN_PASSWORD, assertClean, expectDialog, follow, loginToConsole, openFromMenu, screenshot,
  shopTest} from './harness.mjs';

async function submit(frame, button, answer) {
  await follow(frame, () => frame.getByRole('button', {name: button}).click());
  await frame.getByText(answer).waitFor();
}

shopTest('settings and template changes reach the storefront', {}, async (shop) => {
  const page = await shop.newPage();
  const main = await loginToConsole(page);
  await screenshot(page, 'console-home');

  for (const tab of ['会员相关', '商品相关', '总体设置']) {
    await openFromMenu(page, '基本设置');
    await follow(main, () => main.getByRole('link', {name: tab}).click());
    await screenshot(page, `console-${tab}`);
    if (tab === '总体设置') {
      await main.fill('[name=d_name]', '青竹"小铺"');
      await main.check('[name=d_softkeyloginflag][value="1"]');
    }
    await submit(main, '保 存', '操作成功！');
  }

  await openFromMenu(page, '模板块');
  await follow(main, () => main.getByRole('link', {name: 'footer', exact: true}).click());
  const block = main.locator('[name=d_content]');
  await block.fill(`${await block.inputValue()}<p>{g_name}春节照常发货</p>`);
  await screenshot(page, 'console-block');
  await submit(main, '确　定', '修改操作成功！');
  await assertClean(page);

  const visitor = await shop.newPage();
  await visitor.goto('./');
  await visitor.getByText('青竹"小铺"春节照常发货').waitFor();

  // The login takes its password from the on-screen keyboard alone.
  await visitor.goto('admin.asp');
  await visitor.fill('[name=usercode]', 'admin');
  await visitor.click('[name=password]');
  await visitor.keyboard.type('ignored');
  for (const key of ['大写', 'X', '退格', '大写', ...ADMIN_PASSWORD]) {
    await visitor.getByRole('button', {name: key, exact: true}).click();
  }
  await screenshot(visitor, 'console-login');
  await visitor.getByRole('button', {name: '确定'}).click();
  await visitor.getByAltText('登陆').click();
  await visitor.waitForURL(/m=admin_index/);
  await assertClean(visitor);
});

shopTest('a new administrator can do what was granted, until deleted', {}, async (shop) => {
  const page = await shop.newPage();
  const main = await loginToConsole(page);
  await openFromMenu(page, '后台用户');
  await follow(main, () => main.getByText('新增管理用户').click());
  await main.fill('.form [name=username]', '小王');
  await main.fill('[name=password]', 'first-password');
  await submit(main, '提 交', '新增用户成功！');
  await follow(main, () => main.getByText('返回列表').click());
  await follow(main, () => main.getByRole('link', {name: '设置权限'}).click());
  await main.check('[name=chkSelectAll]');
  await main.uncheck('[value=XT_Manage_Set]');
  await screenshot(page, 'console-rights');
  await submit(main, '授 权', '授权成功！');

  const clerk = await shop.newPage();
  const clerkMain = await loginToConsole(clerk, 'first-password', '小王');
  await openFromMenu(clerk, '基本设置');
  await clerkMain.getByText('对不起您没有权限访问该页面').waitFor();
  await openFromMenu(clerk, '修改密码');
  await clerkMain.fill('[name=password]', 'first-password');
  await clerkMain.fill('[name=password1]', 'second-password');
  await clerkMain.getByRole('button', {name: '确定更改'}).click();
  await expectDialog(clerk, '两次输入的新密码不一致');
  await clerkMain.fill('[name=password2]', 'second-password');
  await submit(clerkMain, '确定更改', '密码修改成功！');

  await openFromMenu(page, '登陆日志');
  await follow(main, () => main.selectOption('select[name=select]', '小王'));
  assert.equal(await main.locator('[name=selectdel]').count(), 1);
  await screenshot(page, 'console-log');

  await openFromMenu(page, '后台用户');
  await main.check('[name=selectdel][value=小王]');
  await follow(main, () => main.getByRole('button', {name: '执 行'}).click());
  await expectDialog(page, '确定要删除');
  await openFromMenu(clerk, '后台主页');
  await clerkMain.getByText('对不起您没有权限访问该页面').waitFor();
  await assertClean(page);

  await clerk.frame('frame_left').getByText('注销登陆').click();
  await clerk.waitForURL(/m=admin_login$/);
});

shopTest('the maintenance forms work as they come', {}, async (shop) => {
  const page = await shop.newPage();
  const main = await loginToConsole(page);
  for (const [caption, button, answer] of [['备份数据库', '确定', '备份数据库成功'],
                                           ['压缩数据库', '开始压缩', '已经压缩成功'],
                                           ['恢复数据库', '确定', '成功恢复数据']]) {
    await openFromMenu(page, caption);
    await screenshot(page, `console-${caption}`);
    await submit(main, button, answer);
  }
  await openFromMenu(page, '服务器检测');
  await screenshot(page, 'console-server');
  await assertClean(page);
});
