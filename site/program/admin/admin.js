// The functions that the console's pages call by name.
//
// They are plain function declarations, because a page may declare its own `checkAction`. A form
// that opens directly inside a table does not contain its fields in the DOM, so fields are reached
// through `form.elements` and forms through `field.form`.

// ---- Lists ----

/** Ticks or clears every check box of the form like its header box. */
function doCheckAll(box) {
  for (const field of box.form.elements) {
    if (field.type === 'checkbox' && !field.disabled) field.checked = box.checked;
  }
}

/** Runs the batch action chosen in the select `checkaction` of the button's form. */
function doAction(button) {
  sendBatch(button.form, button.form.elements.checkaction.value);
}

/** Runs a batch action on the ticked rows of `delform`. */
function checkAction(operation) {
  sendBatch(document.forms.delform, operation);
}

function sendBatch(form, operation) {
  const question = {
    del: '提示：确定要删除选中的记录吗？',
    empty: '提示：确定要清空选中分类下的内容吗？',
  }[operation];
  const ticked = [...form.elements].some((field) => field.type === 'checkbox' && field.checked);
  if (question && ticked && !confirm(question)) return;

  // The address is put back for the visitor who returns to this page and chooses another action.
  const address = form.getAttribute('action');
  form.setAttribute('action', address.endsWith('action=') ? address + operation : address);
  form.submit();
  form.setAttribute('action', address);
}

// The pager writes its arrows as characters of a symbol font that few machines have.
document.addEventListener('DOMContentLoaded', () => {
  const arrows = {9: '«', 7: '‹', 8: '›', ':': '»'};
  for (const glyph of document.querySelectorAll('font[face="Webdings" i]')) {
    const holder = glyph.querySelector('a') ?? glyph;
    holder.textContent = arrows[holder.textContent] ?? holder.textContent;
    glyph.removeAttribute('face');
    glyph.className = 'arrow';
  }
});

// ---- Forms ----

/** Opens a picker or an upload window, which answers through its `opener`. */
function g_OpenWindow(url, width, height) {
  const left = Math.round((screen.availWidth - width) / 2);
  const top = Math.round((screen.availHeight - height) / 2);
  window.open(url, '_blank', `width=${width},height=${height},left=${left},top=${top}`);
}

/** Shows the message and leads to the field. Returns false, for a submit handler to pass on. */
function BaseAlert(field, message) {
  alert(message);
  field.focus();
  field.select?.();
  return false;
}

function BASEisNotInt(value) {
  return !/^\d+$/.test(String(value).trim());
}

/** Refuses a required field that is empty, and a text longer than the maximum. */
function ChkText(field, maximum, message, required) {
  const length = field.value.trim().length;
  return (required && length === 0) || length > maximum ? BaseAlert(field, message) : true;
}

/** Shows or hides the extra attributes of the class form. */
function showadditional() {
  const {style} = document.getElementById('additable');
  style.display = style.display === 'none' ? '' : 'none';
}

/** Keywords come from the library or from their box: 1 relation keywords, 2 meta keywords. */
function checkRelative(which) {
  const fields = document.forms.myform.elements;
  const [automatic, keywords] = Number(which) === 1
    ? [fields.d_relativeflag, fields.d_keyword]
    : [fields.d_metarelativeflag, fields.d_metakeyword];
  keywords.disabled = automatic.checked;
  if (automatic.checked) keywords.value = '';
}

/** Shows the bundle row and the card box of the product form as its radio buttons say. */
function showProductRows() {
  const {d_seriesflag, d_entityflag} = document.forms.myform.elements;
  const show = (id, shown) => {
    const element = document.getElementById(id);
    if (element) element.style.display = shown ? '' : 'none';
  };
  show('d_selectseries', d_seriesflag.value === '1');
  show('d_stockdetail', d_entityflag.value === '0');
}

/** Asks for the product form again, with the extra attributes of the chosen class. */
function SelectMoreProperty(productId, classId) {
  if (BASEisNotInt(classId)) return;  // Only a class without subclasses takes products.
  location.href = productId === ''
    ? `?m=admin_productadd&classid=${classId}`
    : `?m=admin_product&action=edit&id=${productId}&classid=${classId}`;
}

