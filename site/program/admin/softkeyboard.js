// The login page's on-screen keyboard, for machines whose keystrokes may be recorded.
//
// The page sets `password1` to the field to fill and calls `showkeyboard()`. What has been entered
// is kept in the field `password` of the keyboard's own form, `Calc`, which the page clears.

var password1 = null;

function showkeyboard() {
  const keyboard = document.forms.Calc ?? buildKeyboard();
  const field = password1.getBoundingClientRect();
  keyboard.hidden = false;
  keyboard.style.top = `${field.bottom + scrollY + 8}px`;
  keyboard.style.left =
      `${Math.max(8, field.left + scrollX + (field.width - keyboard.offsetWidth) / 2)}px`;
  password1.value = '';
}

function buildKeyboard() {
  const plain = ['`1234567890-=', 'qwertyuiop[]\\', "asdfghjkl;'", 'zxcvbnm,./'];
  const shifted = ['~!@#$%^&*()_+', 'QWERTYUIOP{}|', 'ASDFGHJKL:"', 'ZXCVBNM<>?'];

  const keyboard = document.createElement('form');
  keyboard.name = 'Calc';
  keyboard.className = 'keyboard';
  keyboard.innerHTML = '<input type=hidden name=password>';
  const entered = keyboard.elements.password;
  const enter = (text) => { password1.value = entered.value = text; };

  const addRow = () => keyboard.appendChild(document.createElement('div'));
  const addKey = (row, caption, press) => {
    const key = row.appendChild(document.createElement('button'));
    key.type = 'button';
    key.textContent = caption;
    key.onclick = () => press(key);
    return key;
  };

  const keys = plain.flatMap((characters) => {
    const row = addRow();
    return [...characters].map((character) =>
        addKey(row, character, (key) => enter(entered.value + key.textContent)));
  });

  const commands = addRow();
  commands.className = 'commands';
  addKey(commands, '大写', (shift) => {
    const layout = (shift.classList.toggle('down') ? shifted : plain).join('');
    keys.forEach((key, i) => { key.textContent = layout[i]; });
  });
  addKey(commands, '空格', () => enter(`${entered.value} `));
  addKey(commands, '退格', () => enter(entered.value.slice(0, -1)));
  addKey(commands, '清空', () => enter(''));
  addKey(commands, '确定', () => { keyboard.hidden = true; }).className = 'down';

  return document.body.appendChild(keyboard);
}
