import assert from 'node:assert/strict';
import fs from 'node:fs';

import {assertClean, expectDialog, loginToConsole, screenshot, shopTest} from './harness.mjs';

const GIF = fs.readFileSync(new URL('../../site/public/images/defaultlevel.gif', import.meta.url));

/** Chooses the batch action in the list's select and runs it on the ticked rows. */
async function runBatchAction(page, action) {
  await page.selectOption('[name=selection]', action);
  await page.locator('[name=actionform] [type=button]').click();
}

shopTest('an article is written, approved, recycled and restored', {sample: true}, async (shop) => {
  // Tall enough for the editor's dialog, which the browser does not scroll into view.
  const page = await shop.newPage({height: 1600});
  await loginToConsole(page);
  await page.goto('admin.asp?m=admin_articleadd');

  // The form's own checks come before anything is sent. The sample's first class has subclasses
  // and takes no articles of its own.
  await page.getByText('确　定').click();
  await expectDialog(page, '本分类下设置不允许添加内容！');
  const open = await page.locator('[name=d_classid] option:not([value$="-"])').first().getAttribute('value');
  await page.selectOption('[name=d_classid]', open);
  await page.getByText('确　定').click();
  await expectDialog(page, '标题不能为空！');
  await page.fill('[name=d_title]', '窗边的一盆绿萝');
  await page.getByText('确　定').click();
  await expectDialog(page, '内容不能为空！');
  await page.check('[name=d_uselink]');
  assert.equal(await page.locator('#ArticleContent').isVisible(), false);
  await page.uncheck('[name=d_uselink]');
  await page.uncheck('[name=d_relativeflag]');
  await page.fill('[name=d_keyword]', '绿植|阳台');

  // A picture saved in the editor is offered as the article's picture.
  const editor = page.frameLocator('#Scrivelane1');
  await editor.locator('.jodit-wysiwyg').fill('浇水要见干见湿。');
  await editor.getByText('图片', {exact: true}).click();
  const dialog = editor.frameLocator('#insert iframe');
  await dialog.frameLocator('#upload').locator('[type=file]')
      .setInputFiles({name: 'plant.gif', mimeType: 'image/gif', buffer: GIF});
  await dialog.getByText('确定').click();
  await editor.locator('.jodit-wysiwyg img[src^="/uploadfile/"]').waitFor();
  const picture = page.locator('[name=d_picture] option').nth(1);
  await picture.waitFor({state: 'attached'});
  const address = await picture.getAttribute('value');
  assert.match(address, /^\/uploadfile\/\d+\.gif$/);
  await page.selectOption('[name=d_picture]', address);
  assert.equal(await page.inputValue('[name=d_picurl]'), address);
  await screenshot(page, 'article-form');
  await page.getByText('确　定').click();
  await page.getByText('新增文章成功！').waitFor();

  const visitor = await shop.newPage();
  const readArticle = async () => {
    await visitor.goto('./?t=articlelist');
    return visitor.getByText('窗边的一盆绿萝').count();
  };
  assert.equal(await readArticle(), 0);

  const list = () => page.goto('admin.asp?m=admin_article');
  const tick = () => page.locator('tr', {hasText: '窗边的一盆绿萝'}).locator('[name=selectdel]').check();
  await list();
  await runBatchAction(page, 'check');
  await expectDialog(page, '请选择至少一条记录再操作！');
  await tick();
  await runBatchAction(page, 'check');
  await expectDialog(page, '提示：您确定要进行操作吗？');
  await page.getByText('审核操作成功！').waitFor();
  assert.equal(await readArticle(), 1);
  await visitor.getByText('窗边的一盆绿萝').click();
  await visitor.getByText('浇水要见干见湿。').waitFor();
  await assertClean(visitor);

  await list();
  await tick();
  await runBatchAction(page, 'del');
  await page.getByText('删除信息成功！').waitFor();
  assert.equal(await readArticle(), 0);

  await page.getByText('回收站管理').click();
  await tick();
  await screenshot(page, 'article-recycle-bin');
  await runBatchAction(page, 'reback');
  await page.getByText('还原信息成功！').waitFor();
  // A restored article waits for approval again.
  assert.equal(await readArticle(), 0);
  await list();
  await tick();
  await runBatchAction(page, 'check');
  await page.getByText('审核操作成功！').waitFor();
  assert.equal(await readArticle(), 1);
  await assertClean(page);
});
