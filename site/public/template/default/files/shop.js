// Conveniences of the default template. Every page also works without them.
'use strict';

// The query's values by name. The shop speaks code page 936, which URLSearchParams cannot read.
function readQuery() {
  const decoder = new TextDecoder('gbk');
  const decode = (text) => decoder.decode(Uint8Array.from(
      text.replaceAll('+', ' ').match(/%[0-9a-f]{2}|./gi) ?? [],
      (piece) => piece.length === 3 ? parseInt(piece.slice(1), 16) : piece.charCodeAt(0)));
  const query = new Map();
  for (const pair of location.search.slice(1).split('&')) {
    const [name, value = ''] = pair.split('=').map(decode);
    query.set(name, [...query.get(name) ?? [], value]);
  }
  return query;
}

// Shows in a search form what the visitor asked for.
function restore(form, query) {
  for (const field of form.elements) {
    const values = query.get(field.name);
    if (!values || field.type === 'hidden') continue;
    if (field.type === 'checkbox') {
      // Paging links carry the ticked boxes as one value.
      field.checked = values.flatMap((value) => value.split(', ')).includes(field.value);
    } else if (!field.options || [...field.options].some((option) => option.value === values[0])) {
      field.value = values[0];
    }
  }
}

// Marks the links of the menus that lead to this page.
function markCurrentLinks() {
  const here = location.href.replace(/#.*/, '').replace(/&page=\d+$/, '');
  for (const link of document.querySelectorAll('.nav a, .side-menu a, .tabs a, .related a')) {
    if (link.href === here) link.setAttribute('aria-current', 'page');
  }
  // On a phone a side menu is one row that scrolls sideways: bring the current entry into sight.
  const current = document.querySelector('.side-menu a[aria-current]');
  if (current) {
    const menu = current.parentElement;
    const offset = current.getBoundingClientRect().left - menu.getBoundingClientRect().left;
    menu.scrollLeft += offset - (menu.clientWidth - current.offsetWidth) / 2;
  }
}

// Marks the member fields that the shop's configuration lists as required.
function markRequiredFields(form) {
  for (const name of form.dataset.requiredFields.split('|')) {
    const field = form.elements[name.trim()];
    if (!field?.matches?.(':not([data-optional])')) continue;
    field.required = true;
    field.closest('.field').classList.add('required');
  }
}

// Some amounts reach the page as stored ("0", "12.5"); show them as the prices beside them read.
function formatAmounts() {
  const format = new Intl.NumberFormat('en-US', {minimumFractionDigits: 2, maximumFractionDigits: 2});
  for (const amount of document.querySelectorAll('[data-amount]')) {
    const text = amount.textContent.trim();
    if (/^-?\d+(\.\d+)?$/.test(text)) amount.textContent = format.format(Number(text));
  }
}

// A member's own fields come as bare boxes, each followed by its word. Made one label, the two stay
// on one line and the word ticks the box.
function labelBareBoxes() {
  for (const box of document.querySelectorAll('fieldset > :is([type=checkbox], [type=radio])')) {
    const word = box.nextSibling;
    if (word?.nodeType !== Node.TEXT_NODE || !word.textContent.trim()) continue;
    const label = document.createElement('label');
    label.className = 'check';
    box.replaceWith(label);
    label.append(box, word.textContent.trim());
    word.remove();
  }
}

const query = readQuery();
for (const form of document.querySelectorAll('form[data-restore]')) restore(form, query);
document.querySelectorAll('form[data-required-fields]').forEach(markRequiredFields);
markCurrentLinks();
formatAmounts();
labelBareBoxes();

document.addEventListener('change', ({target}) => {
  if (target.matches('[data-submit]')) target.form.requestSubmit();
  if (target.matches('[data-reload]')) {
    location.href = target.dataset.reload + (parseInt(target.value, 10) || 0);
  }
});

document.addEventListener('click', (event) => {
  const question = event.target.closest('[data-confirm]')?.dataset.confirm;
  if (question && !confirm(question)) event.preventDefault();
  const catalogue = document.querySelector('.catalogue[open]');
  if (catalogue && !catalogue.contains(event.target)) catalogue.open = false;
});

// A second click on "place the order" would place a second order.
document.addEventListener('submit', (event) => {
  if (!event.target.matches('[data-once]')) return;
  if (event.target.dataset.once) event.preventDefault();
  event.target.dataset.once = 'sent';
});
addEventListener('pageshow', () => {
  for (const form of document.querySelectorAll('[data-once]')) form.dataset.once = '';
});
