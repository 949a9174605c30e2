import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {once} from 'node:events';
import fs from 'node:fs';
import http from 'node:http';

import {assertClean, expectDialog, loginToConsole, screenshot, shopTest} from './harness.mjs';

const GIF = fs.readFileSync(new URL('../../site/public/images/defaultlevel.gif', import.meta.url));
const gb2312 = (text) => execFileSync('iconv', ['-f', 'UTF-8', '-t', 'GB2312'], {input: text});

/** A news site in GB2312: one list page, an article of two pages with a picture, and another. */
async function startNewsSite() {
  const server = http.createServer();
  await once(server.listen(0, '127.0.0.1').unref(), 'listening');
  const site = `http://127.0.0.1:${server.address().port}`;
  const article = (title, body, pages = '') => `<html><body><div id=article><h1>${title}</h1>
<div class=body>${body}</div><!--body-->
<div class=pages>${pages}</div><!--end--></div></body></html>`;
  const pages = {
    '/news/index.htm': `<html><body><!--list-->
<li><a href="a1.htm">一</a></li>
<li><a href="a2.htm">二</a></li>
<!--/list--></body></html>`,
    '/news/a1.htm': article('春季新品“到货”', `<p>新品已经上架。</p><img src="${site}/img/pic.gif">` +
        '<script>document.title="x"</script>', '<a href="a1_2.htm">2</a>'),
    '/news/a1_2.htm': article('春季新品“到货”', '<p>第二页的内容。</p>', '<a href="a1_2.htm">2</a>'),
    '/news/a2.htm': article('<i>门店</i>营业时间', '<p>每天九点开门。</p>'),
  };
  server.on('request', (request, response) => {
    if (request.url === '/img/pic.gif') return response.end(GIF);
    const page = pages[request.url];
    response.writeHead(page ? 200 : 404, {'Content-Type': 'text/html; charset=gb2312'});
    response.end(page ? gb2312(page) : 'missing');
  });
  return site;
}

shopTest('a project is defined, tried and run, and its articles reach the storefront', {sample: true},
    async (shop) => {
      const site = await startNewsSite();
      const page = await shop.newPage();
      await loginToConsole(page);

      await page.goto('admin.asp?m=admin_articlecollectset&action=add');
      const fields = {
        d_name: '新闻站', d_pageurl: `${site}/news/list_{page}.htm`, d_firstfilename: 'index.htm',
        d_pageheader: '<!--list-->', d_pagefooter: '<!--/list-->', d_idurl: 'href="({c}.htm)"',
        d_header: '<div id=article>', d_footer: '<!--end-->', d_title1: '<h1>', d_title2: '</h1>',
        d_content1: '<div class=body>', d_content2: '</div><!--body-->',
        d_pagenextmatch: '<div class=pages>{c}</div>', d_pagenexturl: 'a{id}_{id}.htm',
      };
      for (const [name, value] of Object.entries(fields)) await page.fill(`[name=${name}]`, value);
      await page.selectOption('[name=d_firstdiff]', '1');
      await page.selectOption('[name=d_doflag]', '1');
      await page.selectOption('[name=d_checkflag]', '1');
      await screenshot(page, 'collect-project-form');
      await page.click('[name=bSubmit]');
      await page.getByText('数据增加保存成功！').waitFor();

      await page.goto('admin.asp?m=admin_articlecollectset');
      await page.click('img[alt=测试设置是否正确]');
      await page.getByText('春季新品“到货”').waitFor();
      const region = page.frameLocator('iframe[src*="file=list"]');
      assert.equal(await region.locator('a').first().getAttribute('href'), `${site}/news/a1.htm`);
      await page.frameLocator('iframe[src*="file=content"]').getByText('新品已经上架。').waitFor();
      assert.notEqual(await page.frame({url: /file=content/}).title(), 'x');  // its script stays off
      await screenshot(page, 'collect-rule-test');

      await page.goto('admin.asp?m=admin_articlecollect&action=checknew');
      assert.ok(await page.isChecked('[name=d_projectid]'));
      await page.click('[name=bSubmit]');
      await page.getByText('指定数据获取完成！').waitFor({timeout: 60_000});
      const messages = await page.locator('#MSG').innerText();
      assert.equal(messages.match(/成功：新增/g)?.length, 3, messages);
      assert.match(messages, /未找到列表页头关键字/);
      await screenshot(page, 'collect-run');
      await assertClean(page);

      await page.goto('admin.asp?m=admin_articlecollect');
      await page.getByText('<i>门店</i>营业时间').waitFor();
      await screenshot(page, 'collect-log');
      await assertClean(page);
      await page.goto('admin.asp?m=admin_articlecollectset');
      await screenshot(page, 'collect-projects');

      const visitor = await shop.newPage();
      await visitor.goto('?t=articlelist');
      await visitor.getByText('<i>门店</i>营业时间').first().waitFor();
      await visitor.getByText('春季新品“到货”(1)').first().click();
      await visitor.getByText('新品已经上架。').waitFor();
      const picture = visitor.locator('img[src*="uploadfile/article/"]');
      assert.ok(await picture.evaluate((image) => image.complete && image.naturalWidth > 0));
      assert.notEqual(await visitor.title(), 'x');
      await screenshot(visitor, 'collected-article');
      await assertClean(visitor);
      assert.deepEqual(page.dialogs, []);
    });