// ---- Level prices of the product form ----
//
// The boxes show prices or discounts, as the radio `d_leveltype` says; the server takes discounts
// alone, in tenths of the web price. Sending converts the outgoing data and leaves the boxes as
// they are, so a form that is refused and sent again is never converted twice.

const LEVEL_PRICES = '1';
const LEVEL_DISCOUNTS = '2';

function levelBoxes(form) {
  return [...form.elements].filter((field) => /^d_levelprice\d+$/.test(field.name));
}

function chosenLevelMode(form) {
  return form.elements.d_leveltype.value === '1' ? LEVEL_DISCOUNTS : LEVEL_PRICES;
}

/** Whether the text is an amount to convert. The server ignores all others. */
function isLevelAmount(text) {
  return Number(text) > 0 && Number.isFinite(Number(text));
}

// A discount keeps more digits than a price, so that 100 of 300 comes back as exactly 100.
function convertLevelAmount(text, webPrice, mode) {
  if (!isLevelAmount(text)) return text;
  const amount = mode === LEVEL_DISCOUNTS
    ? (text * 10 / webPrice).toPrecision(15)
    : (text * webPrice / 10).toPrecision(13);
  return String(Number(amount));
}

/** Without a web price, prices and discounts cannot be turned into each other. */
function requireWebPrice(form) {
  const webPrice = form.elements.d_webprice;
  return isLevelAmount(webPrice.value) ||
      !levelBoxes(form).some((box) => isLevelAmount(box.value)) ||
      BaseAlert(webPrice, '提示：设置等级价格前，请先填写大于0的市场价格！');
}

/** The click handler of both radio buttons and, with '2', the form's submit handler. */
function changeleveltype(mode) {
  const form = document.forms.myform;
  const fields = form.elements;
  if (mode !== chosenLevelMode(form)) return sendLevelPricesAsDiscounts(form);
  if (mode === fields.d_prepricemode.value) return true;

  if (!requireWebPrice(form)) {
    fields.d_leveltype.value = mode === LEVEL_DISCOUNTS ? '0' : '1';
    return false;
  }
  for (const box of levelBoxes(form)) {
    box.value = convertLevelAmount(box.value, fields.d_webprice.value, mode);
  }
  fields.d_prepricemode.value = mode;
  return true;
}

function sendLevelPricesAsDiscounts(form) {
  form.onformdata = ({formData}) => {
    if (chosenLevelMode(form) === LEVEL_DISCOUNTS) return;
    const webPrice = form.elements.d_webprice.value;
    for (const box of levelBoxes(form)) {
      formData.set(box.name, convertLevelAmount(box.value, webPrice, LEVEL_DISCOUNTS));
    }
  };
  return requireWebPrice(form);
}

/** '1': every level pays the full price. '2': every level gets its own default discount. */
function setLevelDiscount(kind) {
  const form = document.forms.myform;
  const fullPrice =
      chosenLevelMode(form) === LEVEL_DISCOUNTS ? '10' : form.elements.d_webprice.value.trim();
  for (const box of levelBoxes(form)) box.value = kind === '1' ? fullPrice : '';
}

// On the way back a browser restores what was typed and ticked, but not what follows from it.
window.addEventListener('pageshow', () => {
  const form = document.forms.myform;
  if (!form?.elements.d_prepricemode) return;
  form.elements.d_prepricemode.value = chosenLevelMode(form);
  showProductRows();
  checkRelative(1);
  checkRelative(2);
});

// ---- Login and password ----

/** Sends the login form once both fields are filled. Returns false: the form is sent here. */
function checkLoginForm() {
  const form = document.forms.loginform;
  const {usercode, password} = form.elements;
  if (usercode.value.trim() === '') return BaseAlert(usercode, '提示：请输入用户名！');
  if (password.value === '') return BaseAlert(password, '提示：请输入密码！');
  form.submit();
  return false;
}

/** Whether the form for the administrator's own password may be sent. */
function checks() {
  const {password, password1, password2} = document.forms.renpassword.elements;
  if (password.value === '') return BaseAlert(password, '提示：请输入原密码！');
  if (password1.value.trim().length < 6) return BaseAlert(password1, '提示：用户密码最小六位！');
  if (password1.value !== password2.value) {
    return BaseAlert(password2, '提示：两次输入的新密码不一致！');
  }
  return true;
}
