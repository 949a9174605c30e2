// The shop's peers, on loopback. Each lives until the test file ends.

import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {once} from 'node:events';
import http from 'node:http';
import net from 'node:net';
import readline from 'node:readline';
import {text} from 'node:stream/consumers';
import test from 'node:test';

/** Changes the shop's rows directly. Call it before the first request, which fills the caches. */
export function runSql(shop, statement) {
  execFileSync('sqlite3', ['-cmd', '.timeout 20000', `${shop.dir}/data/kestrune.db`, statement]);
}

async function listen(server) {
  await once(server.listen(0, '127.0.0.1'), 'listening');
  test.after(() => server.close());
  return server.address().port;
}

/** Gateway 1 on another site: it checks the shop's form and offers the signed return. */
export async function startGateway() {
  const key = 'stand-in-key';
  const sign = (...parts) =>
      createHash('md5').update(parts.join('') + key).digest('hex').toUpperCase();
  const port = await listen(http.createServer(async (request, response) => {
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
  }));
  return {
    settings: `[gateway.chinabank]\npayment_url = "http://localhost:${port}/"`,
    enableIn: (shop) => runSql(shop, `update Kestrune_PayOnline set d_enabledflag = 1,
        d_code = '1001', d_encryptcode = '${key}', d_rate = 1 where d_id = 1`),
  };
}

/** A mail server that accepts anything. `bodies` holds the HTML of the mails, decoded. */
export async function startMailServer() {
  const bodies = [];
  const port = await listen(net.createServer(async (socket) => {
    const reply = (line) => socket.write(`${line}\r\n`);
    socket.on('error', () => {});
    reply('220 ready');
    let message = null;
    for await (const line of readline.createInterface(socket)) {
      if (message && line === '.') {
        const body = Buffer.from(message.slice(message.indexOf('')).join(''), 'base64');
        bodies.push(new TextDecoder('gbk').decode(body));
        message = null;
        reply('250 taken');
      } else if (message) {
        message.push(line);
      } else if (line === 'DATA') {
        message = [];
        reply('354 go on');
      } else {
        reply(line === 'QUIT' ? '221 bye' : '250 ok');
      }
    }
  }));
  return {
    bodies,
    enableIn: (shop) => runSql(shop, `update Kestrune_Config set d_selectedmailflag = 2,
        d_mailserver = '127.0.0.1:${port}', d_mailuser = 'shop@example.com', d_mailpassword = 'x'`),
  };
}
